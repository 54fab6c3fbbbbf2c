/*
 * Shows the log's entries of the last Days days in a read-only table, newest row on top, filtered
 * by table and by whether the outcome is routine. entries holds every entry of the span in time
 * order, filtered or not; the table rows are only the ones shows() accepts. reload() reads the
 * files, add() takes each line the log signals and puts it in its place, and showEntries()
 * rebuilds all rows from entries whenever a filter changes. The red notice follows the log's
 * writingChanged signal.
 */
#include "HistoryView.h"

#include "HistoryLog.h"

#include "common/Clock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {
const QStringList Columns{QStringLiteral("Time"),    QStringLiteral("Table"),
                          QStringLiteral("Row"),     QStringLiteral("Action"),
                          QStringLiteral("Letters"), QStringLiteral("Outcome")};
// The filter's first choice; shows() lets every table through while it is selected.
const QString AllTables = QStringLiteral("All");
} // namespace

HistoryView::HistoryView(HistoryLog& log, QWidget* parent) : QWidget(parent), log(log) {
    tableFilter = new QComboBox(this);
    tableFilter->setObjectName("HistoryTableFilter");
    tableFilter->addItems({AllTables, QStringLiteral("buzzer"), QStringLiteral("aux"),
                           QStringLiteral("manual"), QStringLiteral("health")});
    notSentOnly = new QCheckBox(QStringLiteral("Not sent only"), this);
    notSentOnly->setObjectName("HistoryNotSentOnly");
    notSentOnly->setToolTip(QStringLiteral("Hide the routine outcomes: sent, not ticked, holiday"));
    notKept = new QLabel(QStringLiteral("History cannot be written to %1: the lines shown are not "
                                        "kept.")
                             .arg(QDir::toNativeSeparators(log.folder())),
                         this);
    notKept->setObjectName("HistoryNotKept");
    notKept->setWordWrap(true);
    notKept->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    // Six columns; an entry's detail has no column and appears as the tooltip of each of its
    // cells.
    list = new QTableWidget(0, int(Columns.size()), this);
    list->setObjectName("HistoryList");
    list->setHorizontalHeaderLabels(Columns);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->verticalHeader()->hide();
    list->setWordWrap(false);
    // Fixed rows take the height fitRowsToFont() sets rather than growing with their text.
    list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    fitRowsToFont();
    list->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    list->horizontalHeader()->setStretchLastSection(true);

    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("Table:"), this));
    filters->addWidget(tableFilter);
    filters->addWidget(notSentOnly);
    filters->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(filters);
    layout->addWidget(notKept);
    layout->addWidget(list);

    connect(tableFilter, &QComboBox::currentIndexChanged, this, &HistoryView::showEntries);
    connect(notSentOnly, &QCheckBox::toggled, this, &HistoryView::showEntries);
    connect(&log, &HistoryLog::appended, this, &HistoryView::add);
    connect(&log, &HistoryLog::writingChanged, this, &HistoryView::showWriting);
    // The signal tells only changes, so the state as it stands now is shown once here.
    showWriting(log.writing());
    reload();
}

void HistoryView::fitRowsToFont() {
    // One line of text a row, so that the tab shows as many lines as its height allows.
    const int height = QFontMetrics(list->font()).height() + 4;
    list->verticalHeader()->setMinimumSectionSize(height);
    list->verticalHeader()->setDefaultSectionSize(height);
}

void HistoryView::changeEvent(QEvent* event) {
    // A new font, for instance from a style sheet, changes the text height, so the rows are fitted
    // again.
    if (event->type() == QEvent::FontChange)
        fitRowsToFont();
    QWidget::changeEvent(event);
}

void HistoryView::reload() {
    const QDateTime now = qm::clock().now();
    // readSince() opens whole month files, but its time test keeps only the last Days days.
    entries = log.readSince(now.addDays(-Days), now.date());
    // The files keep the order the lines were written in, which a clock stepped
    // back puts out of time order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const HistoryEntry& a, const HistoryEntry& b) { return a.time < b.time; });
    showEntries();
}

void HistoryView::showWriting(bool works) {
    notKept->setVisible(!works);
}

bool HistoryView::shows(const HistoryEntry& entry) const {
    // The filter's text is compared as it stands with the entry's table word.
    const QString table = tableFilter->currentText();
    if (table != AllTables && entry.table != table)
        return false;
    // Unchecked, every entry of the chosen table shows; checked, only those isRoutine() rejects.
    return !notSentOnly->isChecked() || !history::isRoutine(entry.outcome);
}

void HistoryView::showEntries() {
    // Each shown entry goes in at row 0, and entries runs oldest first, so the newest ends on top.
    list->setRowCount(0);
    for (const HistoryEntry& entry : std::as_const(entries))
        if (shows(entry))
            insertRow(0, entry);
}

void HistoryView::insertRow(int at, const HistoryEntry& entry) {
    list->insertRow(at);
    const QStringList cells{history::timeText(entry.time),
                            entry.table,
                            entry.row > 0 ? QString::number(entry.row) : QString(),
                            entry.action,
                            entry.letters,
                            entry.outcome};
    for (int col = 0; col < cells.size(); ++col) {
        auto* item = new QTableWidgetItem(cells[col]);
        if (!entry.detail.isEmpty())
            item->setToolTip(entry.detail);
        list->setItem(at, col, item);
    }
}

void HistoryView::add(const HistoryEntry& entry) {
    // A line earlier than those shown (the clock was stepped back) goes where its
    // time puts it; lines of one time keep the order they came in.
    const auto later = std::upper_bound(
        entries.begin(), entries.end(), entry.time,
        [](const QDateTime& time, const HistoryEntry& e) { return time < e.time; });
    const qsizetype index = later - entries.begin();
    entries.insert(index, entry);
    // Lines that fell out of the seven days go when the next line comes.
    const QDateTime oldest = qm::clock().now().addDays(-Days);
    // entries are in time order, so the first one alone tells whether any has fallen out of the
    // span.
    if (entries.first().time < oldest) {
        entries.removeIf([&oldest](const HistoryEntry& e) { return e.time < oldest; });
        // The rows are rebuilt from scratch instead of removed one by one; that rebuild also shows
        // the new entry.
        showEntries();
        return;
    }
    // A hidden entry is kept in entries, so that a later change of filter shows it.
    if (!shows(entry))
        return;
    // Rows run newest first, so the shown entries after index are the rows above the new one.
    // Example: after it one shown and one hidden entry gives row 1.
    const auto newer = std::count_if(entries.cbegin() + index + 1, entries.cend(),
                                     [this](const HistoryEntry& e) { return shows(e); });
    insertRow(int(newer), entry);
}
