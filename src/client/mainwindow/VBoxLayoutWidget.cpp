#include "client/mainwindow/VBoxLayoutWidget.h"

#include <QResizeEvent>

#include "client/toolbar/ToolBarWidget.h"

VBoxLayoutWidget::VBoxLayoutWidget(QWidget* parent)
    : QWidget(parent), toolBar(new ToolBarWidget(this)) {
    setFixedHeight(toolbarHeight);
    toolBar->m_background = ":/src/skin/lessvideo/Notransp.png";
    toolBar->setSize(QSize(toolbarWidth, toolbarHeight));
    connect(toolBar, &ToolBarWidget::buttonClicked, this, &VBoxLayoutWidget::onButtonClicked);
}

void VBoxLayoutWidget::onButtonClicked(QString name) { emit buttonClicked(name); }

void VBoxLayoutWidget::resizeEvent(QResizeEvent* event) {
    toolBar->setSize(QSize(event->size().width(), toolbarHeight));
    QWidget::resizeEvent(event);
}
