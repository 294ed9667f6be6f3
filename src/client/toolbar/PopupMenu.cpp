#include "client/toolbar/PopupMenu.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "client/toolbar/PopupMenuItem.h"

namespace {
const int kWidth = 120;
// The layout's top and bottom margins; the bottom one holds the pointer arrow.
const int kVerticalFrame = 26;
const int kArrowHeight = 10;
// The menu's dark grey, opaque now that no desktop is to show through it.
const QColor kBackground(40, 40, 40);
}  // namespace

PopupMenu::PopupMenu(MyButton* button)
    : QWidget(nullptr), m_button(button), m_layout(new QVBoxLayout(this)) {
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    installEventFilter(this);
    m_layout->setContentsMargins(0, 8, 0, 18);
    m_layout->setSpacing(4);
    setFixedWidth(kWidth);
}

PopupMenu::~PopupMenu() { qDeleteAll(m_items); }

void PopupMenu::addItem(PopupMenuItem* item) {
    connect(item, &PopupMenuItem::action, this, &PopupMenu::onItemAction);
    connect(item, &PopupMenuItem::mouseOver, this, &PopupMenu::onItemMouseOver);
    item->setMenu(this);
    if (item->widget()) m_layout->addWidget(item->widget());
    m_items.append(item);
}

void PopupMenu::onItemAction(const PopupMenuItem* item) {
    emit action(item);
    close();
}

void PopupMenu::onItemMouseOver(const QPoint&) { emit active(); }

bool PopupMenu::eventFilter(QObject* watched, QEvent* event) {
    if (watched == this && event->type() == QEvent::WindowDeactivate) {
        close();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void PopupMenu::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PopupMenu::showEvent(QShowEvent* event) {
    int rows = 0;
    for (PopupMenuItem* item : m_items) {
        item->resize(size());
        rows += item->height();
    }
    resize(kWidth, rows + kVerticalFrame);
    // Cut to its shape rather than drawn on a see-through window: without a compositing
    // desktop a see-through window's clear pixels come out black.
    setMask(QRegion(shape().toFillPolygon().toPolygon()));
    QWidget::showEvent(event);
}

QPainterPath PopupMenu::shape() const {
    const int body = height() - kArrowHeight;
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, width(), body), 5, 5);
    QPainterPath arrow;
    arrow.addPolygon(
        QPolygonF({QPointF(34, body - 1), QPointF(48, body - 1), QPointF(41, height())}));
    return path.united(arrow);
}

void PopupMenu::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.fillPath(shape(), kBackground);
}
