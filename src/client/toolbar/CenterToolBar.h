#ifndef CENTERTOOLBAR_H
#define CENTERTOOLBAR_H

#include "client/toolbar/ToolBar.h"

// The group of items centred within its parent. GUI thread only.
class CenterToolBar : public ToolBar {
public:
    explicit CenterToolBar(ToolItem* parent) : ToolBar(parent) {}

    void alignTo(int x) override;
    void setSize(const QSize& size) override;
};

#endif  // CENTERTOOLBAR_H
