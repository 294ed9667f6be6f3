#ifndef SITE_REQUESTS_H
#define SITE_REQUESTS_H

#include <QObject>
#include <QSocketNotifier>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

// Runs the dialog's site requests, which block until the site answers or times out, on a
// worker thread of their own, one after the other in the order they were made, and hands each
// answer back on the thread that owns this object. An abandoned request still runs to its end
// on the worker (the library cannot stop it), but its answer is dropped.
// Lives on the GUI thread: every call is made there and every answer delivered there; the
// worker only runs the work, records which request ended under m_mutex (which is also what
// hands the work's results over to the answer) and wakes the GUI thread through a pipe: it
// calls nothing of Qt's, whose own locks the race checker cannot follow.
class SiteRequests : public QObject {
public:
    explicit SiteRequests(QObject* parent = nullptr);
    // Waits for the request inside the library, if any; those not begun are dropped.
    ~SiteRequests() override;

    // work runs on the worker; answered, on this object's thread, once work has returned,
    // unless abandon() came in between.
    void run(std::function<void()> work, std::function<void()> answered);
    // The answers of every request made so far are dropped.
    void abandon();
    // Whether a request is out whose answer is still wanted.
    bool waiting() const { return m_wanted != 0; }
    // Blocks until every request made so far has left the library, e.g. before it is released.
    void finish();

private:
    struct Request {
        unsigned long long id;
        std::function<void()> work;
    };

    void serve();
    void deliver();

    std::mutex m_mutex;
    std::condition_variable m_wake;           // a request queued, or the stop
    std::condition_variable m_idle;           // a request ended
    std::deque<Request> m_queue;              // guarded by m_mutex
    bool m_inLibrary = false;                 // guarded by m_mutex
    bool m_stopping = false;                  // guarded by m_mutex
    std::vector<unsigned long long> m_ended;  // guarded by m_mutex

    // The GUI thread's alone.
    unsigned long long m_lastRequest = 0;
    unsigned long long m_wanted = 0;  // the request whose answer is wanted, or 0
    std::map<unsigned long long, std::function<void()>> m_answers;

    int m_wakePipe[2] = {-1, -1};  // the worker writes a byte for each end, the GUI reads
    QSocketNotifier* m_woken = nullptr;
    std::thread m_worker;  // started once the rest is there
};

#endif
