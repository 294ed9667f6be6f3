#include "client/login/SiteRequests.h"

#include <QMetaObject>

SiteRequests::SiteRequests(QObject* parent) : QObject(parent) {
    // One thread: the manager's site state (the site set, the user logged in) is one sequence.
    m_worker.setMaxThreadCount(1);
}

SiteRequests::~SiteRequests() { finish(); }

void SiteRequests::run(std::function<void()> work, std::function<void()> answered) {
    const quint64 request = ++m_lastRequest;
    m_wanted = request;
    m_worker.start([this, request, work = std::move(work), answered = std::move(answered)] {
        work();
        // Queued to this object: dropped by Qt should the object be gone by then.
        QMetaObject::invokeMethod(
            this,
            [this, request, answered] {
                if (request != m_wanted) return;
                m_wanted = 0;
                answered();
            },
            Qt::QueuedConnection);
    });
}

void SiteRequests::abandon() { m_wanted = 0; }

void SiteRequests::finish() { m_worker.waitForDone(); }
