/*
 * Tests the status pages built from a StatusSnapshot without any network. status::respond routes a
 * parsed RequestHead to /health, /, /status.json or /metrics and returns an HttpResponse, while
 * statusJson, metricsText and statusPage build the bodies directly. Each test starts from
 * fixtures::healthy() and changes only what its case needs, all read at fixtures::moment(), so
 * ages such as 90 s since the last letter and 0.3 s since the tick are fixed. The metrics text is
 * checked by piping it through the Prometheus Python client in a python3 child process, so those
 * two tests need that interpreter and package.
 */
#include "StatusFixtures.h"

#include "status/MetricsText.h"
#include "status/StatusJson.h"
#include "status/StatusPage.h"
#include "status/StatusRouter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>
#include <functional>

using Change = std::function<void(StatusSnapshot&)>;
// Each /health row passes a lambda that breaks the healthy fixture in one way; registering the
// function type makes it usable as a data column.
Q_DECLARE_METATYPE(Change)

namespace {

// Builds a complete head with a Host field through the real parser, with a cap of 8192, far above
// these targets, so the cap never decides a route test.
RequestHead get(const QByteArray& target, const QByteArray& method = "GET") {
    return RequestHead::read("" + method + ' ' + target + " HTTP/1.1\r\nHost: x\r\n\r\n", 8192);
}

// The metrics as Prometheus's own Python client reads them: one line per sample,
// "name{label=value,...} value", labels sorted; a text it cannot read fails.
QStringList parsedByPrometheus(const QByteArray& metrics, QString& error) {
    // The script asserts every family has help text and prints each sample with its labels sorted
    // by name and its value in %g form, so the comparison does not depend on label order in the
    // text.
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral(R"(
import sys
from prometheus_client.parser import text_string_to_metric_families
for family in text_string_to_metric_families(sys.stdin.read()):
    assert family.documentation, family.name
    for s in family.samples:
        labels = ",".join(f"{k}={v}" for k, v in sorted(s.labels.items()))
        print(f"{s.name}{{{labels}}} {s.value:g}")
)")});
    python.write(metrics);
    python.closeWriteChannel();
    // A text the parser rejects raises in Python and exits non-zero; that, or a 30 s timeout,
    // hands stderr back in `error`, and the empty list makes the caller's check fail.
    if (!python.waitForFinished(30000) || python.exitCode() != 0) {
        error = QString::fromUtf8(python.readAllStandardError());
        return {};
    }
    // One entry per printed sample; empty lines are dropped.
    return QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

class TestStatusPages : public QObject {
    Q_OBJECT
private slots:
    // /health: 200 only while nothing is wrong; every reason named, in a fixed order.
    void healthCheck_data() {
        QTest::addColumn<Change>("change");
        QTest::addColumn<QStringList>("reasons");
        // An unknown circuit and clock, as before the first check, are not failures.
        QTest::newRow("healthy") << Change([](StatusSnapshot&) {}) << QStringList{};
        QTest::newRow("circuit and clock not checked yet") << Change([](StatusSnapshot& s) {
            s.health.circuit = CircuitAnswer::Unknown;
            s.health.clock = ClockSync::Unknown;
        }) << QStringList{};
        QTest::newRow("no port") << Change([](StatusSnapshot& s) { s.health.portOpen = false; })
                                 << QStringList{"port_closed"};
        // Behind a lost device the circuit's old answer says nothing.
        QTest::newRow("device lost, circuit was silent") << Change([](StatusSnapshot& s) {
            s.health.deviceLost = true;
            s.health.circuit = CircuitAnswer::NotAnswering;
        }) << QStringList{"port_closed"};
        QTest::newRow("circuit not answering")
            << Change([](StatusSnapshot& s) { s.health.circuit = CircuitAnswer::NotAnswering; })
            << QStringList{"circuit_not_answering"};
        QTest::newRow("clock unsynchronised")
            << Change([](StatusSnapshot& s) { s.health.clock = ClockSync::NotSynchronised; })
            << QStringList{"clock_unsynchronised"};
        // The stall limit lies between these two rows: 2000 ms since the tick is alive, 2100 ms is
        // stalled, both measured from the steady time of fixtures::moment().
        QTest::newRow("tick 2 s ago is alive") << Change([](StatusSnapshot& s) {
            s.tickSteady = fixtures::moment().steady - std::chrono::milliseconds(2000);
        }) << QStringList{};
        QTest::newRow("tick 2.1 s ago") << Change([](StatusSnapshot& s) {
            s.tickSteady = fixtures::moment().steady - std::chrono::milliseconds(2100);
        }) << QStringList{"engine_stalled"};
        // A snapshot with no tick at all counts as stalled.
        QTest::newRow("never ticked") << Change([](StatusSnapshot& s) { s.tickSteady.reset(); })
                                      << QStringList{"engine_stalled"};
        QTest::newRow("file problem")
            << Change([](StatusSnapshot& s) { s.health.scheduleFileProblems = {"ALARM.DAT"}; })
            << QStringList{"schedule_file_problem"};
        // The reasons come out in this fixed order regardless of the order the faults were set in;
        // the circuit still answers here, so circuit_not_answering is absent.
        QTest::newRow("everything at once")
            << Change([](StatusSnapshot& s) {
                   s.health.portOpen = false;
                   s.health.clock = ClockSync::NotSynchronised;
                   s.tickSteady.reset();
                   s.health.scheduleFileProblems = {"HOLIDAY.DAT"};
               })
            << QStringList{"port_closed", "clock_unsynchronised", "engine_stalled",
                           "schedule_file_problem"};
    }
    void healthCheck() {
        QFETCH(Change, change);
        QFETCH(QStringList, reasons);
        StatusSnapshot snapshot = fixtures::healthy();
        change(snapshot);
        const HttpResponse response =
            status::respond(get("/health"), snapshot, fixtures::moment(), "1.0.24");
        // 200 with "ok" exactly when no reason is expected, 503 with "failing" otherwise; the
        // reasons array is compared in order.
        QCOMPARE(response.status, reasons.isEmpty() ? 200 : 503);
        QCOMPARE(response.contentType, QByteArray("application/json"));
        const QJsonObject body = QJsonDocument::fromJson(response.body).object();
        QCOMPARE(body["status"].toString(), reasons.isEmpty() ? "ok" : "failing");
        QCOMPARE(body["reasons"].toVariant().toStringList(), reasons);
    }

    // Methods and paths: only GET and HEAD of the four paths; a query is ignored;
    // nothing of the disk is reachable.
    void routes_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        // The query of /status.json?x=1 is dropped before matching, but the path itself is matched
        // byte for byte: %2e is not decoded, a trailing slash is not trimmed and case is not
        // folded, so each of those rows gets 404.
        QTest::newRow("page") << QByteArray("GET") << QByteArray("/") << 200
                              << QByteArray("text/html; charset=utf-8");
        QTest::newRow("json with a query") << QByteArray("GET") << QByteArray("/status.json?x=1")
                                           << 200 << QByteArray("application/json");
        QTest::newRow("metrics") << QByteArray("GET") << QByteArray("/metrics") << 200
                                 << QByteArray("text/plain; version=0.0.4; charset=utf-8");
        // A method other than GET or HEAD gets 405 on any path, with a plain-text body.
        QTest::newRow("POST") << QByteArray("POST") << QByteArray("/health") << 405
                              << QByteArray("text/plain; charset=utf-8");
        QTest::newRow("DELETE") << QByteArray("DELETE") << QByteArray("/") << 405
                                << QByteArray("text/plain; charset=utf-8");
        QTest::newRow("dot dot") << QByteArray("GET") << QByteArray("/../../etc/passwd") << 404
                                 << QByteArray("text/plain; charset=utf-8");
        QTest::newRow("encoded dot dot") << QByteArray("GET") << QByteArray("/%2e%2e/health") << 404
                                         << QByteArray("text/plain; charset=utf-8");
        QTest::newRow("trailing slash") << QByteArray("GET") << QByteArray("/health/") << 404
                                        << QByteArray("text/plain; charset=utf-8");
        QTest::newRow("case") << QByteArray("GET") << QByteArray("/METRICS") << 404
                              << QByteArray("text/plain; charset=utf-8");
    }
    void routes() {
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, target);
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        const HttpResponse response =
            status::respond(get(target, method), fixtures::healthy(), fixtures::moment(), "1.0.24");
        QCOMPARE(response.status, status);
        QCOMPARE(response.contentType, contentType);
        const QByteArray bytes = response.bytes();
        // Every serialized answer starts with its status line and carries Connection: close; the
        // Allow field appears exactly on 405 answers.
        QVERIFY(bytes.startsWith("HTTP/1.1 " + QByteArray::number(status) + ' '));
        QVERIFY(bytes.contains("\r\nConnection: close\r\n"));
        QCOMPARE(bytes.contains("\r\nAllow: GET, HEAD\r\n"), status == 405);
    }

    // HEAD: the headers of the GET, Content-Length included, and no body.
    void headHasNoBody() {
        const auto snapshot = fixtures::healthy();
        const QByteArray got =
            status::respond(get("/metrics"), snapshot, fixtures::moment(), "1").bytes();
        const QByteArray head =
            status::respond(get("/metrics", "HEAD"), snapshot, fixtures::moment(), "1").bytes();
        // A HEAD answer equals the GET answer cut just after the blank line ending the headers,
        // indexOf plus the 4 bytes of CRLF CRLF.
        QCOMPARE(head, got.first(got.indexOf("\r\n\r\n") + 4));
        // Its Content-Length is the GET body size, the GET bytes minus the head bytes.
        QVERIFY(head.contains("Content-Length: " + QByteArray::number(got.size() - head.size()) +
                              "\r\n"));
    }

    void requestWithBodyIsRefused() {
        const RequestHead head =
            RequestHead::read("GET /health HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello", 8192);
        QCOMPARE(status::respond(head, fixtures::healthy(), fixtures::moment(), "1").status, 413);
    }

    // status.json: every fact a monitoring script looks up, by name.
    void statusJsonFacts() {
        StatusSnapshot snapshot = fixtures::healthy();
        // The first entry has an empty run-as field and is reported as kind holiday; the second
        // names Sat and is reported as runs_as with run_as "Sat".
        snapshot.today = {{"buzzer", "", "Christmas"}, {"aux", "Sat", "Inventory"}};
        // Three history lines at 3, 2 and 1 minutes before Now, for rows 1 to 3 in that order.
        for (int line = 1; line <= 3; ++line)
            snapshot.recentHistory.append({fixtures::Now.addSecs(-60 * (4 - line)), "buzzer", line,
                                           "#####", "a", "sent", ""});
        const QJsonObject json =
            QJsonDocument::fromJson(status::statusJson(snapshot, fixtures::moment(), "1.0.24"))
                .object();
        QCOMPARE(json["version"].toString(), "1.0.24");
        QVERIFY(json["clock"]["now"].toString().startsWith("2026-12-14T07:29:55.000"));
        QCOMPARE(json["clock"]["synchronised"].toString(), "synchronised");
        QCOMPARE(json["health"]["status"].toString(), "ok");
        QCOMPARE(json["port"]["device"].toString(), "/dev/ttyUSB0");
        QCOMPARE(json["circuit"]["state"].toString(), "answering");
        QCOMPARE(json["circuit"]["firmware"].toString(), "v03/10/05:OK");
        const QJsonObject buzzer = json["next"]["buzzer"].toObject();
        QCOMPARE(buzzer["time"].toString(), "07:30");
        QCOMPARE(buzzer["action"].toString(), "#####");
        QCOMPARE(buzzer["row"].toInt(), 3);
        QCOMPARE(buzzer["description"].toString(), "Shift change <early>");
        QCOMPARE(json["next"]["aux"]["action"].toString(), "ON");
        const QJsonArray today = json["today"].toArray();
        QCOMPARE(today.size(), 2);
        QCOMPARE(today[0]["kind"].toString(), "holiday");
        QCOMPARE(today[1]["kind"].toString(), "runs_as");
        QCOMPARE(today[1]["run_as"].toString(), "Sat");
        const QJsonArray history = json["history"].toArray();
        QCOMPARE(history.size(), 3);
        QCOMPARE(history[2]["row"].toInt(), 3); // oldest first, as the history file
        QCOMPARE(json["last_letter"]["letters"].toString(), "a");

        // A program with no port, no items and nothing sent yet: nulls, not errors.
        StatusSnapshot bare;
        const QJsonObject empty =
            QJsonDocument::fromJson(status::statusJson(bare, fixtures::moment(), "1")).object();
        QVERIFY(empty["next"]["buzzer"].isNull());
        QVERIFY(empty["circuit"]["firmware"].isNull());
        QVERIFY(empty["last_letter"].isNull());
        // With no port open the circuit state reads no_port, not unknown.
        QCOMPARE(empty["circuit"]["state"].toString(), "no_port");
    }

    // The metrics read by Prometheus's own parser: names, labels (with the
    // characters that must be escaped) and values as meant.
    void metricsReadByPrometheusParser() {
        StatusSnapshot snapshot = fixtures::healthy();
        // letters is keyed by table and outcome; outcomes with a space check that label values are
        // quoted.
        snapshot.letters[{"buzzer", "sent"}] = 12;
        snapshot.letters[{"aux", "no port"}] = 2;
        snapshot.letters[{"manual", "not sent"}] = 1;
        snapshot.lateness["buzzer"] = 0.25;
        snapshot.health.clock = ClockSync::NotSynchronised;
        snapshot.health.scheduleFileProblems = {"ALARM.DAT", "HOLIDAY.DAT"};
        // The version holds a space, a double quote and a backslash, which the text must escape
        // for the parser to give back the raw string expected below.
        const QByteArray text = status::metricsText(snapshot, fixtures::moment(), "1.0 \"q\\");
        QString error;
        const QStringList samples = parsedByPrometheus(text, error);
        QVERIFY2(!samples.isEmpty(), qPrintable("not read by the parser: " + error));
        // Expected samples in the order the text emits them. Values follow the fixture: 90 s since
        // the last letter, 0.3 s since the tick, circuit_up 1 because the circuit answers, healthy
        // 0 because the clock is unsynchronised, and 2 file problems.
        const QStringList expected{
            "quellmark_info{version=1.0 \"q\\} 1",
            "quellmark_healthy{} 0",
            "quellmark_letters_total{outcome=no port,table=aux} 2",
            "quellmark_letters_total{outcome=sent,table=buzzer} 12",
            "quellmark_letters_total{outcome=not sent,table=manual} 1",
            "quellmark_last_letter_age_seconds{} 90",
            "quellmark_dispatch_lateness_seconds{table=buzzer} 0.25",
            "quellmark_circuit_up{} 1",
            "quellmark_clock_synchronised{} 0",
            "quellmark_schedule_file_problems{} 2",
            "quellmark_engine_tick_age_seconds{} 0.3",
            "quellmark_process_start_time_seconds{} " +
                QString::number(double(snapshot.startTime.toSecsSinceEpoch()), 'g', 6),
        };
        QCOMPARE(samples.join(u'\n'), expected.join(u'\n'));
        // Each raw line is empty, a "# " comment, or a sample of the quellmark_ names.
        for (const QByteArray& line : text.split('\n'))
            QVERIFY2(line.isEmpty() || line.startsWith("# ") || line.startsWith("quellmark_"),
                     line.constData());
    }

    // Before anything is known: no sample that would lie, and still a valid text.
    void metricsOfAFreshProgram() {
        StatusSnapshot bare;
        QString error;
        const QStringList samples =
            parsedByPrometheus(status::metricsText(bare, fixtures::moment(), "1"), error);
        QVERIFY2(!samples.isEmpty(), qPrintable(error));
        // With no port the circuit is reported down.
        QVERIFY(samples.contains("quellmark_circuit_up{} 0"));
        // Ages, lateness and letter counts have no value yet, so their samples are left out rather
        // than written as zero.
        for (const char* absent :
             {"last_letter_age", "engine_tick_age", "lateness", "letters_total"})
            QVERIFY2(!samples.join(u' ').contains(QLatin1String(absent)), absent);
    }

    // The page: the facts, escaped, its own reload, nothing from elsewhere.
    void pageIsSelfContained() {
        StatusSnapshot snapshot = fixtures::healthy();
        snapshot.health.circuit = CircuitAnswer::NotAnswering;
        // Markup in the action and the last field of a history line, to show it reaches the page
        // escaped.
        snapshot.recentHistory.append(
            {fixtures::Now, "buzzer", 3, "<b>", "a", "sent", "<script>alert(1)</script>"});
        const QString page =
            QString::fromUtf8(status::statusPage(snapshot, fixtures::moment(), "1.0.24"));
        // The page reloads itself every 10 s through a meta tag, with no script.
        QVERIFY(page.contains("<meta http-equiv=refresh content='10'>"));
        QVERIFY(page.contains("name=viewport"));
        QVERIFY(page.contains("Not healthy: circuit_not_answering"));
        // The bold time is markup the page itself writes, while the description's angle brackets
        // from the snapshot are escaped.
        QVERIFY(page.contains("<b>07:30</b> #####"));
        QVERIFY(page.contains("Shift change &lt;early&gt;"));
        QVERIFY(page.contains("&lt;script&gt;alert(1)&lt;/script&gt;"));
        // No script element at all, escaped text included.
        QVERIFY(!page.contains("<script"));
        // No reference that would make the page load anything from elsewhere.
        for (const char* outside : {"http://", "https://", "@import", "url(", "<link", "<img"})
            QVERIFY2(!page.contains(QLatin1String(outside)), outside);
    }
};

QTEST_GUILESS_MAIN(TestStatusPages)
#include "tst_status_pages.moc"
