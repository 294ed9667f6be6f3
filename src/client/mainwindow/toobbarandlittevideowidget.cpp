#include "client/mainwindow/toobbarandlittevideowidget.h"

#include <QGridLayout>
#include <QMouseEvent>

#include "client/mainwindow/VBoxLayoutWidget.h"
#include "client/mainwindow/vboxlayoutVideowidget.h"

toobbarandlittevideowidget::toobbarandlittevideowidget(QWidget* parent)
    : QWidget(parent),
      videoArea(new vboxlayoutVideowidget(this)),
      toolbarRow(new VBoxLayoutWidget(this)),
      gridLayout(new QGridLayout(this)) {
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setMinimumSize(180, 146);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setSpacing(0);
    gridLayout->addWidget(toolbarRow, 0, 0);
    gridLayout->addWidget(videoArea, 1, 0);
}

void toobbarandlittevideowidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) pressed = true;
    QWidget::mousePressEvent(event);
}

void toobbarandlittevideowidget::mouseReleaseEvent(QMouseEvent* event) {
    pressed = false;
    QWidget::mouseReleaseEvent(event);
}
