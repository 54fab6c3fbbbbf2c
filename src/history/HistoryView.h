#pragma once

#include "HistoryEntry.h"

#include <QList>
#include <QWidget>

class HistoryLog;
class QCheckBox;
class QComboBox;
class QTableWidget;

// The History tab: what was sent in the last seven days, newest first, read-only.
// The operator may show one table only and only the outcomes other than "sent".
// New lines of the history appear as they are written.
class HistoryView : public QWidget {
    Q_OBJECT
public:
    static constexpr int Days = 7;

    explicit HistoryView(HistoryLog& log, QWidget* parent = nullptr);

    // Reads the last seven days from the history files again.
    void reload();

private:
    bool shows(const HistoryEntry& entry) const;
    void showEntries();
    void insertRow(int at, const HistoryEntry& entry);
    void add(const HistoryEntry& entry);

    HistoryLog& log;
    QList<HistoryEntry> entries; // oldest first
    QComboBox* tableFilter = nullptr;
    QCheckBox* notSentOnly = nullptr;
    QTableWidget* list = nullptr;
};
