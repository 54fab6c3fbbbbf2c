#pragma once

#include "HistoryEntry.h"

#include <QList>
#include <QWidget>

class HistoryLog;
class QCheckBox;
class QComboBox;
class QLabel;
class QTableWidget;

// The History tab: what was sent in the last seven days, newest first by their
// time (also when the clock was stepped back), read-only. The operator may show one
// table only, and hide the routine outcomes (sent, not ticked, holiday) to see what
// needs a look. New lines appear as they are written; while the history folder
// cannot be written, a line above the list says that they are not kept.
class HistoryView : public QWidget {
    Q_OBJECT
public:
    static constexpr int Days = 7;

    explicit HistoryView(HistoryLog& log, QWidget* parent = nullptr);

    // Reads the last seven days from the history files again.
    void reload();

protected:
    void changeEvent(QEvent* event) override;

private:
    void fitRowsToFont();
    bool shows(const HistoryEntry& entry) const;
    void showEntries();
    void insertRow(int at, const HistoryEntry& entry);
    void add(const HistoryEntry& entry);
    void showWriting(bool works);

    HistoryLog& log;
    QList<HistoryEntry> entries; // oldest first by time; lines of one time as written
    QComboBox* tableFilter = nullptr;
    QCheckBox* notSentOnly = nullptr;
    QLabel* notKept = nullptr;
    QTableWidget* list = nullptr;
};
