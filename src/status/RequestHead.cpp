/*
 * Parses an HTTP/1.x request head from the bytes received so far and sorts it into waiting,
 * complete, too large or malformed. read first finds the blank line that ends the head within the
 * byte cap, then walks the lines before it: the first must be a request line, each later one a
 * header field, and the first line that fails makes the whole head malformed. Only method, target,
 * version and whether a body is announced are kept.
 */
#include "RequestHead.h"

#include <QList>

namespace {

bool isTokenChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
}

bool isToken(QByteArrayView text) {
    if (text.isEmpty())
        return false;
    for (const char c : text)
        if (!isTokenChar(c))
            return false;
    return true;
}

// Visible ASCII only: no blanks, no control characters, no bytes above 127.
bool isVisible(QByteArrayView text) {
    for (const char c : text)
        if (c <= 0x20 || c >= 0x7f)
            return false;
    return true;
}

bool isFieldValue(QByteArrayView text) {
    for (const char c : text)
        if ((c < 0x20 && c != '\t') || c == 0x7f)
            return false;
    return true;
}

RequestHead malformed() {
    RequestHead head;
    head.reading = RequestHead::Reading::Malformed;
    return head;
}

QByteArrayView withoutCr(QByteArrayView line) {
    return line.endsWith('\r') ? line.chopped(1) : line;
}

// Where the blank line that ends the head ends, or -1.
qsizetype headEnd(QByteArrayView received) {
    qsizetype lineStart = 0;
    for (qsizetype at = 0; at < received.size(); ++at) {
        if (received[at] != '\n')
            continue;
        // A line empty once its CR is dropped ends the head, but not as the first line; e.g. "GET
        // / HTTP/1.1\r\n\r\n" finds the CR-only line starting at 16 and returns 18, just past its
        // LF.
        if (withoutCr(received.sliced(lineStart, at - lineStart)).isEmpty() && lineStart > 0)
            return at + 1;
        lineStart = at + 1;
    }
    return -1;
}

bool readRequestLine(QByteArrayView line, RequestHead& head) {
    const QList<QByteArray> parts = line.toByteArray().split(' ');
    // Split on single spaces, so a doubled space yields an empty part and a fourth piece; a target
    // not starting with '/', such as "*" or a full URL, is refused too.
    if (parts.size() != 3 || !isToken(parts[0]) || !isVisible(parts[1]) ||
        !parts[1].startsWith('/'))
        return false;
    if (parts[2] != "HTTP/1.1" && parts[2] != "HTTP/1.0")
        return false;
    head.method = parts[0];
    head.target = parts[1];
    head.version = parts[2];
    return true;
}

bool readField(QByteArrayView line, RequestHead& head) {
    const qsizetype colon = line.indexOf(':');
    // A colon at 0 is an empty name; a space before the colon fails the token test.
    if (colon <= 0 || !isToken(line.first(colon)))
        return false;
    const QByteArray name = line.first(colon).toByteArray().toLower();
    const QByteArray value = line.sliced(colon + 1).toByteArray().trimmed();
    if (!isFieldValue(value))
        return false;
    // Any Transfer-Encoding, and a Content-Length above 0, marks a body, which the router refuses
    // with 413; a Content-Length of 0 is accepted.
    if (name == "transfer-encoding")
        head.hasBody = true;
    if (name == "content-length") {
        bool number = false;
        const qulonglong length = value.toULongLong(&number);
        if (!number)
            return false;
        if (length > 0)
            head.hasBody = true;
    }
    return true;
}

} // namespace

QByteArray RequestHead::path() const {
    const qsizetype query = target.indexOf('?');
    return query < 0 ? target : target.first(query);
}

RequestHead RequestHead::read(QByteArrayView received, qsizetype maxBytes) {
    // Blank lines before the request line are allowed, as HTTP/1.1 says.
    qsizetype start = 0;
    while (start < received.size() && (received[start] == '\r' || received[start] == '\n'))
        ++start;
    const QByteArrayView rest = received.sliced(start);
    const qsizetype end = headEnd(rest);
    if (end < 0 || start + end > maxBytes) {
        RequestHead head;
        // Past the cap without its end is too large; without its end and within the cap the
        // default Incomplete stands, so the caller waits for more.
        if (received.size() > maxBytes || (end >= 0 && start + end > maxBytes))
            head.reading = Reading::TooLarge;
        return head;
    }
    RequestHead head;
    bool first = true;
    qsizetype lineStart = 0;
    for (;;) {
        const qsizetype lineEnd = rest.indexOf('\n', lineStart);
        const QByteArrayView line = withoutCr(rest.sliced(lineStart, lineEnd - lineStart));
        if (line.isEmpty())
            break; // the blank line: headEnd() found it, so the loop ends here
        if (first ? !readRequestLine(line, head) : !readField(line, head))
            return malformed();
        first = false;
        lineStart = lineEnd + 1;
    }
    head.reading = Reading::Complete;
    return head;
}
