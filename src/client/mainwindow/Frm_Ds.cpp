#include "client/mainwindow/Frm_Ds.h"

#include <QPainter>

Frm_Ds::Frm_Ds(QWidget* parent) : QWidget(parent) {}

void Frm_Ds::EnablePptStepData(bool enable) { m_pptStepData = enable; }

void Frm_Ds::Cleanup() { update(); }

void Frm_Ds::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(30, 30, 30));
}
