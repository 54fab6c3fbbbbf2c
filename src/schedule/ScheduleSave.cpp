#include "ScheduleSave.h"

#include "ScheduleBook.h"
#include "common/AlarmCode.h"
#include "common/EventPump.h"

bool saveSchedules(ScheduleBook& book) {
    qm::letEventsRun();
    const ScheduleSaveReport saved = book.save();
    // Every file is written before the first box: "Schedule Saved" is true when it
    // shows, and a box left open holds back no file.
    AlarmCode::ShowMessage(saved.buzzerSaved ? QStringLiteral("`Schedule Saved")
                                             : QStringLiteral("~Error Saving Schedule"));
    if (!saved.auxSaved)
        AlarmCode::ShowMessage(QStringLiteral("~Error Saving Schedule"));
    if (!saved.holidaysSaved)
        AlarmCode::ShowMessage(QStringLiteral("~Error Saving Holidays"));
    return saved.allSaved();
}
