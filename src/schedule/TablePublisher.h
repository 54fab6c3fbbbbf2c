#pragma once

#include "SpreadTable.h"

#include <QObject>

class SpreadModel;

// Hands on a model's table as a value after every change the model reports (a cell
// edit, an inserted or deleted line, a sort, a load): whoever reads the table in
// another thread connects to published() and keeps the copy. Nothing is shared but
// the copy, which never changes afterwards.
class TablePublisher : public QObject {
    Q_OBJECT
public:
    explicit TablePublisher(const SpreadModel& model, QObject* parent = nullptr);

    // The table as it stands, for a reader's first copy.
    SpreadTable table() const;

signals:
    void published(const SpreadTable& table);

private:
    void publish();

    const SpreadModel& model;
};
