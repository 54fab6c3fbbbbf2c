// Prints the demo schedules to PDF and turns each first page into a PNG picture
// (with poppler's pdftoppm) for the README:
//   print-demo <folder>   writes print-buzzer.png and print-aux.png into <folder>.
#include "DemoSchedule.h"
#include "print/PrintEngine.h"
#include "print/PrintTable.h"
#include "schedule/SpreadGrid.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

namespace {
bool printPicture(SpreadGrid& buzzer, SpreadGrid& aux, int tab, const QString& png) {
    QTemporaryDir work;
    const QString pdf = work.filePath(QStringLiteral("print.pdf"));
    qputenv("QUELLMARK_PRINT_PDF", pdf.toLocal8Bit());
    printShowingTab(tab, buzzer, aux);
    QString base = png;
    base.chop(4); // pdftoppm adds the suffix
    const int rc =
        QProcess::execute(QStringLiteral("pdftoppm"),
                          {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("72"),
                           QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                           QStringLiteral("1"), QStringLiteral("-singlefile"), pdf, base});
    return rc == 0 && QFile::exists(png);
}
} // namespace

int main(int argc, char** argv) {
    // Needs no screen: the pictures come from the printed file.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: print-demo <folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(folder.path()))
        return 1;
    installPrintEngine();
    TestGrid buzzer, aux;
    setUpScheduleTable(buzzer, false);
    setUpScheduleTable(aux, true);
    fillBuzzerDemo(buzzer);
    fillAuxDemo(aux);
    const bool ok =
        printPicture(buzzer, aux, 0, folder.filePath(QStringLiteral("print-buzzer.png"))) &&
        printPicture(buzzer, aux, 1, folder.filePath(QStringLiteral("print-aux.png")));
    return ok ? 0 : 1;
}
