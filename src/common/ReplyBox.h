#pragma once

#include <QString>

namespace qm {

// Shows a box the reply handler asked for, as the window shows it: the firmware
// report (`warning` false) as AlarmCode::ShowMessage shows a text, or, for an error
// in the handler whose description `text` holds, a plain "Warning: " box with the
// program's title. A report box that fails becomes such a warning. Nothing is thrown.
void showReplyBox(const QString& text, bool warning);

} // namespace qm
