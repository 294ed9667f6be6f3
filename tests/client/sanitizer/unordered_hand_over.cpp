// A hand-over with no order of ours: a value written on another thread and read by a call that
// Qt posts to the GUI thread. Built only for the thread sanitizer, whose run must report it with
// the client's suppressions in force: a suppression that hid it would hide our own hand-overs
// too.
#include <QtTest>
#include <thread>

namespace {
int handedOver = 0;
}

class UnorderedHandOver : public QObject {
    Q_OBJECT

private slots:
    void aValueReadThroughQtsQueueAlone() {
        bool done = false;
        std::thread library([&] {
            handedOver = 42;
            QMetaObject::invokeMethod(
                qApp,
                [&] {
                    handedOver += 1;
                    done = true;
                },
                Qt::QueuedConnection);
        });
        QTRY_VERIFY(done);
        library.join();
    }
};

QTEST_MAIN(UnorderedHandOver)
#include "unordered_hand_over.moc"
