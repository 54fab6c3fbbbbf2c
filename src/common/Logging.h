#pragma once

#include <QLoggingCategory>

// Diagnostics on standard error (and so in the journal when run as a service).
Q_DECLARE_LOGGING_CATEGORY(lcScheduler) // quellmark.scheduler: every dispatch
Q_DECLARE_LOGGING_CATEGORY(lcSerial)    // quellmark.serial: port errors, lost devices
Q_DECLARE_LOGGING_CATEGORY(lcSchedule)  // quellmark.schedule: failed loads and saves
Q_DECLARE_LOGGING_CATEGORY(lcUi)        // quellmark.ui: every box shown to the operator
Q_DECLARE_LOGGING_CATEGORY(lcHealth)    // quellmark.health: the circuit, the clock, the service
Q_DECLARE_LOGGING_CATEGORY(lcStatus)    // quellmark.status: the read-only status server
