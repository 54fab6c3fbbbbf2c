#pragma once

#include "schedule/HolidayCalendar.h"
#include "schedule/SpreadModel.h"

#include <QStringList>
#include <memory>

// A holidays table with one row per text "FROM,TO,YEARLY,BUZZER,AUX,DESCRIPTION".
inline std::unique_ptr<SpreadModel> holidayTableOf(const QStringList& rows) {
    auto table = std::make_unique<SpreadModel>(HolidayRows, HolidayCols);
    for (int row = 1; row <= rows.size(); ++row) {
        const QStringList fields = rows.at(row - 1).split(u',');
        for (int col = 1; col <= fields.size(); ++col)
            table->setCellText(row, col, fields.at(col - 1));
    }
    return table;
}
