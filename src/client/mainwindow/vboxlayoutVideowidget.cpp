/*
 * Paints a grey panel with a darker border and ignores requests to show channel names.
 */
#include "client/mainwindow/vboxlayoutVideowidget.h"

#include <QPainter>

vboxlayoutVideowidget::vboxlayoutVideowidget(QWidget* parent)
    : VideoDisplayWidget(QSize(90, 50), parent) {
    setMinimumSize(180, 120);
    m_showNames = false;
}

void vboxlayoutVideowidget::onDisplayChannelName(int) {}

void vboxlayoutVideowidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(120, 120, 120));
    painter.setPen(QColor(70, 70, 70));
    // A one-pixel outline reaches one pixel beyond the rectangle's size, hence the -1.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
