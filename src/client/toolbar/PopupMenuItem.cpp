#include "client/toolbar/PopupMenuItem.h"

#include <QMouseEvent>
#include <QWidget>

#include "client/toolbar/PopupMenu.h"

PopupMenuItem::PopupMenuItem(const QString& text, QWidget* widget)
    : QObject(nullptr), m_text(text), m_widget(widget) {
    if (m_widget) m_widget->installEventFilter(this);
}

void PopupMenuItem::setMenu(PopupMenu* menu) {
    if (m_widget) m_widget->setParent(menu);
}

void PopupMenuItem::resize(const QSize& size) {
    if (m_widget)
        m_widget->setGeometry(m_widget->x(), m_widget->y(), size.width(), m_widget->height());
}

int PopupMenuItem::height() const { return m_widget ? m_widget->height() : 0; }

bool PopupMenuItem::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_widget) return false;
    if (event->type() == QEvent::MouseMove)
        emit mouseOver(static_cast<QMouseEvent*>(event)->localPos().toPoint());
    else if (event->type() == QEvent::MouseButtonPress)
        emit action(this);
    return false;
}
