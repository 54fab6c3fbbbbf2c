/*
 * Defines the six logging categories, each named under "quellmark" for category filter rules.
 */
#include "Logging.h"

Q_LOGGING_CATEGORY(lcScheduler, "quellmark.scheduler")
Q_LOGGING_CATEGORY(lcSerial, "quellmark.serial")
Q_LOGGING_CATEGORY(lcSchedule, "quellmark.schedule")
Q_LOGGING_CATEGORY(lcUi, "quellmark.ui")
Q_LOGGING_CATEGORY(lcHealth, "quellmark.health")
Q_LOGGING_CATEGORY(lcStatus, "quellmark.status")
