#include "client/video/VideoPanel.h"

#include <QDebug>
#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <cstring>

VideoPanel::VideoPanel(ulong channel, ulong user, QWidget* parent)
    : QWidget(parent), m_channel(channel), m_user(user) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_MouseTracking);
}

QSize VideoPanel::pictureSize() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return QSize(static_cast<int>(m_width), static_cast<int>(m_height));
}

void VideoPanel::resolutionChanged(int width, int height) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_frame.reset();
    m_length = 0;
    m_hasFrame = false;
    m_ready = true;
    m_width = width;
    m_height = height;
}

// The caller's bytes are valid only during the call, so an accepted picture is copied and
// painted at once; one that comes while the last is unpainted is dropped, so the painting rate
// follows the GUI thread rather than the sender.
void VideoPanel::setVideoData(const uchar* data, uint len) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const qint64 expected = m_width * m_height * 3;
    if (!data || expected <= 0 || static_cast<qint64>(len) != expected) {
        qDebug() << "video data error(channel):width=" << m_channel << m_width
                 << "height=" << m_height << "len=" << len;
        m_hasFrame = false;
        update();
        return;
    }
    if (m_hasFrame || !m_ready) return;
    m_frame.reset(new uchar[len]);
    std::memcpy(m_frame.get(), data, len);
    m_length = len;
    m_hasFrame = true;
    m_ready = false;
    repaint();
}

void VideoPanel::clearPicture() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_hasFrame = false;
        m_ready = true;
    }
    update();
}

void VideoPanel::setNotice(const QString& notice) {
    if (notice == m_notice) return;
    m_notice = notice;
    update();
}

void VideoPanel::mouseDoubleClickEvent(QMouseEvent*) { emit mouseDoubleClick(this); }

// The video area above shows its toolbar on mouse moves over the tiles.
void VideoPanel::mouseMoveEvent(QMouseEvent* event) { QWidget::mouseMoveEvent(event); }

void VideoPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_hasFrame) {
        paintPicture(painter);
    } else {
        painter.fillRect(rect(), QColor(30, 30, 30));
        paintNotice(painter);
    }
    if (!m_name.isEmpty()) {
        // Light on the dark background, with a shadow that keeps it readable on a light picture.
        painter.setFont(QFont("Heiti SC", 14));
        painter.setPen(QColor(0, 0, 0, 160));
        painter.drawText(QPoint(11, 25), m_name);
        painter.setPen(QColor(235, 235, 235));
        painter.drawText(QPoint(10, 24), m_name);
    }
    m_hasFrame = false;
    m_ready = true;
}

// Signed arithmetic throughout: a tile relatively taller than the picture gives a negative
// offset, which means "stretch the whole picture", never a read before or past the buffer.
void VideoPanel::paintPicture(QPainter& painter) {
    const qint64 tileWidth = width();
    const qint64 tileHeight = height();
    if (tileWidth <= 0 || m_height <= 0 || m_width <= 0) {
        painter.fillRect(rect(), QColor(30, 30, 30));
        return;
    }
    const qint64 cropHeight = tileHeight * m_width / tileWidth;
    const qint64 rowLength = m_length / m_height;
    const qint64 offset = ((m_height - cropHeight) / 2) * rowLength;
    const int pictureWidth = static_cast<int>(m_width);
    if (offset < 0 || cropHeight <= 0) {
        QImage whole(m_frame.get(), pictureWidth, static_cast<int>(m_height),
                     static_cast<int>(rowLength), QImage::Format_RGB888);
        painter.drawImage(rect(), whole);
        return;
    }
    QImage band(m_frame.get() + offset, pictureWidth, static_cast<int>(cropHeight),
                static_cast<int>(rowLength), QImage::Format_RGB888);
    painter.drawImage(rect(), band);
}

// The notice keeps to one line inside the tile: the font shrinks for a small tile rather than
// the text being cut.
void VideoPanel::paintNotice(QPainter& painter) {
    if (m_notice.isEmpty()) return;
    QFont font("Heiti SC", 14);
    const int room = width() - 20;
    while (font.pointSize() > 7 && QFontMetrics(font).horizontalAdvance(m_notice) > room)
        font.setPointSize(font.pointSize() - 1);
    painter.save();
    painter.setFont(font);
    painter.setPen(QColor(200, 200, 200));
    painter.drawText(rect(), Qt::AlignCenter, m_notice);
    painter.restore();
}
