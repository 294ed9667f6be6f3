#include "client/toolbar/RightToolBar.h"

void RightToolBar::alignTo(int) { placeItemsFrom(parentWidth() - size().width()); }

void RightToolBar::setSize(const QSize& size) {
    m_height = size.height();
    alignTo(m_x);
}
