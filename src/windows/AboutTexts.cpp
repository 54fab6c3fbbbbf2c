/*
 * Builds the About window's fixed strings: the dotted build number, the contact block, and the
 * legal paragraphs that the window shows one after another as notice boxes.
 */
#include "AboutTexts.h"

namespace AboutTexts {

QString buildText(const FileVersion& version) {
    // arg(int) adds no padding, so major 1, minor 0 and revision 24 give 1.0.24, not 1.00.0024.
    return QStringLiteral("%1.%2.%3").arg(version.major).arg(version.minor).arg(version.revision);
}

QString authorText() {
    // Two kinds of break: a line feed for the first three, and a line feed followed by a carriage
    // return for all later ones. The About window turns each pair back into one line break for
    // display.
    const QString shortBreak = QStringLiteral("\n");
    const QString longBreak = QStringLiteral("\n\r");
    return QStringLiteral("Graham Whitcombe") + shortBreak + QStringLiteral("Orrindale Limited") +
           shortBreak + QStringLiteral("418 Carrow Street") + shortBreak +
           QStringLiteral("Kingsford, Ontario") + longBreak + QStringLiteral("K0H 2T0") +
           longBreak + QStringLiteral("Tel. (613) 555-0148") + longBreak + longBreak +
           QStringLiteral("info@orrindale.example.com") + longBreak +
           QStringLiteral("www.orrindale.example.com");
}

QStringList legalParagraphs() {
    // Each paragraph starts with a backquote and four spaces, kept exactly as given.
    return {
        QStringLiteral(
            "`    THIS SOFTWARE AND ANY ACCOMPANYING PRINTED MATERIAL ARE SUPPLIED \"AS IS\". "
            "ORRINDALE LIMITED DISCLAIMS ALL WARRANTIES, EXPRESS OR IMPLIED, INCLUDING ANY "
            "DAMAGE TO HARDWARE, SOFTWARE OR DATA RESULTING FROM ITS USE. IN NO EVENT SHALL "
            "THE AUTHOR BE LIABLE TO ANYONE FOR ANY DAMAGES WHATSOEVER. USE OF THIS SOFTWARE "
            "MEANS ACCEPTANCE OF THESE AND ALL OTHER TERMS OF THIS AGREEMENT."),
        QStringLiteral(
            "`    AS PROGRAMMING TECHNIQUES CONTINUE TO EVOLVE AND HARDWARE AND SOFTWARE "
            "ENVIRONMENTS VARY WIDELY, OCCASIONAL BUGS OR UNFITNESS FOR A PARTICULAR PURPOSE "
            "MAY ARISE. THE USER SHOULD KEEP BACKUP COPIES OF ALL DATA, OR TEST NEW VERSIONS "
            "WITH NON-CRITICAL DATA, BEFORE RELYING ON THEM."),
        // The third paragraph was left without text; none is made up for it.
        QStringLiteral("`    "),
    };
}

} // namespace AboutTexts
