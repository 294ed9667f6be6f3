#include "client/login/SiteRequests.h"

#include <QMetaObject>

SiteRequests::SiteRequests(QObject* parent) : QObject(parent), m_worker([this] { serve(); }) {}

SiteRequests::~SiteRequests() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        m_queue.clear();
    }
    m_wake.notify_one();
    m_worker.join();
}

void SiteRequests::run(std::function<void()> work, std::function<void()> answered) {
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
        // Queued to this object, by name: the call carries nothing the worker made, and Qt
        // drops it should the object be gone by then.
        QMetaObject::invokeMethod(this, "deliver", Qt::QueuedConnection);
    }
}

void SiteRequests::deliver() {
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
        m_wanted = 0;
        answered();
    }
}
