/*
 * Draws the button's own picture first and a count over it. The measured text sets the bubble's
 * rectangle, and that rectangle in turn places both the picture behind the count and the text, so
 * a new text needs no more than a repaint.
 */
#include "client/toolbar/BubbleButton.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>

namespace {

const int kTextPixels = 10;
const int kBubbleLeft = 54;
const int kBubbleMiddle = 13;

}  // namespace

BubbleButton::BubbleButton() = default;

QFont BubbleButton::bubbleFont() {
    QFont font(QStringLiteral("Heiti SC"));
    font.setPixelSize(kTextPixels);
    return font;
}

QRect BubbleButton::bubbleRect() const {
    const QFontMetrics metrics(bubbleFont());
    const int height = metrics.height();
    // Never narrower than high: at a height of 12, a text 6 wide gives 12, and one 12 wide gives
    // 18.
    const int width = std::max(height, metrics.horizontalAdvance(m_bubbleText) + height / 2);
    // Centred where the pictures' 10-pixel box was, on the button's top right corner.
    const QRect area = rect();
    return QRect(area.x() + kBubbleLeft, area.y() + kBubbleMiddle - height / 2, width, height);
}

QRect BubbleButton::bubbleTextRect() const {
    const QFontMetrics metrics(bubbleFont());
    const QRect bubble = bubbleRect();
    const int width = metrics.horizontalAdvance(m_bubbleText);
    return QRect(bubble.x() + (bubble.width() - width) / 2, bubble.y(), width, bubble.height());
}

void BubbleButton::paint(QPainter& painter) {
    MyButton::paint(painter);
    if (m_bubbleText.isEmpty()) return;
    // The length picks the picture; a text of three or more characters is drawn with none behind
    // it.
    const int length = m_bubbleText.size();
    if (length == 1 && !m_smallBubble.isEmpty())
        painter.drawImage(bubbleRect(), QImage(m_smallBubble));
    else if (length == 2 && !m_bigBubble.isEmpty())
        painter.drawImage(bubbleRect(), QImage(m_bigBubble));
    painter.setPen(QColor(255, 255, 255, 255));
    painter.setFont(bubbleFont());
    painter.drawText(bubbleTextRect(), Qt::AlignCenter, m_bubbleText);
}
