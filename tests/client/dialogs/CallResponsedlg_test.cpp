#include "client/dialogs/CallResponsedlg.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

#include "client/fakesdk/FakeConfClient.h"
#include "client/fakesdk/FakeSdk.h"

// The dialog's tick is a fixed second; the countdowns here are short so that real time is
// cheap, and every wait has a deadline of several ticks.
class CallResponsedlgTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void CountsDownEachSecondAndClosesAtZeroWithoutAnswering();
    void AnsweringSendsTheCallerTheSecondsLeftAndCloses();
    void NoSecondsClosesAtTheNextTick_data();
    void NoSecondsClosesAtTheNextTick();
    void AStopClosesItWithoutAnswer();

private:
    FakeConfClient m_client;
};

void CallResponsedlgTest::init() {
    FakeSdk::ClearCalls();
    FakeSdk::SetConfClient(&m_client);
}

void CallResponsedlgTest::cleanup() { FakeSdk::SetConfClient(nullptr); }

void CallResponsedlgTest::CountsDownEachSecondAndClosesAtZeroWithoutAnswering() {
    CallResponsedlg dialog;
    QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
    dialog.hide();  // as the main window does right after making it
    dialog.call_Response(true, 2, 7);
    QCOMPARE(dialog.form().time_label->text(), QString("2"));
    QElapsedTimer clock;
    clock.start();
    dialog.show();
    QTRY_COMPARE_WITH_TIMEOUT(dialog.form().time_label->text(), QString("1"), 5000);
    // The timer never stopped, so the first tick comes within a second of the call.
    QVERIFY2(clock.elapsed() < 2500, qPrintable(QString::number(clock.elapsed())));
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), 5000);
    QCOMPARE(dialog.form().time_label->text(), QString("0"));
    QVERIFY(FakeSdk::CallsNamed("CallRespose").empty());
}

void CallResponsedlgTest::AnsweringSendsTheCallerTheSecondsLeftAndCloses() {
    CallResponsedlg dialog;
    dialog.call_Response(true, 12, 0x80000003UL);
    QVERIFY(dialog.isVisible());
    QTest::mouseClick(dialog.form().Enter_Button, Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(FakeSdk::CallsNamed("CallRespose"),
             std::vector<std::string>{"CallRespose(true,12,2147483651)"});
    // Without a conference client the dialog still closes.
    FakeSdk::SetConfClient(nullptr);
    dialog.show();
    QTest::mouseClick(dialog.form().Enter_Button, Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
}

void CallResponsedlgTest::NoSecondsClosesAtTheNextTick_data() {
    QTest::addColumn<int>("seconds");
    QTest::newRow("0") << 0;
    QTest::newRow("-3") << -3;
}

void CallResponsedlgTest::NoSecondsClosesAtTheNextTick() {
    QFETCH(int, seconds);
    CallResponsedlg dialog;
    dialog.call_Response(true, seconds, 7);
    QCOMPARE(dialog.form().time_label->text(), QString::number(seconds));
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), 5000);
    QCOMPARE(dialog.form().time_label->text(), QString::number(seconds - 1));
    QVERIFY(FakeSdk::CallsNamed("CallRespose").empty());
}

void CallResponsedlgTest::AStopClosesItWithoutAnswer() {
    CallResponsedlg dialog;
    dialog.call_Response(true, 30, 7);
    // The main window rejects the dialog when the roll call stops.
    dialog.reject();
    QVERIFY(!dialog.isVisible());
    QVERIFY(FakeSdk::CallsNamed("CallRespose").empty());
}

QTEST_MAIN(CallResponsedlgTest)
#include "CallResponsedlg_test.moc"
