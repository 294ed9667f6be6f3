#ifndef TOOLITEM_H
#define TOOLITEM_H

#include <QFont>
#include <QPoint>
#include <QSize>
#include <QString>

class QPainter;

// A painted item of a toolbar: a button or a group of items. Items are not widgets; the toolbar
// widget routes its mouse events and its painting to them. GUI thread only.
class ToolItem {
public:
    virtual ~ToolItem() = default;
    virtual QSize size() const = 0;
    // A leaf takes x as its left edge; a bar lays its items out from it.
    virtual void alignTo(int x) = 0;
    virtual void setSize(const QSize& size) = 0;
    // Containers add a child; a leaf does nothing.
    virtual void add(ToolItem* item, unsigned int width, unsigned int height) = 0;
    virtual void mouseMove(const QPoint& point) = 0;
    virtual void mouseLeft(const QPoint& point) = 0;
    virtual void mouseDown(const QPoint& point) = 0;
    virtual void mouseUp(const QPoint& point) = 0;
    virtual void onMouseOver(const QPoint& point) = 0;
    virtual void onMouseLeft(const QPoint& point) = 0;
    virtual void paint(QPainter& painter) = 0;
    virtual void setTitle(const QString& text, const QFont& font) = 0;
};

#endif  // TOOLITEM_H
