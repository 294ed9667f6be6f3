#include "client/toolbar/BubbleButton.h"

#include <QImage>
#include <QPainter>
#include <QTextOption>

BubbleButton::BubbleButton() = default;

void BubbleButton::paint(QPainter& painter) {
    MyButton::paint(painter);
    if (m_bubbleText.isEmpty()) return;
    const QRect area = rect();
    const int length = m_bubbleText.size();
    if (length == 1 && !m_smallBubble.isEmpty())
        painter.drawImage(QRect(area.x() + 54, area.y() + 8, 10, 10), QImage(m_smallBubble));
    else if (length == 2 && !m_bigBubble.isEmpty())
        painter.drawImage(QRect(area.x() + 54, area.y() + 8, 18, 10), QImage(m_bigBubble));
    painter.setPen(QColor(255, 255, 255, 255));
    QFont font("Heiti SC");
    font.setPointSize(10);
    painter.setFont(font);
    painter.drawText(QRectF(area.x() + 56, area.y() + 8, 18, 10), m_bubbleText, QTextOption());
}
