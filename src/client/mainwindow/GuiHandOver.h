#ifndef GUIHANDOVER_H
#define GUIHANDOVER_H

#include <QObject>
#include <deque>
#include <functional>
#include <mutex>

// Carries calls from the library's threads to the GUI thread, in the order they were posted.
// The calls wait in a queue of ours, under a standard mutex, and the GUI thread's event loop is
// only woken to drain it. So whatever a call captures crosses the threads through a lock the
// race checker sees, never through the copies Qt makes in its posted events, whose order the
// system's Qt keeps out of the checker's sight. Each post wakes the loop once and each wake-up
// runs the oldest call, so the calls keep Qt's own order, nested event loops included. Lives on
// the GUI thread; post() and send() may be called from any thread. Calls still queued when it is
// destroyed are dropped.
class GuiHandOver : public QObject {
    Q_OBJECT

public:
    explicit GuiHandOver(QObject* parent = nullptr);

    // Queues call for the GUI thread, whichever thread this is.
    void post(std::function<void()> call);
    // Runs call at once on the GUI thread, as a direct connection would, and queues it from any
    // other thread, as a queued one would.
    void send(std::function<void()> call);

private slots:
    void runOldest();

private:
    std::mutex m_lock;
    std::deque<std::function<void()>> m_calls;  // guarded by m_lock
};

#endif  // GUIHANDOVER_H
