#ifndef SITE_REQUESTS_H
#define SITE_REQUESTS_H

#include <QObject>
#include <QThreadPool>
#include <functional>

// Runs the dialog's site requests, which block until the site answers or times out, on one
// worker thread of their own, in the order they were made, and hands each answer back on the
// thread that owns this object. An abandoned request still runs to its end on the worker (the
// library cannot stop it), but its answer is dropped.
// Lives on the GUI thread: every call is made there and every answer delivered there.
class SiteRequests : public QObject {
public:
    explicit SiteRequests(QObject* parent = nullptr);
    // Waits for the worker: a request may still be inside the library.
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
    QThreadPool m_worker;
    quint64 m_lastRequest = 0;
    quint64 m_wanted = 0;  // the request whose answer is wanted, or 0
};

#endif
