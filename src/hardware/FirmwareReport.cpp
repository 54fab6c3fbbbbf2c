/*
 * Maps the circuit's version reply to the commands it supports and a note, and builds the
 * operator's report from them. reportText calls abilitiesOf and cpuVersion and joins the parts
 * with CR LF, with an empty line between the sections.
 */
#include "FirmwareReport.h"

namespace FirmwareReport {

Abilities abilitiesOf(const QString& versionText) {
    // Any text other than the two known versions keeps this default, including empty text,
    // different case or a trailing blank.
    Abilities abilities{QStringLiteral("A,B,C"), QStringLiteral("1-15 Sec Settings Not Supported")};
    if (versionText == QLatin1String("v03/10/05:OK"))
        abilities = {QStringLiteral("A,B,C,D-R (1-15 Sec)"),
                     QStringLiteral("All Alamrm Patterns Can Be Used With This HW")};
    if (versionText == QLatin1String("v10/10/04:OK"))
        abilities = {QStringLiteral("A,B,C,D (10 Sec)"),
                     QStringLiteral("1 Sec Setting = 10 Seconds")};
    return abilities;
}

QString cpuVersion(const QString& versionText) {
    // left(9) cuts longer text and leftJustified pads shorter text, so "v03/10/05:OK" gives
    // "v03/10/05" and "v1" gives "v1" plus seven blanks.
    return versionText.left(9).leftJustified(9, QLatin1Char(' '));
}

QString reportText(const QString& versionText) {
    const Abilities abilities = abilitiesOf(versionText);
    // The boxes' line break, as the message module writes it.
    const QString nl = QStringLiteral("\r\n");
    return QStringLiteral("`Hardware OK") + nl + QStringLiteral("CPU Version:") +
           cpuVersion(versionText) + nl + nl + QStringLiteral("Commands Supported:") +
           abilities.commands + nl + nl + QStringLiteral("Software Note:") + abilities.note;
}

} // namespace FirmwareReport
