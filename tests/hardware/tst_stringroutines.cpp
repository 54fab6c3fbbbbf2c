/*
 * Checks the two StringRoutines helpers with data-driven Qt Test cases. TakeToken returns the text
 * before the first delimiter and leaves only what follows it in its first argument; when no
 * delimiter is found it takes everything. Its third argument picks a matching mode: 0 matches
 * exactly and 1 ignores case. Invalid arguments raise qm::RunTimeError. RemoveChar strips every
 * copy of one character.
 */
#include "common/RunTimeError.h"
#include "hardware/StringRoutines.h"

#include <QtTest>

// The token and character-removal routines the reply handler cuts replies with.
class TestStringRoutines : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the input, the token expected before the first "." and what must remain in
    // text. "two replies" shows that only the first reply is cut, so a caller can take replies one
    // per call.
    void takeTokenCutsAtTheFirstDelimiter_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("rest");
        QTest::newRow("one reply") << "OK."
                                   << "OK"
                                   << "";
        QTest::newRow("two replies") << "OK.v10/10/04:OK."
                                     << "OK"
                                     << "v10/10/04:OK.";
        QTest::newRow("text after the dot") << "OK.v03"
                                            << "OK"
                                            << "v03";
        QTest::newRow("empty reply") << ".rest"
                                     << ""
                                     << "rest";
        QTest::newRow("no delimiter takes all") << "v03/10"
                                                << "v03/10"
                                                << "";
        QTest::newRow("empty text") << ""
                                    << ""
                                    << "";
    }
    // TakeToken edits text in place as well as returning the token, so the second comparison
    // checks the rest column against the shortened text.
    void takeTokenCutsAtTheFirstDelimiter() {
        QFETCH(QString, text);
        QFETCH(QString, token);
        QFETCH(QString, rest);
        QCOMPARE(StringRoutines::TakeToken(text, QStringLiteral("."), 0), token);
        QCOMPARE(text, rest);
    }

    // With mode 0, "end" does not match "END", so no delimiter is found and the whole text comes
    // back as the token. Mode 1 finds it and returns "one", leaving "two". The text is reset in
    // between because the first call leaves it empty.
    void longerDelimiterAndCaseModes() {
        QString text = QStringLiteral("oneENDtwo");
        QCOMPARE(StringRoutines::TakeToken(text, QStringLiteral("end"), 0),
                 QStringLiteral("oneENDtwo"));
        text = QStringLiteral("oneENDtwo");
        QCOMPARE(StringRoutines::TakeToken(text, QStringLiteral("end"), 1), QStringLiteral("one"));
        QCOMPARE(text, QStringLiteral("two"));
    }

    // An empty delimiter or an unknown mode such as 7 must raise without changing text, which
    // still holds "a.b" afterwards. RemoveChar refuses a two-character argument and an empty one
    // in the same way.
    void badArgumentsRaiseAndLeaveTheTextAlone() {
        QString text = QStringLiteral("a.b");
        QVERIFY_THROWS_EXCEPTION(qm::RunTimeError, StringRoutines::TakeToken(text, QString(), 0));
        QVERIFY_THROWS_EXCEPTION(qm::RunTimeError,
                                 StringRoutines::TakeToken(text, QStringLiteral("."), 7));
        QCOMPARE(text, QStringLiteral("a.b"));
        QVERIFY_THROWS_EXCEPTION(qm::RunTimeError,
                                 StringRoutines::RemoveChar(text, QStringLiteral("ab"), 0));
        QVERIFY_THROWS_EXCEPTION(qm::RunTimeError, StringRoutines::RemoveChar(text, QString(), 0));
    }

    void removeCharTakesEveryOccurrence_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("character");
        QTest::addColumn<QString>("result");
        QTest::newRow("leading form feed") << "\fv03/10/05:OK"
                                           << "\f"
                                           << "v03/10/05:OK";
        QTest::newRow("inner and trailing") << "a\rb\r"
                                            << "\r"
                                            << "ab";
        QTest::newRow("line feed kept") << "a\n\rb"
                                        << "\r"
                                        << "a\nb";
        QTest::newRow("absent") << "abc"
                                << "\f"
                                << "abc";
        QTest::newRow("empty") << ""
                               << "\f"
                               << "";
    }
    // Only the returned string is compared here, not what is left in text.
    void removeCharTakesEveryOccurrence() {
        QFETCH(QString, text);
        QFETCH(QString, character);
        QFETCH(QString, result);
        QCOMPARE(StringRoutines::RemoveChar(text, character, 0), result);
    }
};

QTEST_GUILESS_MAIN(TestStringRoutines)
#include "tst_stringroutines.moc"
