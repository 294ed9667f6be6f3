/*
 * A request passes through three steps: run() files its answer under a new id and queues the work,
 * serve() executes it and notes the id in m_ended, and deliver() finds the answer by that id. Only
 * ids come back from the worker, so m_answers needs no lock. m_wanted holds a single id, so a
 * newer run() also drops the answers still due to older requests.
 */
#include "client/login/SiteRequests.h"

#include <fcntl.h>
#include <unistd.h>

#include <QtGlobal>

SiteRequests::SiteRequests(QObject* parent) : QObject(parent) {
    // Non-blocking at both ends: the drain loop in deliver() stops once the pipe is empty, and the
    // worker never hangs on a full one.
    if (pipe2(m_wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        qFatal("SiteRequests: no pipe to wake the GUI thread with");
    }
    m_woken = new QSocketNotifier(m_wakePipe[0], QSocketNotifier::Read, this);
    connect(m_woken, &QSocketNotifier::activated, this, [this] { deliver(); });
    m_worker = std::thread([this] { serve(); });
}

SiteRequests::~SiteRequests() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        m_queue.clear();
    }
    m_wake.notify_one();
    // Joined before the pipe is closed, since the worker may still write its last wake.
    m_worker.join();
    delete m_woken;
    close(m_wakePipe[0]);
    close(m_wakePipe[1]);
}

void SiteRequests::run(std::function<void()> work, std::function<void()> answered) {
    // Ids start at 1, which leaves 0 free to mean that no answer is wanted.
    const unsigned long long request = ++m_lastRequest;
    m_wanted = request;
    m_answers[request] = std::move(answered);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.push_back({request, std::move(work)});
    }
    m_wake.notify_one();
}

void SiteRequests::abandon() { m_wanted = 0; }

void SiteRequests::finish() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_idle.wait(lock, [this] { return m_queue.empty() && !m_inLibrary; });
}

void SiteRequests::serve() {
    for (;;) {
        Request request;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_stopping) return;
            request = std::move(m_queue.front());
            m_queue.pop_front();
            // Set under the same lock as the pop, so finish() cannot see an empty queue while this
            // request is about to run.
            m_inLibrary = true;
        }
        request.work();
        request.work = nullptr;  // what it holds goes here, not on the GUI thread
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_inLibrary = false;
            m_ended.push_back(request.id);
        }
        m_idle.notify_all();
        const char woken = 1;
        if (write(m_wakePipe[1], &woken, 1) < 0) {
            // Full: the GUI thread has wakes enough waiting, and each takes every end there is.
        }
    }
}

void SiteRequests::deliver() {
    char drained[64];
    while (read(m_wakePipe[0], drained, sizeof drained) > 0) {
    }
    std::vector<unsigned long long> ended;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ended.swap(m_ended);
    }
    for (unsigned long long request : ended) {
        auto answer = m_answers.find(request);
        if (answer == m_answers.end()) continue;
        std::function<void()> answered = std::move(answer->second);
        m_answers.erase(answer);
        if (request != m_wanted) continue;
        // Cleared before the call, because the answer may itself call run() and set a new wanted
        // id.
        m_wanted = 0;
        answered();
    }
}
