#include "client/toolbar/PopupMenuQWidget.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

const int kTextPixels = 14;
const int kTextLeft = 17;

}  // namespace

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
    painter.setFont(textFont());
    painter.drawText(textRect(), Qt::AlignLeft | Qt::AlignVCenter, m_text);
}

QFont PopupMenuQWidget::textFont() {
    QFont font(QStringLiteral("Heiti SC"));
    font.setPixelSize(kTextPixels);
    return font;
}

QRect PopupMenuQWidget::textRect() const {
    const int lineHeight = QFontMetrics(textFont()).height();
    return QRect(kTextLeft, (height() - lineHeight) / 2, width() - kTextLeft, lineHeight);
}
