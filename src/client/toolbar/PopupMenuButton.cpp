#include "client/toolbar/PopupMenuButton.h"

#include "client/toolbar/PopupMenu.h"
#include "client/toolbar/PopupMenuItem.h"
#include "client/toolbar/ToolBarWidget.h"

namespace {
const int kMenuWidth = 120;
}

PopupMenuButton::PopupMenuButton(ToolBarWidget* toolbar) : m_toolbar(toolbar) {}

void PopupMenuButton::mouseDown(const QPoint& point) {
    if (!rect().contains(point) || !m_menuCreator) return;
    setLook(LookDown);
    emit repaint(rect());
    const QPoint corner = m_toolbar ? m_toolbar->mapToGlobal(rect().topLeft()) : rect().topLeft();
    PopupMenu* menu = m_menuCreator(this);
    if (!menu) return;
    // Each press makes a new menu; it frees itself once closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    connect(menu, &PopupMenu::active, this, &PopupMenuButton::onActive);
    connect(menu, &PopupMenu::inactive, this, &PopupMenuButton::onInactive);
    connect(menu, &PopupMenu::action, this, &PopupMenuButton::onMenuAction);
    menu->show();
    const int height = menu->height();
    // The bottom row sits 6 pixels above the button, so the pointer arrow points at it.
    menu->setGeometry(corner.x(), corner.y() - height - 5, kMenuWidth, height);
    // The open menu takes the keyboard, so that Escape reaches it.
    menu->activateWindow();
}

void PopupMenuButton::onActive() {
    if (m_toolbar) emit m_toolbar->active();
}

void PopupMenuButton::onInactive() {
    if (m_toolbar) emit m_toolbar->inactive();
}

void PopupMenuButton::onMenuAction(const PopupMenuItem* item) { emit menuAction(item->text()); }
