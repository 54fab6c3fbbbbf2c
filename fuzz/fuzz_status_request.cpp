// Fuzz target: the status server's reading of a request and its answer, on any
// bytes a client of the plant network may send.
#include "FuzzCheck.h"

#include "status/RequestHead.h"
#include "status/StatusRouter.h"

#include <cstddef>
#include <cstdint>

namespace {

// Largest head RequestHead::read accepts; only input longer than this may be reported TooLarge.
constexpr qsizetype Cap = 512;

const StatusSnapshot& snapshot() {
    // Built once, on the first call, and shared by every run; its texts hold markup, a quote, a
    // backslash and a line break, so answers must carry such characters.
    static const StatusSnapshot value = [] {
        StatusSnapshot s;
        s.health.portOpen = true;
        s.nextBuzzer = {QStringLiteral("07:30"), QStringLiteral("#####"), 1, QStringLiteral("<b>")};
        s.recentHistory.append({QDateTime(QDate(2026, 12, 14), QTime(7, 0)), "buzzer", 1, "#####",
                                "a", "sent", "\"\\\n"});
        return s;
    }();
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const RequestHead head = RequestHead::read(bytes, Cap);
    using Reading = RequestHead::Reading;
    FUZZ_CHECK(head.reading != Reading::TooLarge || bytes.size() > Cap);

    // What more bytes bring never changes a head already read, nor undoes a refusal.
    const RequestHead longer = RequestHead::read(bytes + "\r\n\r\nGET / HTTP/1.1\r\n\r\n", Cap);
    // Appending a complete second request leaves a Complete or Malformed verdict and its target
    // unchanged, and keeps TooLarge as TooLarge.
    if (head.reading == Reading::Complete || head.reading == Reading::Malformed)
        FUZZ_CHECK(longer.reading == head.reading && longer.target == head.target);
    if (head.reading == Reading::TooLarge)
        FUZZ_CHECK(longer.reading == Reading::TooLarge);

    // Only complete heads reach the router.
    if (head.reading != Reading::Complete)
        return 0;
    FUZZ_CHECK(head.target.startsWith('/'));
    const HttpResponse response = status::respond(head, snapshot(), StatusMoment::current(), "1");
    const QByteArray answer = response.bytes();
    FUZZ_CHECK(answer.startsWith("HTTP/1.1 "));
    const bool readOnly = head.method == "GET" || head.method == "HEAD";
    // Any method but GET or HEAD is answered with 405.
    FUZZ_CHECK(readOnly || response.status == 405);
    if (readOnly && !head.hasBody)
        FUZZ_CHECK(response.status == 200 || response.status == 503 || response.status == 404);
    // The Content-Length header in the bytes always matches the body's size.
    FUZZ_CHECK(answer.contains("\r\nContent-Length: " + QByteArray::number(response.body.size()) +
                               "\r\n"));
    return 0;
}
