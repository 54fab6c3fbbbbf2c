#pragma once

#include <QString>
#include <optional>

// Maps the program's Windows-style settings (a COM port number, a drive letter and
// backslash paths) onto the system it runs on; see the README for the variables it
// reads. The program's other platform files are the clock's synchronisation state
// (health/SystemClockSync.cpp) and systemd's notifications (health/SystemdNotify.cpp).
namespace qm {

// The device of serial port `portNumber`: "COM<n>" on Windows; elsewhere the
// device named by QUELLMARK_COM<n>, else /dev/ttyS<n-1>.
QString serialDeviceName(int portNumber);

// The folder that stands for `drive` ("C:"): the drive's root on Windows;
// elsewhere QUELLMARK_DRIVE_<X> (X upper case), else drive_<x> under the user's
// application data folder. Empty when `drive` names no letter.
QString driveFolder(const QString& drive);

// `drive` + a backslash path such as "\QUELMARK\ALARM.DAT", as a local path.
QString dataPath(const QString& drive, const QString& backslashPath);

// The folder for files that live as long as the user's session, such as the lock
// of a serial device: the user's runtime folder (XDG_RUNTIME_DIR) on Linux, the
// user's temporary folder on Windows.
QString runtimeFolder();

// The program's raw command-line text, its own name included, as the system keeps
// it: on Windows the text a shortcut's target gives. Elsewhere a program receives
// only its list of arguments, and there is none.
std::optional<QString> rawCommandLine();

} // namespace qm
