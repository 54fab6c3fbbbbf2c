#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>

// A change of the plant's health that the operator is told of: a text for Display
// and a line for the history of outcomes (its TABLE is health::Table, ROW 0, no
// letters). The piece that notices the change has already written its journal line.
struct HealthNotice {
    QDateTime time;    // when it was noticed, on the program's clock
    QString display;   // the text for Display; empty: leave Display alone
    QString withdraws; // a text Display is to drop if it still shows it
    QString action;    // the history line's ACTION: health::Heartbeat, health::ClockCheck
    QString outcome;   // its OUTCOME: health::NotAnswering, health::Answering, ...
    QString detail;    // its DETAIL, in words

    bool operator==(const HealthNotice&) const = default;
};

Q_DECLARE_METATYPE(HealthNotice)

// The words of the health lines, in one place for the writers and the readers of
// the history.
namespace health {

inline const QString Table = QStringLiteral("health");

inline const QString Heartbeat = QStringLiteral("heartbeat");
inline const QString NotAnswering = QStringLiteral("not answering");
inline const QString Answering = QStringLiteral("answering");
inline const QString CircuitNotAnsweringText = QStringLiteral("CIRCUIT NOT ANSWERING");
inline const QString CircuitAnsweringAgainText = QStringLiteral("CIRCUIT ANSWERING AGAIN");

inline const QString ClockCheck = QStringLiteral("clock");
inline const QString NotSynchronised = QStringLiteral("not synchronised");
inline const QString Synchronised = QStringLiteral("synchronised");
inline const QString ClockNotSynchronisedText = QStringLiteral("CLOCK NOT SYNCHRONISED");

} // namespace health
