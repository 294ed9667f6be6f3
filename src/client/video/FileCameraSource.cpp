/*
 * Plays the reader's pictures one at a time: deliverNext copies one into a frame, emits it, and
 * has scheduleNext arm the single-shot timer for the next. An empty picture ends the chain,
 * because nothing arms the timer again until start is called.
 */
#include "client/video/FileCameraSource.h"

#include <QDebug>
#include <QVideoFrame>
#include <cstring>

FileCameraSource::FileCameraSource(const QString& path) : m_path(path) {
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &FileCameraSource::deliverNext);
}

void FileCameraSource::start() {
    if (!m_reader.open(m_path)) {
        qWarning().noquote() << "file camera:" << m_path << m_reader.error();
        return;
    }
    m_delivered = 0;
    m_clock.start();
    deliverNext();
}

void FileCameraSource::stop() { m_timer.stop(); }

void FileCameraSource::deliverNext() {
    const QByteArray picture = m_reader.nextFrame();
    if (picture.isEmpty()) {
        qWarning().noquote() << "file camera:" << m_path << m_reader.error();
        return;
    }
    const int width = m_reader.width(), height = m_reader.height();
    QVideoFrame frame(picture.size(), QSize(width, height), width, QVideoFrame::Format_YUV420P);
    if (!frame.map(QAbstractVideoBuffer::WriteOnly)) return;
    std::memcpy(frame.bits(), picture.constData(), size_t(picture.size()));
    frame.unmap();
    ++m_delivered;
    emit frameArrived(frame);
    scheduleNext();
}

void FileCameraSource::scheduleNext() {
    // At 25 pictures a second the period is 40000 us. After 3 pictures the next is due at 120000;
    // with the clock at 95000 the timer gets 25 ms. Rounding down to milliseconds does not add up,
    // since each due time counts from the start.
    const qint64 periodUs = qint64(1000000) * m_reader.rateDenominator() / m_reader.rateNumerator();
    qint64 dueUs = m_delivered * periodUs - m_clock.nsecsElapsed() / 1000;
    // A tick more than a picture late starts the count again rather than catching up in a burst.
    if (dueUs < -periodUs) {
        m_delivered = 1;
        m_clock.start();
        dueUs = periodUs;
    }
    m_timer.start(int(qMax<qint64>(0, dueUs) / 1000));
}
