#pragma once

#include <QLoggingCategory>

// quellmark.print: where each print went, how many pages, stops and failures.
Q_DECLARE_LOGGING_CATEGORY(lcPrint)
