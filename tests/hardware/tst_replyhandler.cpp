/*
 * Feeds scripted text to the reply handler through FedReplies and checks what comes out. That
 * output covers the Display captions, the firmware report boxes shown through a scripted
 * presenter, the text left in CommBuffer, and the StatusRequested and CommBusy flags. Each
 * communications event is one direct call to CommPort_OnComm, which reads the next fed chunk, cuts
 * it at dots and handles each reply in turn. Box requests are shown and closed at once, so a run
 * never waits on a window. Event hooks re-enter the handler mid-run, and swapped-in silent take
 * and token routines check claimed replies and failing cuts.
 */
#include "FedReplies.h"
#include "ScriptedPresenter.h"

#include "common/AlarmCode.h"
#include "common/Clock.h"
#include "common/EventPump.h"
#include "common/ReplyBox.h"
#include "common/RunTimeError.h"
#include "hardware/ReplyHandler.h"

#include <QtTest>

namespace {

// This is the report for a request answered by v03/10/05:OK. A form feed before that reply still
// gives this report, but a carriage return inside it gives BasicReport.
const QString FullReport = QStringLiteral(
    "Hardware OK\r\nCPU Version:v03/10/05\r\n\r\nCommands Supported:A,B,C,D-R (1-15 Sec)"
    "\r\n\r\nSoftware Note:All Alamrm Patterns Can Be Used With This HW");
// This is the report for a request answered by v10/10/04:OK.
const QString TenSecondReport =
    QStringLiteral("Hardware OK\r\nCPU Version:v10/10/04\r\n\r\nCommands Supported:A,B,C,D (10 Sec)"
                   "\r\n\r\nSoftware Note:1 Sec Setting = 10 Seconds");
// This is the report for other replies starting with a lower-case v, whose version line shows the
// reply's first nine characters; an upper-case V gives no report at all.
const QString BasicReport =
    QStringLiteral("Hardware OK\r\nCPU Version:v03/10/05\r\n\r\nCommands Supported:A,B,C"
                   "\r\n\r\nSoftware Note:1-15 Sec Settings Not Supported");

// Builds the text of the warning box shown when handling a reply raises an error, with the error's
// description between the fixed lines.
QString warningText(const QString& description) {
    return QStringLiteral("Warning: \r\n") + description +
           QStringLiteral("\r\n Just Click OK! to Continue...");
}

// Throws from its first box, as a failing report would; records every box after.
class FailingOncePresenter final : public qm::Presenter {
public:
    QList<qm::MessageRequest> boxes;
    // The first call sets this flag and throws instead of recording; later boxes, such as the
    // handler's warning, are accepted and kept.
    bool failed = false;

protected:
    int doMessageBox(const qm::MessageRequest& request) override {
        if (!failed) {
            failed = true;
            throw qm::RunTimeError(qm::RunTimeError::ControlFailed,
                                   QStringLiteral("Invalid property value"),
                                   QStringLiteral("test"));
        }
        boxes.append(request);
        return qm::AnswerAccepted;
    }
    // Input boxes answer with the empty text, and modal dialogs return at once.
    QString doInputBox(const QString&, const QString&) override { return {}; }
    void doRunModal(QDialog&) override {}
};

} // namespace

// The reply handler on fed text: cutting replies, the Display caption and the
// firmware report.
class TestReplyHandler : public QObject {
    Q_OBJECT
private slots:
    // Every test gets a new presenter, fed text and handler, so captions, boxes and flags never
    // carry over.
    void init() {
        presenter = std::make_unique<ScriptedPresenter>();
        qm::setPresenter(presenter.get());
        qm::setClock(&clock);
        fed = std::make_unique<FedReplies>();
        handler = std::make_unique<ReplyHandler>(*fed);
        // The boxes it asks for, shown as the window shows them.
        connect(handler.get(), &ReplyHandler::boxRequested, this,
                [h = handler.get()](const QString& text, bool warning) {
                    qm::showReplyBox(text, warning);
                    h->boxClosed();
                });
        captions.clear();
        connect(handler.get(), &ReplyHandler::displayCaption, this,
                [this](const QString& text) { captions.append(text); });
    }
    void cleanup() {
        // The handler goes before the presenter and clock it used are unset; the presenter itself
        // is replaced in the next init.
        handler.reset();
        qm::setPresenter(nullptr);
        qm::setClock(nullptr);
    }

    void repliesAreCutShownAndReported_data() {
        QTest::addColumn<QStringList>("chunks"); // one chunk per communications event
        QTest::addColumn<bool>("statusRequested");
        QTest::addColumn<QStringList>("shown"); // Display captions, in order
        QTest::addColumn<QStringList>("reports");
        QTest::addColumn<QString>("left");
        QTest::addColumn<bool>("stillRequested");

        // Each dot ends one reply, so OK.v10/10/04:OK. gives two captions; without a request, the
        // version reply gives no report.
        QTest::newRow("two replies in one read")
            << QStringList{"OK.v10/10/04:OK."} << false << QStringList{"OK", "v10/10/04:OK"}
            << QStringList{} << "" << false;
        QTest::newRow("reply split over two events")
            << QStringList{"v03/10", "/05:OK."} << true << QStringList{"v03/10/05:OK"}
            << QStringList{FullReport} << "" << false;
        QTest::newRow("text after the last dot waits")
            << QStringList{"OK.v03"} << false << QStringList{"OK"} << QStringList{} << "v03"
            << false;
        // A lone dot is an empty reply: it gives an empty caption and no report, and the request
        // stays set because nothing looked like a version.
        QTest::newRow("empty reply")
            << QStringList{"."} << true << QStringList{""} << QStringList{} << "" << true;
        QTest::newRow("version without a request")
            << QStringList{"v03/10/05:OK."} << false << QStringList{"v03/10/05:OK"} << QStringList{}
            << "" << false;
        // The reply vers has four characters, so five blanks pad it to nine in the report's
        // version line, and the report is the basic one.
        QTest::newRow("short version padded to nine")
            << QStringList{"vers."} << true << QStringList{"vers"}
            << QStringList{QStringLiteral("Hardware OK\r\nCPU Version:vers     \r\n\r\n"
                                          "Commands Supported:A,B,C\r\n\r\n"
                                          "Software Note:1-15 Sec Settings Not Supported")}
            << "" << false;
        // The first version reply answers the request and clears it, so the second reply is only
        // shown.
        QTest::newRow("two version replies give one report")
            << QStringList{"v03/10/05:OK.v10/10/04:OK."} << true
            << QStringList{"v03/10/05:OK", "v10/10/04:OK"} << QStringList{FullReport} << ""
            << false;
        QTest::newRow("ten-second firmware")
            << QStringList{"v10/10/04:OK."} << true << QStringList{"v10/10/04:OK"}
            << QStringList{TenSecondReport} << "" << false;
        QTest::newRow("form feed removed before the tests")
            << QStringList{"\fv03/10/05:OK."} << true << QStringList{"v03/10/05:OK"}
            << QStringList{FullReport} << "" << false;
        // The carriage return is taken from the caption only. The version tests still see it, so
        // the reply does not match v03/10/05:OK and the basic report is shown.
        QTest::newRow("carriage return only leaves the caption")
            << QStringList{"v03/10/05:OK\r."} << true << QStringList{"v03/10/05:OK"}
            << QStringList{BasicReport} << "" << false;
        QTest::newRow("line feed stays")
            << QStringList{"\nOK."} << false << QStringList{"\nOK"} << QStringList{} << "" << false;
        QTest::newRow("upper-case V is no version")
            << QStringList{"V03/10/05:OK."} << true << QStringList{"V03/10/05:OK"} << QStringList{}
            << "" << true;
        // An event with nothing to read shows nothing and leaves the request waiting.
        QTest::newRow("nothing waiting")
            << QStringList{""} << true << QStringList{} << QStringList{} << "" << true;
    }
    void repliesAreCutShownAndReported() {
        QFETCH(QStringList, chunks);
        QFETCH(bool, statusRequested);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, reports);
        QFETCH(QString, left);
        QFETCH(bool, stillRequested);

        handler->StatusRequested = statusRequested;
        fed->chunks = chunks;
        // One handler call per chunk stands for one communications event each.
        for (int i = 0; i < chunks.size(); ++i)
            handler->CommPort_OnComm();

        QCOMPARE(captions, shown);
        QCOMPARE(presenter->texts(), reports);
        // Every report box shown uses the exclamation style and a title built from the test
        // clock's time.
        for (const auto& box : presenter->boxes) {
            QCOMPARE(box.style, qm::BoxStyle::Exclamation);
            QCOMPARE(box.title, AlarmCode::boxTitle(clock.now()));
        }
        QCOMPARE(handler->CommBuffer, left);
        QCOMPARE(handler->StatusRequested, stillRequested);
        QCOMPARE(handler->CommBusy, false);
    }

    // A reply the silent take claims is neither shown nor reported; it is asked of
    // every complete reply, cut and cleaned as the caption would be, with whether the
    // firmware report is awaited.
    void silentTakeHidesTheRepliesItClaims_data() {
        QTest::addColumn<QStringList>("chunks");
        QTest::addColumn<bool>("statusRequested");
        QTest::addColumn<QStringList>("claimed"); // the replies the take claims
        QTest::addColumn<QStringList>("asked");   // "reply|report awaited" as asked
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("reports");

        QTest::newRow("claimed alone")
            << QStringList{"v03/10/05:OK."} << false << QStringList{"v03/10/05:OK"}
            << QStringList{"v03/10/05:OK|0"} << QStringList{} << QStringList{};
        QTest::newRow("claimed first, the next shown")
            << QStringList{"\fv03/10/05:OK\r.OK."} << false << QStringList{"v03/10/05:OK"}
            << QStringList{"v03/10/05:OK|0", "OK|0"} << QStringList{"OK"} << QStringList{};
        // With the report awaited, the take is still asked but the lambda declines, so the reply
        // is shown and reported as usual.
        QTest::newRow("not claimed while the report is awaited")
            << QStringList{"v03/10/05:OK."} << true << QStringList{}
            << QStringList{"v03/10/05:OK|1"} << QStringList{"v03/10/05:OK"}
            << QStringList{FullReport};
        // The take is asked once, only after the second chunk brings the dot, and never about
        // v03/10.
        QTest::newRow("half a reply is not asked about")
            << QStringList{"v03/10", "/05:OK."} << false << QStringList{"v03/10/05:OK"}
            << QStringList{"v03/10/05:OK|0"} << QStringList{} << QStringList{};
    }
    void silentTakeHidesTheRepliesItClaims() {
        QFETCH(QStringList, chunks);
        QFETCH(bool, statusRequested);
        QFETCH(QStringList, claimed);
        QFETCH(QStringList, asked);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, reports);

        QStringList questions;
        handler->setSilentTake([&](const QString& reply, bool reportAwaited) {
            // Each question is recorded as reply|1 or reply|0, and the lambda claims only listed
            // replies when no report is awaited.
            questions << reply + (reportAwaited ? "|1" : "|0");
            return !reportAwaited && claimed.contains(reply);
        });
        handler->StatusRequested = statusRequested;
        fed->chunks = chunks;
        for (int i = 0; i < chunks.size(); ++i)
            handler->CommPort_OnComm();

        QCOMPARE(questions, asked);
        QCOMPARE(captions, shown);
        QCOMPARE(presenter->texts(), reports);
        QCOMPARE(handler->CommBuffer, QString());
        QCOMPARE(handler->CommBusy, false);
    }

    void splitReplyWaitsForItsDot() {
        fed->chunks = {"v03/10", "/05:OK."};
        handler->CommPort_OnComm();
        // The partial reply waits in CommBuffer until a later event brings its dot.
        QCOMPARE(handler->CommBuffer, QStringLiteral("v03/10"));
        QVERIFY(captions.isEmpty());
        handler->CommPort_OnComm();
        QCOMPARE(captions, QStringList{"v03/10/05:OK"});
    }

    void nestedEventReturnsAtOnce() {
        fed->chunks = {"OK.", "v03/10/05:OK."};
        int nestedRuns = 0;
        bool busyInside = false;
        int readsInside = -1;
        // The hook runs whenever the handler runs events, and the counter lets only its first run
        // re-enter, so the nested call cannot recurse again.
        qm::ScopedEventHook hook([&] {
            if (nestedRuns++ > 0)
                return;
            busyInside = handler->CommBusy;
            handler->CommPort_OnComm(); // a second communications event meanwhile
            readsInside = fed->reads;
        });
        handler->CommPort_OnComm();
        QVERIFY(busyInside);
        // The nested call sees CommBusy set and returns without reading, so the second chunk stays
        // for a later event instead of being taken mid-run.
        QCOMPARE(readsInside, 0); // the nested run read nothing
        QCOMPARE(fed->reads, 1);
        QCOMPARE(captions, QStringList{"OK"});
        QCOMPARE(fed->chunks, QStringList{"v03/10/05:OK."}); // still waiting
        QCOMPARE(handler->CommBusy, false);
    }

    void eventsRunBeforeReadingAndAfterEachReply() {
        fed->chunks = {"OK.v03/10/05:OK."};
        QStringList seen;
        qm::ScopedEventHook hook([&] {
            // Records, at each hook run, how many reads and captions have happened so far.
            seen.append(QStringLiteral("%1 read, %2 shown").arg(fed->reads).arg(captions.size()));
        });
        handler->CommPort_OnComm();
        // There is one hook run before the read, then one after each of the two replies is shown.
        QCOMPARE(seen, (QStringList{"0 read, 0 shown", "1 read, 1 shown", "1 read, 2 shown"}));
    }

    void endlessTextIsBounded() {
        // This is 5000 x characters plus tail, 5004 in all, with no dot to end a reply.
        const QString noise = QString(5000, QLatin1Char('x')) + QStringLiteral("tail");
        fed->chunks = {noise};
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("reply buffer over 4096"));
        handler->CommPort_OnComm();
        // The buffer is cut to CommBufferLimit by dropping its oldest text, so the tail is kept.
        QCOMPARE(handler->CommBuffer.size(), ReplyHandler::CommBufferLimit);
        QVERIFY(handler->CommBuffer.endsWith(QStringLiteral("xtail")));

        fed->chunks = {"."};
        // The dot ends the kept text as one reply, so the caption ends in xtail and the buffer
        // empties.
        handler->CommPort_OnComm();
        QCOMPARE(captions.size(), 1);
        QVERIFY(captions.first().endsWith(QStringLiteral("xtail")));
        QVERIFY(handler->CommBuffer.isEmpty());
    }

    void boundKeepsEveryCompleteReply() {
        // A long read with dots is cut first; only unterminated text counts.
        QString many;
        // This builds 800 replies of four characters, OK0. through OK9. repeated, in a single
        // chunk, and each one must reach the Display.
        for (int i = 0; i < 800; ++i)
            many += QStringLiteral("OK%1.").arg(i % 10);
        fed->chunks = {many};
        handler->CommPort_OnComm();
        QCOMPARE(captions.size(), 800);
        QVERIFY(handler->CommBuffer.isEmpty());
    }

    void failingReportShowsWarningAndGoesOn() {
        FailingOncePresenter failing;
        qm::ScopedPresenter scoped(failing);
        // The first box asked for is the firmware report for v03/10/05, and it throws.
        handler->StatusRequested = true;
        fed->chunks = {"v03/10/05:OK.OK."};
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("reply handler error"));
        handler->CommPort_OnComm();

        QCOMPARE(failing.boxes.size(), 1);
        const qm::MessageRequest& box = failing.boxes.first();
        // The warning carries the thrown description, with style 0 rather than the exclamation
        // style the report boxes use.
        QCOMPARE(box.text, warningText(QStringLiteral("Invalid property value")));
        QCOMPARE(box.style, 0);
        QCOMPARE(box.title, QStringLiteral("QUELLMARK"));        // the application's title
        QCOMPARE(captions, (QStringList{"v03/10/05:OK", "OK"})); // went on with the next reply
        // The request is cleared although its report failed, and the handler is not left busy.
        QCOMPARE(handler->StatusRequested, false);
        QCOMPARE(handler->CommBusy, false);
    }

    void failingTokenRoutineCannotLoopForever_data() {
        QTest::addColumn<bool>("throws");
        QTest::addColumn<int>("warnings");
        QTest::newRow("routine raises an error") << true << 1;
        QTest::newRow("routine takes nothing off") << false << 0;
    }
    void failingTokenRoutineCannotLoopForever() {
        QFETCH(bool, throws);
        QFETCH(int, warnings);
        int calls = 0;
        // The routine never shortens the buffer: it either throws or returns an empty token. Past
        // five calls it aborts the test rather than hang.
        handler->setTokenRoutine([&](QString&, const QString&, int) -> QString {
            if (++calls > 5)
                qFatal("the reply loop does not end");
            if (throws)
                throw qm::RunTimeError(5, QStringLiteral("Invalid procedure call or argument"),
                                       QStringLiteral("test"));
            return {};
        });
        fed->chunks = {"OK.more."};
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not be cut"));
        if (throws)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("reply handler error"));
        handler->CommPort_OnComm();

        // The routine is called only once. The handler gives up on the buffer after the first
        // failed cut, so the buffer ends empty and the text after OK. goes with it.
        QCOMPARE(calls, 1);
        // A thrown error adds one warning box, while an empty token adds none.
        QCOMPARE(presenter->boxes.size(), warnings);
        if (warnings)
            QCOMPARE(presenter->texts().first(),
                     warningText(QStringLiteral("Invalid procedure call or argument")));
        QVERIFY(handler->CommBuffer.isEmpty());
        QCOMPARE(handler->CommBusy, false);
    }

private:
    // This clock is installed as the global clock in init, and report box titles are built from
    // its fixed time.
    qm::TestClock clock{QDateTime(QDate(2026, 12, 14), QTime(14, 5))};
    std::unique_ptr<ScriptedPresenter> presenter;
    std::unique_ptr<FedReplies> fed;
    std::unique_ptr<ReplyHandler> handler;
    QStringList captions;
};

QTEST_MAIN(TestReplyHandler)
#include "tst_replyhandler.moc"
