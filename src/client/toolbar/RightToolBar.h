#ifndef RIGHTTOOLBAR_H
#define RIGHTTOOLBAR_H

#include "client/toolbar/ToolBar.h"

// The group of items that ends at the right edge of its parent. GUI thread only.
class RightToolBar : public ToolBar {
public:
    explicit RightToolBar(ToolItem* parent) : ToolBar(parent) {}

    void alignTo(int x) override;
    void setSize(const QSize& size) override;
};

#endif  // RIGHTTOOLBAR_H
