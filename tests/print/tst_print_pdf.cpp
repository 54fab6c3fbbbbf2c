/*
 * Prints demo schedules through the installed print engine into real PDF files, then reads them
 * back as text and page images to check titles, headers on each page, page footers, printed row
 * numbers, colour and day-box ticks. Each test gets its own PDF path in a temporary folder, passed
 * in QUELLMARK_PRINT_PDF, which init sets and cleanup clears, and a fresh ScriptedPresenter that
 * records message boxes and gives scripted answers. main points CUPS_SERVER at a socket that does
 * not exist, and noPrinterOffersAPdfFile checks that no printer is then found, so the no-printer
 * path can be tested.
 */
#include "DemoSchedule.h"
#include "PdfTools.h"
#include "ScriptedPresenter.h"
#include "common/EventPump.h"
#include "print/PrintEngine.h"
#include "print/PrintOutput.h"
#include "print/PrintTable.h"
#include "schedule/SpreadGrid.h"
#include "schedule/SpreadModel.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

// Real prints to PDF files, read back as a reader of the printout would.
namespace {
// The titles the tests look for in the printed text; the printed title has no prefix characters.
const QString BuzzerTitle = QStringLiteral("Lunch/Break Buzzer Schedule");
const QString AuxTitle = QStringLiteral("Aux Relay Schedule");

// Inclusive list of row numbers, empty when first is greater than last, for comparing against the
// printed row numbers.
QList<int> range(int first, int last) {
    QList<int> rows;
    for (int r = first; r <= last; ++r)
        rows.append(r);
    return rows;
}

// Counts pixels whose grey value is below 128, which lets two renders of the same page be compared
// by how much ink they use.
int darkPixels(const QImage& image) {
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    return dark;
}

// A pixel counts as coloured only when red and green, or green and blue, differ by more than 16,
// so greys of any shade never count.
bool hasColour(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - c.green()) > 16 || std::abs(c.green() - c.blue()) > 16)
                return true;
        }
    return false;
}
} // namespace

class TestPrintPdf : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString pdf;
    ScriptedPresenter presenter;
    // Makes presenter receive the program's messages for one test; built in init after presenter
    // is reset, dropped in cleanup.
    std::unique_ptr<qm::ScopedPresenter> scoped;

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        installPrintEngine();
    }

    void init() {
        // A fresh presenter keeps boxes and answers from an earlier test out of the next one.
        presenter = ScriptedPresenter();
        scoped = std::make_unique<qm::ScopedPresenter>(presenter);
        // The file is named after the test function and removed first, so a test that expects no
        // file cannot find one left by an earlier run.
        pdf = dir.filePath(QStringLiteral("%1.pdf").arg(QTest::currentTestFunction()));
        QFile::remove(pdf);
        qputenv("QUELLMARK_PRINT_PDF", pdf.toLocal8Bit());
    }

    void cleanup() {
        scoped.reset();
        // Clears the chooser set by noPrinterOffersAPdfFile so it cannot answer in later tests.
        setPdfFileChooser({});
        qunsetenv("QUELLMARK_PRINT_PDF");
    }

    void wholeTablePrintsUpToTheLastDataRowOnEveryPage() {
        TestGrid grid, aux;
        setUpScheduleTable(grid, false);
        fillNumberedRows(grid, 70);
        // Row 40 keeps its row number but loses its time, open/close and description cells; it
        // must still take its place between 39 and 41.
        for (int c : {1, 2, 10}) // a blank row in the middle still prints
            grid.cells().setCellText(40, c, QString());

        printShowingTab(0, grid, aux);

        // A plain print shows no message box.
        QVERIFY(presenter.boxes.isEmpty());
        const int pages = pdfPageCount(pdf);
        QVERIFY2(pages >= 2, qPrintable(QString::number(pages)));
        QList<int> rows;
        for (int page = 1; page <= pages; ++page) {
            const QString text = pdfText(pdf, page, page);
            QVERIFY(text.contains(BuzzerTitle));
            // Each page carries its own footer number, counted from 1.
            QVERIFY(text.contains(QStringLiteral("Page #%1").arg(page)));
            QVERIFY(text.contains(QStringLiteral("DESCRIPTION"))); // headers on every page
            QVERIFY(text.contains(QStringLiteral("Alarm")));
            // The row numbers of all pages are joined in order; equalling 1..70 proves pages
            // neither repeat nor skip a row.
            rows += printedRowNumbers(text);
        }
        QCOMPARE(rows, range(1, 70));
        const QString all = pdfText(pdf);
        QVERIFY(all.contains(numberedItem(1)));
        QVERIFY(all.contains(numberedItem(70)));
        // The description of the blanked row is gone while its neighbours print.
        QVERIFY(!all.contains(numberedItem(40)));
        // No page beyond the counted ones is numbered, so the count and the footers agree.
        QVERIFY(!all.contains(QStringLiteral("Page #%1").arg(pages + 1)));
    }

    void markedBlockPrintsOnlyTheBlock() {
        TestGrid grid, aux;
        setUpScheduleTable(aux, true);
        fillAuxDemo(aux);
        // Columns 1 and 2 of rows 2 to 4 are marked on the aux table.
        markBlock(aux, QRect(QPoint(1, 2), QPoint(2, 4))); // rows 2..4, TIME and O/C

        // Tab 1 prints the aux table.
        printShowingTab(1, grid, aux);

        const QString text = pdfText(pdf);
        QVERIFY(text.contains(AuxTitle));
        QVERIFY(text.contains(QStringLiteral("Page #1")));
        QCOMPARE(printedRowNumbers(text), range(2, 4));
        // The block's cells and the headers of its two columns must appear.
        for (const char* shown : {"TIME", "O/C", "07:00", "ALA", "08:00", "12:00", "ALB"})
            QVERIFY2(text.contains(QLatin1String(shown)), shown);
        // Rows outside the block and the other columns' headers must not appear.
        for (const char* hidden :
             {"06:30", "16:30", "Mon", "DESCRIPTION", "Gate warning", "Yard lights"})
            QVERIFY2(!text.contains(QLatin1String(hidden)), hidden);
    }

    void pageRangePrintsOnlyThosePages_data() {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::newRow("second page") << 2 << 2;
        QTest::newRow("from the second page on") << 2 << 0;
    }

    // The whole table is printed first to learn which rows land on the chosen pages, then the
    // range is printed and must show exactly those rows.
    void pageRangePrintsOnlyThosePages() {
        QFETCH(int, first);
        QFETCH(int, last);
        TestGrid grid;
        setUpScheduleTable(grid, false);
        fillNumberedRows(grid, 120);
        QString title = BuzzerTitle;
        PrintTable(grid, title, 0, 0);
        const int pages = pdfPageCount(pdf);
        QVERIFY(pages >= 3);
        // A last page of 0 means through the last page.
        const int end = last == 0 ? pages : last;
        const QList<int> expected = printedRowNumbers(pdfText(pdf, first, end));
        // Non-empty and not starting at row 1 proves the range really leaves page 1 out.
        QVERIFY(!expected.isEmpty() && expected.first() > 1);

        PrintTable(grid, title, first, last);

        QCOMPARE(pdfPageCount(pdf), end - first + 1);
        const QString text = pdfText(pdf);
        QCOMPARE(printedRowNumbers(text), expected);
        // Page #1 must be followed by a space or line end, so footers such as Page #10 do not
        // match.
        QVERIFY(!text.contains(QStringLiteral("Page #1 ")) &&
                !text.contains(QStringLiteral("Page #1\n")));
        for (int page = first; page <= end; ++page)
            QVERIFY(text.contains(QStringLiteral("Page #%1").arg(page)));
        // The title is printed once on each printed page.
        QCOMPARE(int(text.count(BuzzerTitle)), end - first + 1);
    }

    void pageRangeBeyondThePrintIsReported() {
        TestGrid grid;
        setUpScheduleTable(grid, false);
        fillBuzzerDemo(grid);
        QString title = BuzzerTitle;
        // Pages 5 and 6 of a demo that fills fewer pages: nothing is written and one message names
        // the range.
        PrintTable(grid, title, 5, 6);
        QVERIFY(!QFile::exists(pdf));
        QCOMPARE(presenter.texts(),
                 QStringList{QStringLiteral("The schedule has no pages 5 to 6 to print.")});
    }

    void colourOnlyWhenAsked_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("colour");
        QTest::newRow("black and white") << BuzzerTitle << false;
        // A leading "~" asks for colour and is taken off the title before printing.
        QTest::newRow("colour") << "~" + BuzzerTitle << true;
    }

    void colourOnlyWhenAsked() {
        QFETCH(QString, title);
        QFETCH(bool, colour);
        TestGrid grid;
        setUpScheduleTable(grid, false);
        fillBuzzerDemo(grid);
        PrintTable(grid, title, 0, 0);
        const QString text = pdfText(pdf);
        QVERIFY(text.contains(BuzzerTitle));
        // No "~" reaches the page.
        QVERIFY(!text.contains(QLatin1Char('~')));
        const QImage page = pdfPageImage(pdf, 1);
        QVERIFY(!page.isNull());
        QCOMPARE(hasColour(page), colour);
    }

    void dataExtentPrintsEveryColumn_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("descriptionColumn");
        QTest::newRow("data max stops after the day boxes") << BuzzerTitle << false;
        // A leading "`" prints the data extent, which keeps the description column even when it is
        // empty; data max stops after the day boxes.
        QTest::newRow("data extent prints every column") << "`" + BuzzerTitle << true;
    }

    void dataExtentPrintsEveryColumn() {
        QFETCH(QString, title);
        QFETCH(bool, descriptionColumn);
        TestGrid grid;
        setUpScheduleTable(grid, false);
        fillNumberedRows(grid, 12);
        // Column 10 is emptied, so only the data extent can print its header.
        for (int r = 1; r <= 12; ++r)
            grid.cells().setCellText(r, 10, QString());
        PrintTable(grid, title, 0, 0);
        const QString text = pdfText(pdf);
        // The day headers print in both cases.
        QVERIFY(text.contains(QStringLiteral("Sun")));
        QCOMPARE(text.contains(QStringLiteral("DESCRIPTION")), descriptionColumn);
        QCOMPARE(printedRowNumbers(text), range(1, 12));
    }

    // Day cells print as boxes, ticked or empty, never as their "1" or "0".
    void dayBoxesPrintAsBoxesWithTicks() {
        TestGrid grid;
        setUpScheduleTable(grid, false);
        fillNumberedRows(grid, 20);
        QString title = BuzzerTitle;
        // Sets every day cell (columns 3 to 9) of the 20 rows to one value, prints to the same PDF
        // and renders page 1 of it.
        const auto printedWithDays = [&](const QString& value) {
            for (int r = 1; r <= 20; ++r)
                for (int c = 3; c <= 9; ++c)
                    grid.cells().setCellText(r, c, value);
            PrintTable(grid, title, 0, 0);
            return pdfPageImage(pdf, 1, 100);
        };
        const QImage ticked = printedWithDays(QStringLiteral("1"));
        const QImage empty = printedWithDays(QStringLiteral("0"));
        QVERIFY(!ticked.isNull() && !empty.isNull());
        // Ticks must add more than 10 dark pixels per box: 20 rows times 7 days times 10 is 1400.
        QVERIFY2(
            darkPixels(ticked) > darkPixels(empty) + 20 * 7 * 10,
            qPrintable(QStringLiteral("%1 %2").arg(darkPixels(ticked)).arg(darkPixels(empty))));
        // No standalone 0 may appear, so empty boxes do not print their value.
        QVERIFY(!pdfText(pdf).contains(QRegularExpression(QStringLiteral("\\b0\\b"))));
    }

    void malformedCodesPrintAsText() {
        TestGrid grid;
        setUpScheduleTable(grid, false);
        fillNumberedRows(grid, 3);
        SpreadPrintSettings& print = grid.printSettings();
        // A huge font size, then an unknown /x code and an /fn whose quote never closes.
        print.PrintHeader = QStringLiteral("/fz\"99999\"/cBig/fz\"10\"/n/x/fn\"Arial");
        print.PrintFooter = QStringLiteral("Page /p/");
        // The grid's own print action prints with the settings just set, without PrintTable.
        grid.setAction(SpreadGrid::ActionPrint);
        const QString text = pdfText(pdf);
        QVERIFY(text.contains(QStringLiteral("Big")));
        // What follows the unknown code is printed as plain text.
        QVERIFY(text.contains(QStringLiteral("/x/fn\"Arial")));
        // The /p code is replaced by the page number while the stray slash after it prints as
        // written.
        QVERIFY(text.contains(QStringLiteral("Page 1/")));
        QCOMPARE(printedRowNumbers(text), range(1, 3));
    }

    void emptyTablePrintsItsHeaders() {
        TestGrid grid, aux;
        setUpScheduleTable(grid, false);
        printShowingTab(0, grid, aux);
        // An empty table still prints one page, holding the title and column headers.
        QCOMPARE(pdfPageCount(pdf), 1);
        const QString text = pdfText(pdf);
        QVERIFY(text.contains(BuzzerTitle));
        QVERIFY(text.contains(QStringLiteral("DESCRIPTION")));
        QVERIFY(printedRowNumbers(text).isEmpty());
    }

    void operatorStopsTheJobBetweenPages() {
        TestGrid grid, aux;
        setUpScheduleTable(grid, false);
        fillNumberedRows(grid, 120);
        QStringList titles;
        int calls = 0;
        // Runs while printing pumps events; it records the progress dialog's title and cancels it
        // the second time it finds one.
        qm::ScopedEventHook hook([&] {
            auto* box = grid.findChild<QProgressDialog*>();
            if (!box)
                return;
            titles.append(box->windowTitle());
            QVERIFY(box->isVisible());
            QVERIFY(box->isModal());
            if (++calls == 2)
                box->cancel();
        });

        printShowingTab(0, grid, aux);

        // The dialog is found exactly twice, so printing stops after the cancel.
        QCOMPARE(calls, 2);
        QCOMPARE(titles.first(), QStringLiteral("Abort Printing ") + BuzzerTitle);
        // Cancelling after the first page leaves no second page in the file.
        QVERIFY(!pdfText(pdf).contains(QStringLiteral("Page #2")));
        QVERIFY(!grid.findChild<QProgressDialog*>());
        QVERIFY(presenter.boxes.isEmpty());
    }

    void unwritableFileIsReported() {
        // The folder does not exist, so the PDF cannot be written.
        const QString bad = dir.filePath(QStringLiteral("missing-folder/out.pdf"));
        qputenv("QUELLMARK_PRINT_PDF", bad.toLocal8Bit());
        TestGrid grid, aux;
        setUpScheduleTable(grid, false);
        fillBuzzerDemo(grid);
        printShowingTab(0, grid, aux);
        // The failure shows one critical box naming the path.
        QCOMPARE(presenter.boxes.size(), 1);
        QCOMPARE(presenter.boxes.first().text,
                 QStringLiteral("The schedule could not be printed on %1.").arg(bad));
        QCOMPARE(presenter.boxes.first().style, qm::BoxStyle::Critical);
    }

    void noPrinterOffersAPdfFile_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("chosen");  // what the file chooser returns
        QTest::addColumn<QString>("written"); // the PDF file expected, empty for none
        QTest::newRow("saved as PDF") << int(qm::AnswerAccepted) << "schedule.pdf"
                                      << "schedule.pdf";
        QTest::newRow("suffix added") << int(qm::AnswerAccepted) << "weekly"
                                      << "weekly.pdf";
        // An empty choice makes the chooser return a null string, so nothing is written.
        QTest::newRow("file choice cancelled") << int(qm::AnswerAccepted) << ""
                                               << "";
        QTest::newRow("declined") << int(qm::AnswerRefused) << "never.pdf"
                                  << "";
    }

    void noPrinterOffersAPdfFile() {
        QFETCH(int, answer);
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        // Without a PDF path the program takes the printer path.
        qunsetenv("QUELLMARK_PRINT_PDF");
        // main() points the print system at a spooler that is not there.
        QVERIFY2(QPrinterInfo::availablePrinters().isEmpty(),
                 "a printer is reachable although no spooler answers");
        QStringList suggestions;
        // Records each suggested name and returns the chosen file inside the temporary folder.
        setPdfFileChooser([&](const QString& suggested) {
            suggestions.append(suggested);
            return chosen.isEmpty() ? QString() : dir.filePath(chosen);
        });
        // The first answer closes the no-printer box; the second answers the yes/no offer of a PDF
        // file.
        presenter.answers = {qm::AnswerAccepted, answer};
        TestGrid grid, aux;
        setUpScheduleTable(aux, true);
        fillAuxDemo(aux);

        printShowingTab(1, grid, aux);

        QCOMPARE(presenter.boxes.size(), 2);
        QVERIFY(presenter.boxes[0].text.startsWith(QStringLiteral("No printer is installed")));
        QCOMPARE(presenter.boxes[0].style, qm::BoxStyle::Critical);
        QCOMPARE(qm::BoxStyle::buttonsOf(presenter.boxes[1].style), qm::BoxStyle::YesNo);
        // The file chooser is asked only after the offer is accepted.
        QCOMPARE(suggestions.size(), answer == qm::AnswerAccepted ? 1 : 0);
        if (!suggestions.isEmpty())
            QVERIFY(suggestions.first().endsWith(QStringLiteral("Aux Relay Schedule.pdf")));
        // The declined row's file name is never written.
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("never.pdf"))));
        if (!written.isEmpty()) {
            const QString file = dir.filePath(written);
            QVERIFY(QFile::exists(file));
            QVERIFY(pdfText(file).contains(AuxTitle));
            // Removed so a later run does not find it.
            QFile::remove(file);
        }
    }

    void suggestedFileNameIsSafe() {
        // The slash in the title becomes a dash.
        QCOMPARE(pdfFileNameFor(BuzzerTitle), QStringLiteral("Lunch-Break Buzzer Schedule.pdf"));
        // Surrounding spaces go and each of ":*?" becomes a dash.
        QCOMPARE(pdfFileNameFor(QStringLiteral(" :*? ")), QStringLiteral("---.pdf"));
        // An empty title falls back to Schedule.pdf.
        QCOMPARE(pdfFileNameFor(QString()), QStringLiteral("Schedule.pdf"));
    }
};

int main(int argc, char** argv) {
    // No spooler answers here, so no printer is installed whatever this machine has.
    qputenv("CUPS_SERVER", QByteArray("/nonexistent/quellmark-test/cups.sock"));
    // CUPS_SERVER is set before the application and any print query exist.
    QApplication app(argc, argv);
    TestPrintPdf test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_print_pdf.moc"
