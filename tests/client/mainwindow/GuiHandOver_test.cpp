#include "client/mainwindow/GuiHandOver.h"

#include <QtTest>
#include <memory>
#include <thread>
#include <vector>

// Calls posted from other threads run on the GUI thread, oldest first, and a call still queued
// when the hand-over goes is destroyed without running.
class GuiHandOverTest : public QObject {
    Q_OBJECT

private slots:
    void callsFromTwoThreadsRunOnTheGuiThreadInEachThreadsOrder() {
        GuiHandOver handOver;
        std::vector<int> ran;
        bool allOnGuiThread = true;
        auto postFrom = [&](int first) {
            return std::thread([&, first] {
                for (int i = first; i < first + 100; ++i)
                    handOver.post([&, i] {
                        allOnGuiThread &= QThread::currentThread() == qApp->thread();
                        ran.push_back(i);
                    });
            });
        };
        std::thread a = postFrom(0), b = postFrom(1000);
        a.join();
        b.join();
        QTRY_COMPARE(ran.size(), size_t(200));
        QVERIFY(allOnGuiThread);
        std::vector<int> fromA, fromB;
        for (int i : ran) (i < 1000 ? fromA : fromB).push_back(i);
        QVERIFY(std::is_sorted(fromA.begin(), fromA.end()));
        QVERIFY(std::is_sorted(fromB.begin(), fromB.end()));
    }

    // A call that runs an event loop of its own (a modal dialog) lets the later calls run
    // inside it, in order, and none twice.
    void aNestedEventLoopRunsTheLaterCallsInOrder() {
        GuiHandOver handOver;
        std::vector<int> ran;
        handOver.post([&] {
            ran.push_back(1);
            QTRY_COMPARE(ran.size(), size_t(3));
        });
        handOver.post([&] { ran.push_back(2); });
        handOver.post([&] { ran.push_back(3); });
        QTRY_COMPARE(ran.size(), size_t(3));
        QCoreApplication::processEvents();
        QCOMPARE(ran, (std::vector<int>{1, 2, 3}));
    }

    void aCallLeftQueuedIsDestroyedWithTheHandOver() {
        auto handOver = std::make_unique<GuiHandOver>();
        auto captured = std::make_shared<int>(0);
        bool ran = false;
        std::thread library([&] { handOver->post([captured, &ran] { ran = true; }); });
        library.join();
        QCOMPARE(captured.use_count(), 2L);
        handOver.reset();
        QCOMPARE(captured.use_count(), 1L);
        QCoreApplication::processEvents();
        QVERIFY(!ran);
    }
};

QTEST_MAIN(GuiHandOverTest)
#include "GuiHandOver_test.moc"
