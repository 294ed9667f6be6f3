#include "client/toolbar/ToolBar.h"

#include <QRect>

ToolBar::ToolBar(ToolItem* parent) : m_parent(parent) {}

ToolBar::~ToolBar() { qDeleteAll(m_items); }

QSize ToolBar::size() const {
    int width = 0;
    for (const ToolItem* item : m_items) width += item->size().width();
    return QSize(width, m_height);
}

void ToolBar::alignTo(int x) { placeItemsFrom(x); }

void ToolBar::placeItemsFrom(int x) {
    m_x = x;
    int next = x;
    for (ToolItem* item : m_items) {
        item->alignTo(next);
        next += item->size().width();
    }
}

int ToolBar::parentWidth() const { return m_parent ? m_parent->size().width() : 0; }

void ToolBar::setSize(const QSize& size) { m_height = size.height(); }

void ToolBar::add(ToolItem* item, unsigned int width, unsigned int height) {
    m_height = static_cast<int>(height);
    item->setSize(QSize(static_cast<int>(width), static_cast<int>(height)));
    item->alignTo(m_x);
    m_items.append(item);
    setSize(size());
}

void ToolBar::mouseMove(const QPoint& point) {
    if (QRect(QPoint(m_x, m_y), size()).contains(point))
        onMouseOver(point);
    else
        onMouseLeft(point);
    for (ToolItem* item : m_items) item->mouseMove(point);
}

void ToolBar::mouseLeft(const QPoint& point) {
    for (ToolItem* item : m_items) item->mouseLeft(point);
}

void ToolBar::mouseDown(const QPoint& point) {
    for (ToolItem* item : m_items) item->mouseDown(point);
}

void ToolBar::mouseUp(const QPoint& point) {
    for (ToolItem* item : m_items) item->mouseUp(point);
}

void ToolBar::onMouseOver(const QPoint&) {}

void ToolBar::onMouseLeft(const QPoint&) {}

void ToolBar::paint(QPainter& painter) {
    for (ToolItem* item : m_items) item->paint(painter);
}

void ToolBar::setTitle(const QString& text, const QFont& font) {
    m_title = text;
    m_titleFont = font;
}

void ToolBar::del(ToolItem* item) { m_items.removeOne(item); }
