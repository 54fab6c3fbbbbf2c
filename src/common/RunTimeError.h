#pragma once

#include <QString>
#include <stdexcept>

namespace qm {

// A run-time error as the operator sees it in the application error window: a
// number, a description and the part of the program it came from.
class RunTimeError : public std::runtime_error {
public:
    RunTimeError(int number, QString description, QString source)
        : std::runtime_error(description.toStdString()), errorNumber(number),
          errorDescription(std::move(description)), errorSource(std::move(source)) {}

    int number() const { return errorNumber; }
    const QString& description() const { return errorDescription; }
    const QString& source() const { return errorSource; }

    // The numbers the program raises, in the classic run-time error numbering.
    static constexpr int InvalidProcedureCall = 5;
    static constexpr int Overflow = 6;
    static constexpr int BadFileNameOrNumber = 52;
    static constexpr int InvalidPortNumber = 8002;
    static constexpr int PortOpenFailed = 8005;
    static constexpr int PortNotOpen = 8018;
    static constexpr int ControlFailed = 380;

private:
    int errorNumber;
    QString errorDescription;
    QString errorSource;
};

} // namespace qm
