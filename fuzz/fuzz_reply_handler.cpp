// Fuzz target: the reply handler fed a byte stream as the serial line delivers it.
// The first byte sets the chunk size and whether a status request is pending; the
// rest arrives in chunks, one per communications event, and every letting-events-
// run point tries a nested event, as a reply arriving mid-handler would.
// What was shown is checked against the stream itself: one caption per ".", each
// the reply's text without form feeds and carriage returns, and the report shown
// once when a version reply answers a status request.
#include "AnsweringPresenter.h"
#include "FuzzCheck.h"

#include "common/EventPump.h"
#include "common/ReplyBox.h"
#include "hardware/ReplyHandler.h"
#include "hardware/ReplySource.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <cstddef>
#include <cstdint>

namespace {

class FedBytes final : public ReplySource {
public:
    QStringList chunks;
    int InBufferCount() override { return chunks.isEmpty() ? 0 : int(chunks.first().size()); }
    QString Input() override { return chunks.isEmpty() ? QString() : chunks.takeFirst(); }
};

QString withoutChar(QString text, QChar c) {
    return text.remove(c);
}

// The replies in the stream as sent, each the text before its "."; the text after
// the last "." is no reply yet.
QStringList repliesIn(const QString& stream) {
    QStringList replies = stream.split(QLatin1Char('.'));
    replies.removeLast();
    return replies;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    QLoggingCategory::setFilterRules(QStringLiteral("quellmark.*=false"));
    // Lives for the whole run and is never destroyed: libFuzzer ends the process with
    // exit(), after Qt's own globals are gone.
    new QCoreApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const int chunkSize = (data[0] & 0x3f) + 1;
    const bool statusRequested = data[0] & 0x40;
    const bool nestedEvents = data[0] & 0x80;

    FedBytes source;
    for (std::size_t at = 1; at < size; at += chunkSize)
        source.chunks.append(QString::fromLatin1(reinterpret_cast<const char*>(data + at),
                                                 qMin<qsizetype>(chunkSize, size - at)));
    const QStringList replies = repliesIn(source.chunks.join(QString()));

    AnsweringPresenter presenter;
    qm::ScopedPresenter presenterInstalled(presenter);
    ReplyHandler handler(source);
    handler.StatusRequested = statusRequested;
    // The boxes it asks for, shown as the window shows them and answered at once.
    QObject::connect(&handler, &ReplyHandler::boxRequested,
                     [&handler](const QString& text, bool warning) {
                         qm::showReplyBox(text, warning);
                         handler.boxClosed();
                     });
    QStringList captions;
    QObject::connect(&handler, &ReplyHandler::displayCaption, [&](const QString& caption) {
        FUZZ_CHECK(!caption.contains(QLatin1Char('.')));
        captions.append(caption);
    });
    qm::ScopedEventHook hook([&] {
        FUZZ_CHECK(handler.CommBusy);
        if (nestedEvents)
            handler.CommPort_OnComm(); // returns at once: the handler is busy
    });

    while (!source.chunks.isEmpty()) {
        const qsizetype pending = source.chunks.size();
        handler.CommPort_OnComm();
        FUZZ_CHECK(source.chunks.size() < pending || source.chunks.first().isEmpty());
        if (source.chunks.size() == pending)
            source.chunks.removeFirst(); // an empty chunk raises no event
        FUZZ_CHECK(!handler.CommBusy);
        FUZZ_CHECK(!handler.CommBuffer.contains(QLatin1Char('.')));
        FUZZ_CHECK(handler.CommBuffer.size() <= ReplyHandler::CommBufferLimit);
    }
    // Every reply shown once, in order. A reply longer than the buffer keeps its end.
    FUZZ_CHECK(captions.size() == replies.size());
    bool versionReplied = false;
    for (qsizetype i = 0; i < replies.size(); ++i) {
        const QString shown = withoutChar(withoutChar(replies[i], QChar(12)), QChar(13));
        if (replies[i].size() <= ReplyHandler::CommBufferLimit) {
            FUZZ_CHECK(captions[i] == shown);
            versionReplied =
                versionReplied || withoutChar(replies[i], QChar(12)).startsWith(QLatin1Char('v'));
        } else {
            FUZZ_CHECK(shown.endsWith(captions[i]));
        }
    }
    // One report at most per status request, only when one was pending, and always
    // when a version reply came.
    FUZZ_CHECK(presenter.boxes <= (statusRequested ? 1 : 0));
    if (statusRequested && versionReplied)
        FUZZ_CHECK(presenter.boxes == 1);
    return 0;
}
