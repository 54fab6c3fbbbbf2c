#pragma once

#include "app/AlarmApplication.h"

#include <QString>
#include <memory>

// The app tests step a test clock through the window and read what it shows at
// once, so the engine runs in the window's thread there; the engine's own tests and
// the end-to-end tests run it in a thread of its own.
inline constexpr auto InWindowThread = AlarmApplication::EngineThread::Window;

// The program started as main() starts it, with its window shown and focused so the
// key codes work at once; none when start-up did not reach running.
inline std::unique_ptr<AlarmApplication> startProgram(const QString& commandLine) {
    auto app = std::make_unique<AlarmApplication>(commandLine, InWindowThread);
    if (app->start() != AlarmApplication::StartResult::Running)
        return nullptr;
    app->show();
    return app;
}
