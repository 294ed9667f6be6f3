/*
 * Runs typed site addresses through SiteAddress::WithScheme and compares the exact text that comes
 * back. Qt Test calls the test slot once for each data row, and the slot fetches the input and the
 * expected result by column name.
 */
#include "client/login/SiteAddress.h"

#include <QtTest>

class SiteAddressTest : public QObject {
    Q_OBJECT

private slots:
    void HttpAndHttpsInAnyCaseStayAndAnythingElseGetsHttp_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("url");
        QTest::newRow("bare host") << "meet.example"
                                   << "http://meet.example";
        QTest::newRow("http") << "http://meet.example"
                              << "http://meet.example";
        QTest::newRow("HTTP") << "HTTP://meet.example"
                              << "HTTP://meet.example";
        QTest::newRow("Http") << "Http://meet.example"
                              << "Http://meet.example";
        QTest::newRow("https") << "https://meet.example"
                               << "https://meet.example";
        QTest::newRow("HTTPS") << "HTTPS://meet.example/a"
                               << "HTTPS://meet.example/a";
        QTest::newRow("host and port") << "127.0.0.1:8080"
                                       << "http://127.0.0.1:8080";
        QTest::newRow("scheme without slashes") << "http:meet"
                                                << "http://http:meet";
        QTest::newRow("other scheme") << "ftp://meet"
                                      << "http://ftp://meet";
        // Empty input is not refused: the result is the bare prefix, so a caller has to test the
        // typed text, not the result, for emptiness.
        QTest::newRow("empty") << ""
                               << "http://";
    }
    void HttpAndHttpsInAnyCaseStayAndAnythingElseGetsHttp() {
        QFETCH(QString, typed);
        QFETCH(QString, url);
        QCOMPARE(SiteAddress::WithScheme(typed), url);
    }
};

QTEST_GUILESS_MAIN(SiteAddressTest)
#include "SiteAddress_test.moc"
