/*
 * Recomputes the centred start from the parent's width, ignoring the given x.
 */
#include "client/toolbar/CenterToolBar.h"

void CenterToolBar::alignTo(int) { placeItemsFrom((parentWidth() - size().width()) / 2); }

void CenterToolBar::setSize(const QSize& size) {
    m_height = size.height();
    alignTo(m_x);
}
