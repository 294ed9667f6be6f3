#include "client/toolbar/ToolBarHolder.h"

#include <QElapsedTimer>
#include <QTimer>

#include "client/toolbar/ToolBarWidget.h"

namespace {

const int kCheckIntervalMs = 500;
const int kEdgePixels = 5;

qint64 monotonicNow() {
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.elapsed();
}

}  // namespace

ToolBarHolder::ToolBarHolder(ToolBarWidget* toolbar, KickType kick, int hideDelayMs)
    : m_toolbar(toolbar), m_clock(monotonicNow), m_kick(kick), m_hideDelay(hideDelayMs) {}

ToolBarHolder::~ToolBarHolder() {
    if (m_timer) m_timer->stop();
    delete m_timer;
}

void ToolBarHolder::setClock(Clock clock) { m_clock = std::move(clock); }

void ToolBarHolder::restartTimer() {
    if (m_timer) m_timer->start(kCheckIntervalMs);
}

void ToolBarHolder::start() {
    if (!m_toolbar) return;
    m_lastKick = m_clock();
    delete m_timer;
    m_timer = new QTimer;
    connect(m_timer, &QTimer::timeout, this, &ToolBarHolder::onTimeout);
    m_timer->start(kCheckIntervalMs);
}

void ToolBarHolder::kick() {
    if (!m_toolbar || m_alwaysHidden) return;
    m_lastKick = m_clock();
    m_toolbar->show();
    emit m_toolbar->toolbarEvent(true);
    restartTimer();
}

void ToolBarHolder::alwaysHide(bool hide) {
    if (!m_toolbar) return;
    if (hide) {
        m_alwaysHidden = true;
        m_toolbar->hide();
        if (m_timer) m_timer->stop();
        emit m_toolbar->toolbarEvent(false);
        return;
    }
    m_alwaysHidden = false;
    m_lastKick = m_clock();
    m_toolbar->show();
    emit m_toolbar->toolbarEvent(true);
    restartTimer();
}

void ToolBarHolder::hold() { m_autoHide = false; }

void ToolBarHolder::not_hold() {
    m_autoHide = true;
    m_lastKick = m_clock();
}

void ToolBarHolder::onTimeout() {
    if (!m_toolbar || !m_autoHide) return;
    if (m_clock() - m_lastKick <= m_hideDelay) return;
    m_toolbar->hide();
    emit m_toolbar->toolbarEvent(false);
    if (m_timer) m_timer->stop();
}

bool ToolBarHolder::isKick(const QPoint& point) {
    switch (m_kick) {
        case KickTop:
            return point.y() <= kEdgePixels;
        case KickBottom: {
            // Without a parent there is no bottom edge to come near.
            const QWidget* parent = m_toolbar ? m_toolbar->parentWidget() : nullptr;
            return parent && point.y() >= parent->height() - kEdgePixels;
        }
        case KickAlways:
            return true;
    }
    return false;
}
