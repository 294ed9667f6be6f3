#include "client/mainwindow/vboxlayoutVideowidget.h"

vboxlayoutVideowidget::vboxlayoutVideowidget(QWidget* parent)
    : VideoDisplayWidget(QSize(160, 90), parent) {}

void vboxlayoutVideowidget::onDisplayChannelName(int) {}
