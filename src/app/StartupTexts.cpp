/*
 * Builds the window caption and the start-up boxes' texts by concatenation and QString::arg, with
 * the line separator given by the caller.
 */
#include "StartupTexts.h"

namespace StartupTexts {

QString windowCaption(const QString& dataDrive, int portNumber, const QString& version,
                      const QDateTime& started) {
    // The start time appears as month-day.hour:minute, without a year.
    return QStringLiteral("QUELLMARK  | Drive=") + dataDrive + QStringLiteral(" | Port=") +
           QString::number(portNumber) + QStringLiteral("   | V") + version +
           QStringLiteral(" | ") + started.toString(QStringLiteral("MM-dd.HH:mm")) +
           QStringLiteral(" | Orrindale Limited");
}

QString refusalMessage(const QString& newLine) {
    // Each newLine is doubled so that a blank line parts the paragraphs.
    return QStringLiteral("~You Must Put The COMM Port Number, and Schedule Location's Drive "
                          "Letter in the Shortcut's Target Field Before Running The Application.") +
           newLine + newLine + QStringLiteral("For Example \"C:\\QUELMARK\\Quellmark.exe 1 C:\"") +
           newLine + newLine + QStringLiteral("Please Refer to the Online Manual;") + newLine +
           newLine + ManualAddress;
}

QString alreadyRunningMessage(int portNumber, const QString& device, qint64 holderPid,
                              const QString& newLine) {
    // A holder process number of zero or less leaves out the ", Process n" part, and the sentence
    // still ends at its period.
    const QString process =
        holderPid > 0 ? QStringLiteral(", Process %1").arg(holderPid) : QString();
    // The two-argument arg fills %2 and %3 in one pass, so a percent sign inside the device name
    // is not taken as a placeholder.
    return QStringLiteral("~Quellmark Is Already Running On Port %1 (%2)%3.")
               .arg(portNumber)
               .arg(device, process) +
           newLine + newLine +
           QStringLiteral("This Copy Ends Now; The One Running Keeps The Schedule.") + newLine +
           QStringLiteral("Start Quellmark Once: With The Session Or As A Service, Not Both.");
}

} // namespace StartupTexts
