#pragma once

#include "app/AlarmApplication.h"

#include <QString>
#include <memory>

// The program started as main() starts it, with its window shown and focused so the
// key codes work at once; none when start-up did not reach running.
inline std::unique_ptr<AlarmApplication> startProgram(const QString& commandLine) {
    auto app = std::make_unique<AlarmApplication>(commandLine);
    if (app->start() != AlarmApplication::StartResult::Running)
        return nullptr;
    app->show();
    return app;
}
