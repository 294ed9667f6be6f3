#ifndef TOOLBARHOLDER_H
#define TOOLBARHOLDER_H

#include <QObject>
#include <QPoint>
#include <functional>

class QTimer;
class ToolBarWidget;

// Shows a toolbar when the mouse comes near the edge of its parent and hides it again once the
// mouse has rested for the hide delay. Elapsed time is read from a monotonic clock, so a change of
// the wall clock or midnight neither hides the toolbar early nor keeps it shown. GUI thread only.
class ToolBarHolder : public QObject {
    Q_OBJECT

public:
    // Where the mouse wakes the toolbar; any value not named here never wakes it.
    enum KickType { KickTop = 0, KickBottom = 3, KickAlways = 4 };
    // Milliseconds on a monotonic clock.
    using Clock = std::function<qint64()>;

    // toolbar: not owned; it outlives the holder.
    ToolBarHolder(ToolBarWidget* toolbar, KickType kick, int hideDelayMs);
    ~ToolBarHolder() override;

    void start();
    void kick();
    void alwaysHide(bool hide);
    void hold();
    void not_hold();
    // Whether alwaysHide(true) holds the toolbar hidden.
    bool isAlwaysHidden() const { return m_alwaysHidden; }
    // Replaces the monotonic clock, so that the hide delay can be tested without waiting it out.
    void setClock(Clock clock);

public slots:
    void onTimeout();
    bool isKick(const QPoint& point);

private:
    void restartTimer();

    ToolBarWidget* m_toolbar;
    QTimer* m_timer = nullptr;
    Clock m_clock;
    qint64 m_lastKick = 0;
    KickType m_kick;
    int m_hideDelay;
    bool m_autoHide = true;
    bool m_alwaysHidden = false;
};

#endif  // TOOLBARHOLDER_H
