/*
 * Shows a page by letting QLabel paint its pixmap and then laying the annotations over it; saving
 * repeats the drawing on a copy of the source picture. Both paths share DrawAnnotations and differ
 * in the scale: a point at 300 page units lands on pixel 150 at scale 2 and on pixel 300 at scale
 * 1. The list must outlive its use here, so call SetAtn with null or another list before its page
 * is deleted.
 */
#include "client/ds/CMyDocViewLabel.h"

#include <QMutexLocker>
#include <QPainter>

#include "client/ds/CAntPainter.h"

CMyDocViewLabel::CMyDocViewLabel(QWidget* parent) : QLabel(parent) {}

void CMyDocViewLabel::SetAtn(QList<bvkconf::CBrenAntBase*>* annotations) {
    QMutexLocker lock(&m_atnMutex);
    m_annotations = annotations;
    update();
}

void CMyDocViewLabel::SetPageSize(int width, int height) {
    m_nPageWidth = width;
    m_nPageHeight = height;
}

void CMyDocViewLabel::SetSrcPixmap(const QPixmap& pixmap, float fSrcScale) {
    m_srcPixmap = pixmap;
    m_fSrcScale = fSrcScale;
}

void CMyDocViewLabel::DrawAnnotations(QPainter* painter, float scale) {
    for (bvkconf::CBrenAntBase* annotation : *m_annotations)
        CAntPainter::Draw(annotation, painter, scale);
}

void CMyDocViewLabel::paintEvent(QPaintEvent* event) {
    if (!m_atnMutex.tryLock()) return;  // the next repaint draws
    QLabel::paintEvent(event);
    if (m_annotations) {
        QPixmap overlay(size());
        overlay.fill(Qt::transparent);
        QPainter onOverlay(&overlay);
        DrawAnnotations(&onOverlay, m_fScale);
        onOverlay.end();
        QPainter(this).drawPixmap(0, 0, overlay);
    }
    m_atnMutex.unlock();
}

bool CMyDocViewLabel::SaveFile(const QString& fileName) {
    if (!m_atnMutex.tryLock()) return false;
    // Drawing on a copy keeps the annotations out of m_srcPixmap, so a later save starts from the
    // bare picture.
    QPixmap copy = m_srcPixmap.copy();
    if (m_annotations && !copy.isNull()) {
        QPainter onCopy(&copy);
        DrawAnnotations(&onCopy, m_fSrcScale);
    }
    m_atnMutex.unlock();
    return copy.save(fileName);
}
