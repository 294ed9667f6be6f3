#include "client/toolbar/ToolBarWidget.h"

#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include "client/toolbar/CenterToolBar.h"
#include "client/toolbar/LeftToolBar.h"
#include "client/toolbar/MyButton.h"
#include "client/toolbar/RightToolBar.h"

ToolBarWidget::ToolBarWidget(QWidget* parent)
    : QWidget(parent),
      m_left(new LeftToolBar(this)),
      m_right(new RightToolBar(this)),
      m_center(new CenterToolBar(this)) {
    m_items << m_left << m_right << m_center;
    // The parent sees the toolbar's events before the toolbar does.
    if (parent) installEventFilter(parent);
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setMouseTracking(true);
}

ToolBar* ToolBarWidget::group(Align align) const {
    switch (align) {
        case AlignLeft:
            return m_left;
        case AlignRight:
            return m_right;
        case AlignCenter:
            return m_center;
    }
    return nullptr;
}

void ToolBarWidget::addButton(MyButton* button, Align align, unsigned int width) {
    connect(button, &MyButton::repaint, this, &ToolBarWidget::onRepaint);
    connect(button, &MyButton::clicked, this, &ToolBarWidget::onButtonClicked);
    if (ToolBar* bar = group(align)) bar->add(button, width, static_cast<unsigned int>(height()));
    update();
}

void ToolBarWidget::delButton(MyButton* button, Align align) {
    disconnect(button, &MyButton::repaint, this, &ToolBarWidget::onRepaint);
    disconnect(button, &MyButton::clicked, this, &ToolBarWidget::onButtonClicked);
    if (ToolBar* bar = group(align)) bar->del(button);
    update();
}

int ToolBarWidget::titleLength() const {
    return QFontMetrics(m_titleFont).horizontalAdvance(m_title);
}

QSize ToolBarWidget::size() const { return QWidget::size(); }

void ToolBarWidget::setSize(const QSize& size) {
    const int needed =
        m_left->size().width() + m_right->size().width() + m_center->size().width() + titleLength();
    if (size.width() < needed) return;
    setGeometry(QRect(pos(), size));
    alignTo(0);
}

void ToolBarWidget::setTitle(const QString& text, const QFont& font) {
    ToolBar::setTitle(text, font);
    update();
}

void ToolBarWidget::onButtonClicked(QString name) { emit buttonClicked(name); }

void ToolBarWidget::onRepaint(QRect area) { repaint(area); }

void ToolBarWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!m_background.isEmpty()) painter.drawImage(QWidget::rect(), QImage(m_background));
    if (!m_title.isEmpty()) {
        painter.setPen(QColor(255, 255, 255, 255));
        painter.setFont(m_titleFont);
        const int points = m_titleFont.pointSize();
        painter.drawText(QPoint(m_titleLeft, points + (height() - points) / 2), m_title);
    }
    paint(painter);
}

void ToolBarWidget::mouseMoveEvent(QMouseEvent* event) {
    mouseMove(event->localPos().toPoint());
    emit active();
    QWidget::mouseMoveEvent(event);
}

void ToolBarWidget::leaveEvent(QEvent* event) {
    mouseLeft(QPoint(0, 0));
    emit inactive();
    QWidget::leaveEvent(event);
}

void ToolBarWidget::mousePressEvent(QMouseEvent* event) {
    mouseDown(event->localPos().toPoint());
    QWidget::mousePressEvent(event);
}

void ToolBarWidget::mouseReleaseEvent(QMouseEvent* event) {
    mouseUp(event->localPos().toPoint());
    QWidget::mouseReleaseEvent(event);
}
