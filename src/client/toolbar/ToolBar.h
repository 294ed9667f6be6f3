#ifndef TOOLBAR_H
#define TOOLBAR_H

#include <QList>

#include "client/toolbar/ToolItem.h"

// An ordered row of painted items that owns them. The plain bar lays its items out from the x it
// is given; the left, centre and right groups place themselves within their parent's width.
// GUI thread only.
class ToolBar : public ToolItem {
public:
    // parent: the item within whose width the bar aligns (not owned; none for a toolbar's own bar).
    explicit ToolBar(ToolItem* parent = nullptr);
    ~ToolBar() override;

    QSize size() const override;
    void alignTo(int x) override;
    void setSize(const QSize& size) override;
    void add(ToolItem* item, unsigned int width, unsigned int height) override;
    void mouseMove(const QPoint& point) override;
    void mouseLeft(const QPoint& point) override;
    void mouseDown(const QPoint& point) override;
    void mouseUp(const QPoint& point) override;
    void onMouseOver(const QPoint& point) override;
    void onMouseLeft(const QPoint& point) override;
    void paint(QPainter& painter) override;
    void setTitle(const QString& text, const QFont& font) override;
    // Removes the first occurrence without laying the rest out again; the caller owns the item.
    virtual void del(ToolItem* item);

    QString title() const { return m_title; }

protected:
    // Lays the items out one after another from x.
    void placeItemsFrom(int x);
    int parentWidth() const;

    QList<ToolItem*> m_items;
    QString m_title;
    QFont m_titleFont;
    int m_x = 0;
    int m_y = 0;
    int m_height = 0;
    ToolItem* m_parent;

private:
    ToolBar(const ToolBar&) = delete;
    ToolBar& operator=(const ToolBar&) = delete;
};

#endif  // TOOLBAR_H
