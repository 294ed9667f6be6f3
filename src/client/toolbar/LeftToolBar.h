#ifndef LEFTTOOLBAR_H
#define LEFTTOOLBAR_H

#include "client/toolbar/ToolBar.h"

// The group of items at the left edge of its parent, from x = 0. GUI thread only.
class LeftToolBar : public ToolBar {
public:
    explicit LeftToolBar(ToolItem* parent) : ToolBar(parent) {}

    void alignTo(int x) override;
    void setSize(const QSize& size) override;
};

#endif  // LEFTTOOLBAR_H
