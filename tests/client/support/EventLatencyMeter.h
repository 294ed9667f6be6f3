#ifndef EVENT_LATENCY_METER_H
#define EVENT_LATENCY_METER_H

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// Measures how a window answers as a person feels it: a thread of its own posts the window an
// event every 50 ms, and each event's delay from its posting to its delivery on the GUI thread
// is taken; the worst delay is what a click at the worst moment would have waited. The
// poster's own lateness adds nothing, as each event carries its own posting time. The window
// must outlive the meter.
class EventLatencyMeter : public QObject {
public:
    explicit EventLatencyMeter(QWidget* window) : m_window(window) {
        window->installEventFilter(this);
        m_poster = std::thread([this] {
            std::unique_lock<std::mutex> lock(m_mutex);
            while (!m_stopped) {
                QCoreApplication::postEvent(m_window, new Ping(Clock::now()));
                m_wake.wait_for(lock, std::chrono::milliseconds(50), [this] { return m_stopped; });
            }
        });
    }
    ~EventLatencyMeter() override {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopped = true;
        }
        m_wake.notify_one();
        m_poster.join();
        // Pings still queued must not reach a filter that is gone.
        QCoreApplication::removePostedEvents(m_window, PingType());
        m_window->removeEventFilter(this);
    }

    // The worst delay so far, in milliseconds, and how many pings came.
    long long WorstMs() const { return m_worstMs; }
    int Delivered() const { return m_delivered; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != PingType()) return false;
        const auto delay = std::chrono::duration_cast<std::chrono::milliseconds>(
                               Clock::now() - static_cast<Ping*>(event)->postedAt)
                               .count();
        if (delay > m_worstMs) m_worstMs = delay;
        ++m_delivered;
        return true;
    }

private:
    using Clock = std::chrono::steady_clock;
    static QEvent::Type PingType() {
        static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
        return type;
    }
    struct Ping : QEvent {
        explicit Ping(Clock::time_point at) : QEvent(PingType()), postedAt(at) {}
        Clock::time_point postedAt;
    };

    QWidget* const m_window;
    long long m_worstMs = 0;  // GUI thread only
    int m_delivered = 0;      // GUI thread only
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopped = false;  // guarded by m_mutex
    std::thread m_poster;
};

#endif
