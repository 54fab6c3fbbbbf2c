#pragma once

#include <QList>
#include <QString>

// What goes on the line to the alarm circuit: every command letter by name, and the
// two timed relay patterns as the buttons and the schedule play them. The one place
// that knows the circuit's letters; Qt Core only. Each letter is one byte, written
// with no terminator.
namespace CircuitLetters {

inline const QString StatusQuery = QStringLiteral("A"); // answered with the firmware version
inline const QString RelayOn = QStringLiteral("B");     // aux relay on
inline const QString RelayOff = QStringLiteral("C");    // aux relay off
inline const QString RingA = QStringLiteral("a");       // buzzer ring pattern A: #####
inline const QString RingB = QStringLiteral("b");       // buzzer ring pattern B: ##-##
inline const QString RingC = QStringLiteral("c");       // buzzer ring pattern C: #-#-#
// The buzzer on for n seconds: the character with code n + 99, "d" (1 s) to "r"
// (15 s). A code below "d" would be a ring pattern's letter; above 255 there is no
// one-byte letter.
constexpr int SecondsCodeOffset = 99;
constexpr int LowestSecondsCode = 100;
constexpr int HighestCode = 255;

// One step of a timed relay pattern.
struct RelayStep {
    enum class Kind { Send, Wait, LetEventsRun };
    Kind kind;
    QString letter;    // Send
    float seconds = 0; // Wait

    bool operator==(const RelayStep&) const = default;
};
using RelaySequence = QList<RelayStep>;

// The steps the relay patterns are made of.
inline const RelayStep On{RelayStep::Kind::Send, RelayOn, 0};
inline const RelayStep Off{RelayStep::Kind::Send, RelayOff, 0};
inline const RelayStep Wait1{RelayStep::Kind::Wait, {}, 1};
inline const RelayStep Wait2{RelayStep::Kind::Wait, {}, 2};
inline const RelayStep Wait5{RelayStep::Kind::Wait, {}, 5};
inline const RelayStep LetEventsRun{RelayStep::Kind::LetEventsRun, {}, 0};

// A timed relay pattern, step by step as the buttons ("AUX A", "AUX B") and the aux
// actions of the schedule ("ALA", "ALB") play it: the same letters with the same
// waits; the one difference is where pending events may run.
struct PatternStep {
    RelayStep byButton;
    RelayStep bySchedule;
};
using RelayPattern = QList<PatternStep>;
enum class Player { Button, Schedule };

// clang-format off
// Pattern A: the relay on for five seconds, then off three times.
inline const RelayPattern PatternA = {
    //  "AUX A"        "ALA"
    {On,           On},
    {Wait5,        Wait5},
    {Off,          Off},
    {Wait2,        LetEventsRun},
    {Off,          Off},
    {LetEventsRun, Wait2},
    {Off,          Off},
};
// Pattern B: on for two seconds, off for one, on for two, then off three times.
inline const RelayPattern PatternB = {
    //  "AUX B"        "ALB"
    {On,           On},
    {Wait2,        Wait2},
    {Off,          Off},
    {Wait1,        Wait1},
    {On,           On},
    {Wait2,        Wait2},
    {Off,          Off},
    {Wait2,        LetEventsRun},
    {Off,          Off},
    {LetEventsRun, Wait2},
    {Off,          Off},
};
// clang-format on

// The steps of `pattern` as `player` plays them.
RelaySequence stepsOf(const RelayPattern& pattern, Player player);

} // namespace CircuitLetters
