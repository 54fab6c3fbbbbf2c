/*
 * Keeps the run of consecutive 5s and 6s and compares it whole against each code; any other
 * character restarts it.
 */
#include "KeySequence.h"

KeyCodeMatch feedKeySequence(QString& run, QChar typed) {
    if (typed != QLatin1Char('5') && typed != QLatin1Char('6')) {
        run.clear();
        return KeyCodeMatch::None;
    }
    run += typed;
    if (run == QuitCode)
        return KeyCodeMatch::Quit;
    if (run == FullHeightCode)
        return KeyCodeMatch::FullHeight;
    if (run == RefreshCode)
        return KeyCodeMatch::Refresh;
    return KeyCodeMatch::None;
}
