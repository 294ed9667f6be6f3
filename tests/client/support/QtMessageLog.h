#ifndef QT_MESSAGE_LOG_H
#define QT_MESSAGE_LOG_H

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Collects every Qt debug, warning and critical line written while it exists, from any thread,
// and passes none on. One at a time.
class QtMessageLog {
public:
    QtMessageLog() {
        current() = this;
        m_previous = qInstallMessageHandler(&QtMessageLog::handle);
    }
    ~QtMessageLog() {
        qInstallMessageHandler(m_previous);
        current() = nullptr;
    }

    QStringList Lines() const {
        QMutexLocker lock(&m_mutex);
        return m_lines;
    }
    // Lines that contain text.
    int Count(const QString& text) const { return Lines().filter(text).size(); }
    bool Contains(const QString& text) const { return Count(text) > 0; }
    void Clear() {
        QMutexLocker lock(&m_mutex);
        m_lines.clear();
    }

private:
    static QtMessageLog*& current() {
        static QtMessageLog* log = nullptr;
        return log;
    }
    static void handle(QtMsgType, const QMessageLogContext&, const QString& text) {
        if (QtMessageLog* log = current()) {
            QMutexLocker lock(&log->m_mutex);
            log->m_lines.append(text);
        }
    }

    mutable QMutex m_mutex;
    QStringList m_lines;  // guarded by m_mutex
    QtMessageHandler m_previous = nullptr;
};

#endif
