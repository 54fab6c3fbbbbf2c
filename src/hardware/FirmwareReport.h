#pragma once

#include <QString>

// What a firmware version of the alarm circuit can do, and the report the operator
// gets after asking for the hardware status.
namespace FirmwareReport {

struct Abilities {
    QString commands; // "A,B,C,D-R (1-15 Sec)"
    QString note;     // "All Alamrm Patterns Can Be Used With This HW"
};

// Chosen by an exact, case-sensitive comparison of the whole version text.
Abilities abilitiesOf(const QString& versionText);

// The first nine characters of the version text, filled up with blanks.
QString cpuVersion(const QString& versionText);

// The ShowMessage text of the report, notice prefix included.
QString reportText(const QString& versionText);

} // namespace FirmwareReport
