#pragma once

#include "HealthCheck.h"
#include "RequestHead.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// One answer of the status server, written whole and followed by the connection's
// close: one request per connection, so that nothing idles on an open connection.
struct HttpResponse {
    int status = 200;
    QByteArray contentType;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> extraHeaders;
    bool headOnly = false; // a HEAD request: the headers of a GET, no body

    // The status line, the headers and (unless headOnly) the body.
    QByteArray bytes() const;
};

namespace status {

// The paths served; everything else is 404. No file is ever read from disk.
inline constexpr char HealthPath[] = "/health";
inline constexpr char StatusJsonPath[] = "/status.json";
inline constexpr char MetricsPath[] = "/metrics";
inline constexpr char PagePath[] = "/";

// The answer to a complete request head: GET and HEAD of the four paths, rendered
// from the snapshot; 405 for any other method, 413 for a request with a body, 404
// for any other path.
HttpResponse respond(const RequestHead& head, const StatusSnapshot& snapshot,
                     const StatusMoment& moment, const QString& version);

// A plain-text answer with the status's reason, for the requests that are refused.
HttpResponse refusal(int status);

// "Not Found" and the like; "Error" for a status not used here.
QByteArray reasonPhrase(int status);

} // namespace status
