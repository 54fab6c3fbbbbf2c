// Test support: starts a private CUPS spooler with POSIX tools (marked test-only).
#include "DemoSchedule.h"
#include "PdfTools.h"
#include "ScriptedPresenter.h"
#include "print/PrintEngine.h"
#include "print/PrintTable.h"
#include "schedule/SpreadGrid.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <cstdio>

// One print through a real spooler: a private cupsd with a queue that writes PDF
// files, made the default printer, and the program printing without any dialog.
namespace {
// Static so the folder lives for the whole process: main needs socketPath before the test object
// exists.
QTemporaryDir& spoolDir() {
    static QTemporaryDir dir;
    return dir;
}

// The only socket cupsd listens on, shared by cupsd.conf and every client.
QString socketPath() {
    return spoolDir().filePath(QStringLiteral("cups.sock"));
}

// True only when the file opens and the whole text is written.
bool writeFile(const QString& path, const QByteArray& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// Searches PATH first, then /usr/sbin and /sbin, where cupsd and lpadmin can live outside a user's
// PATH.
QString findTool(const QString& name) {
    QString found = QStandardPaths::findExecutable(name);
    if (found.isEmpty())
        found = QStandardPaths::findExecutable(
            name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    return found;
}

// The PPD file whose presence is checked before any test runs.
const QString GenericPdfDriver =
    QStringLiteral("/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd");

// What this test needs of the machine; empty when all of it is there.
QString missingTools() {
    // Names the first missing tool only.
    for (const char* tool : {"cupsd", "lpadmin", "lpstat"})
        if (findTool(QLatin1String(tool)).isEmpty())
            return QStringLiteral("%1 is not installed (package cups)").arg(QLatin1String(tool));
    if (!QFile::exists(GenericPdfDriver))
        return QStringLiteral("the generic PDF printer driver is not installed (package "
                              "cups-filters)");
    return {};
}

// The exit code CTest reports as a skip (SKIP_RETURN_CODE).
constexpr int SkipExitCode = 77;
} // namespace

class TestPrintSpooler : public QObject {
    Q_OBJECT

    QString cupsd, lpadmin, lpstat;
    // cupsd runs in the foreground under this process, so cleanupTestCase can stop it.
    QProcess daemon;
    // The PDF file the queue's file device writes.
    QString output;

    // Points every client at the private socket while keeping the rest of the environment.
    QProcessEnvironment clientEnv() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("CUPS_SERVER"), socketPath());
        return env;
    }

    // Returns standard output and error together for failure messages; ok is true only when the
    // client finishes within 60 seconds with exit code 0.
    QString runClient(const QString& program, const QStringList& args, bool* ok = nullptr) {
        QProcess client;
        client.setProcessEnvironment(clientEnv());
        client.start(program, args);
        const bool done = client.waitForFinished(60000) && client.exitCode() == 0;
        if (ok)
            *ok = done;
        return QString::fromUtf8(client.readAllStandardOutput() + client.readAllStandardError());
    }

    // Prints the current user's name or group name, depending on the id option passed.
    static QString idOf(const QString& option) {
        QProcess id;
        id.start(QStringLiteral("id"), {option});
        id.waitForFinished(10000);
        return QString::fromUtf8(id.readAllStandardOutput()).trimmed();
    }

private slots:
    void initTestCase() {
        // main() made sure that they are there.
        cupsd = findTool(QStringLiteral("cupsd"));
        lpadmin = findTool(QStringLiteral("lpadmin"));
        lpstat = findTool(QStringLiteral("lpstat"));
        QVERIFY(spoolDir().isValid());

        // The directories named in cups-files.conf must exist before cupsd starts.
        const QDir root(spoolDir().path());
        for (const char* sub : {"spool", "spool/tmp", "cache", "log", "state"})
            QVERIFY(root.mkpath(QLatin1String(sub)));
        output = root.filePath(QStringLiteral("out.pdf"));
        // cupsd runs its filters as an unprivileged user: "lp" when the test runs as
        // root, else the user running the test. They must reach the spool folders.
        QString user = idOf(QStringLiteral("-un")), group = idOf(QStringLiteral("-gn"));
        // Run as root, cupsd's filters run as lp instead.
        if (user == QStringLiteral("root"))
            user = group = QStringLiteral("lp");
        // Full access for the owner, reading and traversing for group and others.
        const auto open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                          QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                          QFileDevice::ExeOther;
        QVERIFY(QFile::setPermissions(root.path(), open));
        // The temporary folder must also be writable by the filter user.
        QVERIFY(QFile::setPermissions(root.filePath(QStringLiteral("spool/tmp")),
                                      open | QFileDevice::WriteGroup | QFileDevice::WriteOther));

        // Listens on the private socket only, with no web interface or browsing; allowing everyone
        // on / and /admin lets lpadmin work without authentication.
        QVERIFY(writeFile(
            root.filePath(QStringLiteral("cupsd.conf")),
            QStringLiteral(
                "Listen %1\n"
                "LogLevel warn\n"
                "WebInterface No\n"
                "Browsing Off\n"
                "DefaultAuthType None\n"
                "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n"
                "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                .arg(socketPath())
                .toUtf8()));
        QVERIFY(writeFile(root.filePath(QStringLiteral("cups-files.conf")),
                          QStringLiteral("FileDevice Yes\n"
                                         "ServerRoot %1\n"
                                         "RequestRoot %1/spool\n"
                                         "TempDir %1/spool/tmp\n"
                                         "CacheDir %1/cache\n"
                                         "StateDir %1/state\n"
                                         "AccessLog %1/log/access_log\n"
                                         "ErrorLog %1/log/error_log\n"
                                         "PageLog %1/log/page_log\n"
                                         "User %2\n"
                                         "Group %3\n"
                                         "SystemGroup root\n")
                              .arg(root.path(), user, group)
                              .toUtf8()));

        daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // -f keeps cupsd in the foreground; -c and -s pass the two configuration files.
        daemon.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"),
                             root.filePath(QStringLiteral("cupsd.conf")), QStringLiteral("-s"),
                             root.filePath(QStringLiteral("cups-files.conf"))});
        QVERIFY(daemon.waitForStarted());
        // Waits up to 30 seconds for the socket to appear or cupsd to exit, whichever comes first.
        QTRY_VERIFY_WITH_TIMEOUT(
            QFile::exists(socketPath()) || daemon.state() == QProcess::NotRunning, 30000);
        QVERIFY2(daemon.state() == QProcess::Running, "cupsd stopped at once");

        bool ok = false;
        // Creates queue TESTPDF writing to the output file, enabled with -E and using the generic
        // PDF model.
        QString said = runClient(
            lpadmin,
            {QStringLiteral("-p"), QStringLiteral("TESTPDF"), QStringLiteral("-v"),
             QStringLiteral("file://") + output, QStringLiteral("-E"), QStringLiteral("-m"),
             QStringLiteral("lsb/usr/cupsfilters/Generic-PDF_Printer-PDF.ppd")},
            &ok);
        QVERIFY2(ok, qPrintable(said));
        // Makes TESTPDF the default, which defaultPrinterPrintsWithoutADialog relies on.
        said = runClient(lpadmin, {QStringLiteral("-d"), QStringLiteral("TESTPDF")}, &ok);
        QVERIFY2(ok, qPrintable(said));
    }

    // Asks cupsd to stop, kills it after 15 seconds, then waits for it to exit.
    void cleanupTestCase() {
        if (daemon.state() != QProcess::NotRunning) {
            daemon.terminate();
            if (!daemon.waitForFinished(15000))
                daemon.kill();
            daemon.waitForFinished(5000);
        }
    }

    void defaultPrinterPrintsWithoutADialog() {
        // Qt sees the private queue as the default printer.
        QCOMPARE(QPrinterInfo::defaultPrinter().printerName(), QStringLiteral("TESTPDF"));
        ScriptedPresenter presenter;
        qm::ScopedPresenter scoped(presenter);
        installPrintEngine();
        TestGrid grid, aux;
        setUpScheduleTable(grid, false);
        fillBuzzerDemo(grid);

        printShowingTab(0, grid, aux);

        QVERIFY(presenter.boxes.isEmpty());
        // No message box and no modal dialog, so printing needed no operator.
        QVERIFY(presenter.modalTitles.isEmpty());
        // The job leaves the queue once the file device has written it.
        const QDeadlineTimer deadline(240000);
        // lpstat -o is polled every 300 ms until the queue is empty or four minutes pass.
        QString queue;
        do {
            QThread::msleep(300);
            bool ok = false;
            queue = runClient(lpstat, {QStringLiteral("-o")}, &ok).trimmed();
        } while (!queue.isEmpty() && !deadline.hasExpired());
        QVERIFY2(queue.isEmpty(), qPrintable(queue));
        // The file can still be empty just after the job leaves the queue.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(output).size() > 0, 30000);

        const QString text = pdfText(output);
        QVERIFY2(text.contains(QStringLiteral("Lunch/Break Buzzer Schedule")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Page #1")));
        QVERIFY(text.contains(QStringLiteral("Night shift starts")));
        // The buzzer demo fills 11 rows.
        QCOMPARE(printedRowNumbers(text).size(), 11);
    }
};

int main(int argc, char** argv) {
    // Qt and lpadmin talk to the private spooler only, never to one of this machine.
    qputenv("CUPS_SERVER", socketPath().toLocal8Bit());
    // Created before the tool check, then the whole test exits early when anything is missing.
    QApplication app(argc, argv);
    // Without the spooler nothing here can run: the whole test is skipped, and says so
    // to CTest, instead of passing with nothing checked. ./test installs it.
    if (const QString missing = missingTools(); !missing.isEmpty()) {
        // Prints the reason so the skip explains itself.
        std::printf("SKIP: %s\n", qPrintable(missing));
        return SkipExitCode;
    }
    TestPrintSpooler test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_print_spooler.moc"
