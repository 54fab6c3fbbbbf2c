/*
 * Re-emits the model's table as a SpreadTable value after each data, header, reset, row or layout
 * change the model reports, so readers in other threads take a copy instead of touching the model.
 */
#include "TablePublisher.h"

#include "SpreadModel.h"

TablePublisher::TablePublisher(const SpreadModel& model, QObject* parent)
    : QObject(parent), model(model) {
    connect(&model, &SpreadModel::dataChanged, this, &TablePublisher::publish);
    connect(&model, &SpreadModel::headerDataChanged, this, &TablePublisher::publish);
    connect(&model, &SpreadModel::modelReset, this, &TablePublisher::publish);
    connect(&model, &SpreadModel::rowsInserted, this, &TablePublisher::publish);
    connect(&model, &SpreadModel::rowsRemoved, this, &TablePublisher::publish);
    connect(&model, &SpreadModel::layoutChanged, this, &TablePublisher::publish);
}

SpreadTable TablePublisher::table() const {
    return model.table();
}

void TablePublisher::publish() {
    emit published(model.table());
}
