/*
 * Checks RequestHead::read against a fixed head cap of 120 bytes, driven by a data table whose
 * rows give the received bytes and the expected reading, path and body flag. The reading slot
 * reads each row once and compares all three results, so a row that is not Complete also pins
 * path() to an empty array and hasBody to false. The rows cover complete heads with CRLF or bare
 * LF line ends, heads still arriving, heads over the cap whether ended or not, and malformed
 * request lines and fields. A separate slot covers a NUL byte inside a field value.
 */
#include "status/RequestHead.h"

#include <QtTest>

using Reading = RequestHead::Reading;
// Lets QTest::addColumn and QFETCH carry Reading as a column type; the data table does not compile
// without this registration.
Q_DECLARE_METATYPE(RequestHead::Reading)

namespace {
constexpr qsizetype Cap = 120; // the head's bytes at most, in these cases
}

class TestRequestHead : public QObject {
    Q_OBJECT
private slots:
    void reading_data() {
        QTest::addColumn<QByteArray>("received");
        QTest::addColumn<Reading>("reading");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<bool>("hasBody");
        // The expected path for every row that is not Complete: an empty array, since path() is
        // compared with it.
        const QByteArray none;
        QTest::newRow("curl") << QByteArray("GET /health HTTP/1.1\r\nHost: 127.0.0.1:8787\r\n"
                                            "User-Agent: curl/7.88.1\r\nAccept: */*\r\n\r\n")
                              << Reading::Complete << QByteArray("/health") << false;
        QTest::newRow("HTTP/1.0, no fields") << QByteArray("HEAD / HTTP/1.0\r\n\r\n")
                                             << Reading::Complete << QByteArray("/") << false;
        // Empty lines before the request line are skipped, and the query after '?' is not part of
        // path().
        QTest::newRow("LF alone, blank lines first")
            << QByteArray("\r\n\nGET /metrics?a=b HTTP/1.1\nHost: x\n\n") << Reading::Complete
            << QByteArray("/metrics") << false;
        // A Content-Length above zero sets hasBody even though no body bytes follow the head; the
        // lowercase row below shows the field name is matched regardless of case.
        QTest::newRow("body by length")
            << QByteArray("POST / HTTP/1.1\r\nContent-Length: 3\r\n\r\n") << Reading::Complete
            << QByteArray("/") << true;
        QTest::newRow("zero length") << QByteArray("GET / HTTP/1.1\r\ncontent-length: 0\r\n\r\n")
                                     << Reading::Complete << QByteArray("/") << false;
        QTest::newRow("chunked") << QByteArray(
                                        "GET / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n")
                                 << Reading::Complete << QByteArray("/") << true;
        QTest::newRow("half a request line")
            << QByteArray("GET /hea") << Reading::Incomplete << none << false;
        QTest::newRow("fields not ended")
            << QByteArray("GET / HTTP/1.1\r\nHost: x\r\n") << Reading::Incomplete << none << false;
        QTest::newRow("nothing") << QByteArray() << Reading::Incomplete << none << false;
        // The cap holds before the head ends: 19 bytes of request line and "X: " plus 120 'a's
        // make 139 bytes, over 120, with no blank line yet.
        QTest::newRow("head over the cap")
            << QByteArray("GET / HTTP/1.1\r\nX: " + QByteArray(Cap, 'a')) << Reading::TooLarge
            << none << false;
        // Here the head does end, but at 19 + 100 + 4 = 123 bytes it is still over 120, and
        // TooLarge wins over Complete.
        QTest::newRow("complete, but over the cap")
            << QByteArray("GET / HTTP/1.1\r\nX: " + QByteArray(Cap - 20, 'a') + "\r\n\r\n")
            << Reading::TooLarge << none << false;
        // 121 bare LFs: blank lines skipped before the request line still count toward the cap.
        QTest::newRow("blank lines alone over the cap")
            << QByteArray(Cap + 1, '\n') << Reading::TooLarge << none << false;
        // Each string breaks one rule: no target, no version, HTTP/2, a target without a leading
        // slash, a double space, a bad byte in the method, a control or non-ASCII byte in the
        // target, a field without a colon, a folded line, an empty field name, a non-numeric
        // Content-Length.
        for (const char* bad :
             {"GET\r\n\r\n", "GET /\r\n\r\n", "GET / HTTP/2\r\n\r\n", "GET health HTTP/1.1\r\n\r\n",
              "GET  / HTTP/1.1\r\n\r\n", "G(T / HTTP/1.1\r\n\r\n", "GET /a\x01 HTTP/1.1\r\n\r\n",
              "GET /\xc3\xa9 HTTP/1.1\r\n\r\n", "GET / HTTP/1.1\r\nno colon\r\n\r\n",
              "GET / HTTP/1.1\r\n folded: x\r\n\r\n", "GET / HTTP/1.1\r\n: empty name\r\n\r\n",
              "GET / HTTP/1.1\r\nContent-Length: ten\r\n\r\n"})
            QTest::newRow(QByteArray(bad).toPercentEncoding().constData())
                << QByteArray(bad) << Reading::Malformed << none << false;
    }
    void reading() {
        QFETCH(QByteArray, received);
        QFETCH(Reading, reading);
        QFETCH(QByteArray, path);
        QFETCH(bool, hasBody);
        // One read per row, with the same cap of 120 that the over-cap rows were sized against.
        const RequestHead head = RequestHead::read(received, Cap);
        QCOMPARE(head.reading, reading);
        QCOMPARE(head.path(), path);
        QCOMPARE(head.hasBody, hasBody);
    }

    // A NUL inside a field value: bytes a C string would cut short.
    void nulInsideAField() {
        // The explicit length of 26 keeps the bytes after the NUL; the const char* constructor
        // alone would stop at it.
        const QByteArray received("GET / HTTP/1.1\r\nX: a\0b\r\n\r\n", 26);
        QCOMPARE(RequestHead::read(received, Cap).reading, Reading::Malformed);
    }
};

QTEST_GUILESS_MAIN(TestRequestHead)
#include "tst_request_head.moc"
