#ifndef EVENT_GAP_METER_H
#define EVENT_GAP_METER_H

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <algorithm>

// Measures how a window answers as a person feels it: a timer of the GUI thread sends the
// window an event every 50 ms, and the longest time between two of them reaching the window
// is taken. A GUI thread held up (a sleep, a blocking request) holds the timer with it, so the
// gap it leaves is what a click at the worst moment would have waited. The window must
// outlive the meter. GUI thread only.
class EventGapMeter : public QObject {
public:
    explicit EventGapMeter(QWidget* window) : m_window(window) {
        window->installEventFilter(this);
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(50);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            QEvent ping(PingType());
            QCoreApplication::sendEvent(m_window, &ping);
        });
        m_timer.start();
    }
    ~EventGapMeter() override { m_window->removeEventFilter(this); }

    // The longest gap so far, in milliseconds, and how many events came.
    qint64 WorstGapMs() const { return m_worstMs; }
    int Delivered() const { return m_delivered; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != PingType()) return false;
        if (m_since.isValid())
            m_worstMs = std::max(m_worstMs, m_since.restart());
        else
            m_since.start();
        ++m_delivered;
        return true;
    }

private:
    static QEvent::Type PingType() {
        static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
        return type;
    }

    QWidget* const m_window;
    QTimer m_timer;
    QElapsedTimer m_since;
    qint64 m_worstMs = 0;
    int m_delivered = 0;
};

#endif
