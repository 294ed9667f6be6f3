/*
 * Places the items from 0, whatever x is given.
 */
#include "client/toolbar/LeftToolBar.h"

void LeftToolBar::alignTo(int) { placeItemsFrom(0); }

void LeftToolBar::setSize(const QSize& size) {
    m_height = size.height();
    alignTo(m_x);
}
