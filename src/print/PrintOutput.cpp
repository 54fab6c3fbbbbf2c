/*
 * Decides where a print goes and sets the printer up for it. A path in QUELLMARK_PRINT_PDF comes
 * first, then the default printer or the first installed one, and last a PDF file the operator
 * agrees to and names. The file is named by the replaceable chooser, or by a save dialog while
 * none is set.
 */
#include "PrintOutput.h"

#include "PrintLog.h"
#include "common/AlarmCode.h"
#include "common/Presenter.h"

#include <QDir>
#include <QFileDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

PdfFileChooser& chooser() {
    // Made on first use and empty until setPdfFileChooser() fills it; while it is empty, the save
    // dialog is used.
    static PdfFileChooser installed;
    return installed;
}

QString askWithDialog(const QString& suggestedPath) {
    // Gives an empty path when the operator cancels.
    return QFileDialog::getSaveFileName(nullptr, QStringLiteral("Save Schedule As PDF"),
                                        suggestedPath, QStringLiteral("PDF files (*.pdf)"));
}

void toPdf(QPrinter& printer, const QString& path) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
}

// The default printer, else the first one installed; a null info when there is none.
QPrinterInfo installedPrinter() {
    const QPrinterInfo preferred = QPrinterInfo::defaultPrinter();
    if (!preferred.isNull())
        return preferred;
    const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
    return printers.isEmpty() ? QPrinterInfo() : printers.first();
}

} // namespace

void setPdfFileChooser(PdfFileChooser replacement) {
    chooser() = std::move(replacement);
}

QString pdfFileNameFor(const QString& jobName) {
    QString name = jobName;
    // Each backslash, slash, colon, *, ?, quote, <, >, | and control character becomes "-": "Week
    // 3/4" gives "Week 3-4.pdf".
    name.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]")),
                 QStringLiteral("-"));
    name = name.trimmed();
    // A job name that is empty or all blanks gives "Schedule.pdf".
    if (name.isEmpty())
        name = QStringLiteral("Schedule");
    return name + QStringLiteral(".pdf");
}

bool choosePrintOutput(QPrinter& printer, const QString& jobName) {
    const QString forced = qEnvironmentVariable("QUELLMARK_PRINT_PDF");
    // The variable wins over any installed printer and asks nothing.
    if (!forced.isEmpty()) {
        qCInfo(lcPrint) << "printing" << jobName << "to" << forced;
        toPdf(printer, forced);
        return true;
    }
    const QPrinterInfo target = installedPrinter();
    if (!target.isNull()) {
        qCInfo(lcPrint) << "printing" << jobName << "on" << target.printerName();
        printer.setPrinterName(target.printerName());
        return true;
    }

    qCWarning(lcPrint) << "no printer installed for" << jobName;
    AlarmCode::ShowMessage(QStringLiteral(
        "~No printer is installed on this computer, so the schedule cannot be printed."));
    // Any answer but acceptance ends the job with nothing printed.
    if (AlarmCode::AskMessage(QStringLiteral("^Save the schedule as a PDF file instead?")) !=
        qm::AnswerAccepted)
        return false;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString suggested = QDir(folder).filePath(pdfFileNameFor(jobName));
    QString path = chooser() ? chooser()(suggested) : askWithDialog(suggested);
    if (path.isEmpty())
        return false;
    // "plan" becomes "plan.pdf"; "plan.PDF" is kept as it is.
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    qCInfo(lcPrint) << "printing" << jobName << "to" << path;
    toPdf(printer, path);
    return true;
}
