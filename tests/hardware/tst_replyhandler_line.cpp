#include "OpenPortOn.h"
#include "PseudoTerminal.h"
#include "ScriptedPresenter.h"

#include "common/EventPump.h"
#include "common/ReplyBox.h"
#include "hardware/CommPort.h"
#include "hardware/ReplyHandler.h"

#include <QtTest>

// The reply handler behind the real serial link: replies arriving on a
// pseudo-terminal, split over several reads, and text that arrives while the
// handler is busy.
class TestReplyHandlerLine : public QObject {
    Q_OBJECT
private slots:
    void init() {
        line = std::make_unique<PseudoTerminal>();
        QVERIFY(line->isValid());
        qm::setPresenter(&presenter);
        presenter.boxes.clear();
        port = std::make_unique<CommPort>();
        openPortOn(*port, 2, line->devicePath());
        port->setInputLen(0);
        handler = std::make_unique<ReplyHandler>(*port);
        connect(port.get(), &CommPort::OnComm, handler.get(), &ReplyHandler::CommPort_OnComm);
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
        handler.reset();
        port.reset();
        line.reset();
        qm::setPresenter(nullptr);
    }

    void statusReplyIsShownAndReported() {
        handler->StatusRequested = true;
        QVERIFY(line->send("v03/10/05:OK."));
        QTRY_COMPARE(captions, QStringList{"v03/10/05:OK"});
        QCOMPARE(presenter.boxes.size(), 1);
        QVERIFY(presenter.texts().first().startsWith(
            QStringLiteral("Hardware OK\r\nCPU Version:v03/10/05\r\n")));
        QVERIFY(!handler->StatusRequested);
        QVERIFY(handler->CommBuffer.isEmpty());
    }

    void replySplitOverTwoReadsIsShownWhenComplete() {
        QVERIFY(line->send("v03/10"));
        QTRY_COMPARE(handler->CommBuffer, QStringLiteral("v03/10"));
        QVERIFY(captions.isEmpty());
        QVERIFY(line->send("/05:OK.OK"));
        QTRY_COMPARE(captions, QStringList{"v03/10/05:OK"});
        QCOMPARE(handler->CommBuffer, QStringLiteral("OK"));
        QVERIFY(presenter.boxes.isEmpty()); // nobody asked for the status
    }

    void textArrivingWhileBusyIsReadAfterwards() {
        // While the handler lets events run after its first reply, more text arrives
        // and its event finds the handler busy. Nothing more arrives after that; the
        // waiting text must still be shown.
        int hookRuns = 0;
        qm::ScopedEventHook hook([&] {
            if (++hookRuns != 2) // the second run follows the first reply
                return;
            line->send("v10/10/04:OK.");
            QSignalSpy onComm(port.get(), &CommPort::OnComm);
            QTRY_VERIFY(onComm.size() > 0); // the nested event came and went
        });
        QVERIFY(line->send("OK."));
        QTRY_COMPARE_WITH_TIMEOUT(captions, (QStringList{"OK", "v10/10/04:OK"}), 10000);
        QVERIFY(!handler->CommBusy);
    }

private:
    std::unique_ptr<PseudoTerminal> line;
    ScriptedPresenter presenter;
    std::unique_ptr<CommPort> port;
    std::unique_ptr<ReplyHandler> handler;
    QStringList captions;
};

QTEST_GUILESS_MAIN(TestReplyHandlerLine)
#include "tst_replyhandler_line.moc"
