/*
 * Runs poppler's command-line tools as child processes and parses their standard output, so print
 * tests can check a PDF's text, page count and page images. run() starts every process; a timeout
 * or a non-zero exit gives empty output, which pdfText turns into an empty string and pdfPageCount
 * into 0, and with no image written pdfPageImage returns a null image.
 */
#include "PdfTools.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {
QByteArray run(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    // Waits up to 60 seconds; on a timeout or a non-zero exit code the output is dropped and
    // standard error is never read.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}
} // namespace

QString pdfText(const QString& path, int first, int last) {
    QStringList args{QStringLiteral("-layout")};
    // A bound of 0 or below leaves that end of the page range open.
    if (first > 0)
        args << QStringLiteral("-f") << QString::number(first);
    if (last > 0)
        args << QStringLiteral("-l") << QString::number(last);
    // "-" makes pdftotext write to standard output instead of a file.
    args << path << QStringLiteral("-");
    return QString::fromUtf8(run(QStringLiteral("pdftotext"), args));
}

int pdfPageCount(const QString& path) {
    const QString info = QString::fromUtf8(run(QStringLiteral("pdfinfo"), {path}));
    // Multiline mode lets '^' match at the start of pdfinfo's "Pages:" line wherever it comes,
    // e.g. "Pages:          3" gives 3.
    const auto match =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
            .match(info);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

QImage pdfPageImage(const QString& path, int page, int dpi) {
    QTemporaryDir dir;
    // With -singlefile, pdftoppm writes prefix plus ".png"; the image is loaded before the
    // temporary folder is removed on return.
    const QString prefix = dir.filePath(QStringLiteral("page"));
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
         QString::number(page), QStringLiteral("-l"), QString::number(page),
         QStringLiteral("-singlefile"), path, prefix});
    return QImage(prefix + QStringLiteral(".png"));
}

QList<int> printedRowNumbers(const QString& text) {
    QList<int> rows;
    // A line counts when it starts, after any blanks, with digits followed by a blank or the line
    // end: "  12  06:12 ..." gives 12, while a line starting "12:00" does not match.
    static const QRegularExpression leadingNumber(QStringLiteral("^\\s*(\\d+)(\\s|$)"));
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const auto match = leadingNumber.match(line);
        if (match.hasMatch())
            rows.append(match.captured(1).toInt());
    }
    return rows;
}
