/*
 * Maps a parsed request head to an HTTP answer and writes that answer out as bytes. respond checks
 * the method, then the body, then the exact path, and picks one of the four renderers; refusal
 * builds the short plain-text answers for the error statuses; HttpResponse::bytes adds the fixed
 * headers every answer carries.
 */
#include "StatusRouter.h"

#include "MetricsText.h"
#include "StatusJson.h"
#include "StatusPage.h"

namespace status {

QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 413:
        return "Payload Too Large";
    case 431:
        return "Request Header Fields Too Large";
    case 503:
        return "Service Unavailable";
    default:
        return "Error";
    }
}

HttpResponse refusal(int status) {
    HttpResponse response;
    response.status = status;
    response.contentType = "text/plain; charset=utf-8";
    // For example 404 gives "404 Not Found" and a line feed.
    response.body = QByteArray::number(status) + ' ' + reasonPhrase(status) + '\n';
    // A 405 lists the two methods respond accepts.
    if (status == 405)
        response.extraHeaders.append(qMakePair(QByteArray("Allow"), QByteArray("GET, HEAD")));
    return response;
}

HttpResponse respond(const RequestHead& head, const StatusSnapshot& snapshot,
                     const StatusMoment& moment, const QString& version) {
    const bool isHead = head.method == "HEAD";
    // The method is checked before the body, so a POST with a body gets 405, not 413.
    if (head.method != "GET" && !isHead)
        return refusal(405);
    if (head.hasBody)
        return refusal(413);
    HttpResponse response;
    const QByteArray path = head.path();
    // Paths compare exactly once the query is dropped: "/health?x" is health, "/health/" is 404.
    if (path == HealthPath) {
        response.body = healthJson(snapshot, moment);
        response.contentType = "application/json";
        // Answers 503 with the same JSON body when any reason is given; otherwise the default 200
        // stands.
        if (!unhealthyReasons(snapshot, moment).isEmpty())
            response.status = 503;
    } else if (path == StatusJsonPath) {
        response.body = statusJson(snapshot, moment, version);
        response.contentType = "application/json";
    } else if (path == MetricsPath) {
        response.body = metricsText(snapshot, moment, version);
        response.contentType = MetricsContentType;
    } else if (path == PagePath) {
        response.body = statusPage(snapshot, moment, version);
        response.contentType = "text/html; charset=utf-8";
    } else {
        response = refusal(404);
    }
    // A HEAD answer is rendered in full so its Content-Length equals the GET's; bytes() then
    // leaves the body out.
    response.headOnly = isHead;
    return response;
}

} // namespace status

QByteArray HttpResponse::bytes() const {
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + status::reasonPhrase(status) +
                     "\r\nContent-Type: " + contentType +
                     "\r\nContent-Length: " + QByteArray::number(body.size()) +
                     "\r\nCache-Control: no-store"
                     "\r\nX-Content-Type-Options: nosniff"
                     // The page loads nothing from elsewhere; a browser is told so.
                     "\r\nContent-Security-Policy: default-src 'none'; style-src 'unsafe-inline'"
                     "\r\nConnection: close\r\n";
    for (const auto& [name, value] : extraHeaders)
        out += name + ": " + value + "\r\n";
    out += "\r\n";
    if (!headOnly)
        out += body;
    return out;
}
