#pragma once

#include "schedule/HolidayCalendar.h"
#include "schedule/SpreadModel.h"

#include <QStringList>
#include <memory>

// A plant calendar with one row per text "FROM,TO,YEARLY,BUZZER,AUX,DESCRIPTION" (a
// row that silences its tables), or "FROM,TO,YEARLY,BUZZER,AUX,RUN AS,DESCRIPTION".
inline std::unique_ptr<SpreadModel> holidayTableOf(const QStringList& rows) {
    auto table = std::make_unique<SpreadModel>(HolidayRows, HolidayCols);
    for (int row = 1; row <= rows.size(); ++row) {
        QStringList fields = rows.at(row - 1).split(u',');
        if (fields.size() == HolidayCols - 1)
            fields.insert(HolidayRunAsCol - 1, QString());
        for (int col = 1; col <= fields.size(); ++col)
            table->setCellText(row, col, fields.at(col - 1));
    }
    return table;
}
