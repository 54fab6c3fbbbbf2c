#pragma once

#include <QByteArray>
#include <QByteArrayView>

// The head of an HTTP request (request line and header fields), read from the bytes
// a connection received so far. The status server reads nothing else: it takes no
// request body, so the head is the whole request.
struct RequestHead {
    enum class Reading {
        Incomplete, // no blank line yet: wait for more, within the size cap
        Complete,   // method, target and version read
        TooLarge,   // no end of the head within the cap (431)
        Malformed,  // not a request line and header fields (400)
    };

    Reading reading = Reading::Incomplete;
    QByteArray method;    // "GET"
    QByteArray target;    // "/status.json?x=1"
    QByteArray version;   // "HTTP/1.1"
    bool hasBody = false; // a Content-Length above 0, or a Transfer-Encoding

    // The target's path, without a query.
    QByteArray path() const;

    // Reads `received` up to the blank line that ends the head, which must come
    // within `maxBytes`. Lines end in CRLF or LF alone.
    static RequestHead read(QByteArrayView received, qsizetype maxBytes);
};
