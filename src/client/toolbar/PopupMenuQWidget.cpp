#include "client/toolbar/PopupMenuQWidget.h"

#include <QPainter>
#include <QTextOption>

PopupMenuQWidget::PopupMenuQWidget(const QString& text, QWidget* parent)
    : QWidget(parent), m_text(text) {
    setFixedHeight(22);
    setMouseTracking(true);
}

void PopupMenuQWidget::mouseMoveEvent(QMouseEvent* event) {
    m_notHovered = false;
    update();
    QWidget::mouseMoveEvent(event);
}

void PopupMenuQWidget::leaveEvent(QEvent* event) {
    m_notHovered = true;
    update();
    QWidget::leaveEvent(event);
}

void PopupMenuQWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_notHovered) {
        painter.fillRect(QRect(0, 0, 120, 22), QColor(40, 40, 40, 0));
    } else {
        const QColor highlight(80, 161, 255, 204);
        painter.setPen(highlight);
        painter.setBrush(highlight);
        painter.drawRoundedRect(QRect(5, 0, 110, 22), 5, 5);
    }
    painter.setPen(QColor(255, 255, 255, 204));
    QFont font("Heiti SC");
    font.setPointSize(14);
    painter.setFont(font);
    painter.drawText(QRectF(17, 4, 103, 14), m_text, QTextOption());
}
