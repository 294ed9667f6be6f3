/*
 * Turns pointer events into one of three looks and asks for a repaint through a signal; paint then
 * picks the image by look. The toolbar positions the button through alignTo, which moves x only,
 * while y stays 0.
 */
#include "client/toolbar/MyButton.h"

#include <QImage>
#include <QPainter>

MyButton::MyButton() = default;

QRect MyButton::rect() const { return QRect(m_x, m_y, m_size.width(), m_size.height()); }

QSize MyButton::size() const { return m_size; }

void MyButton::alignTo(int x) { m_x = x; }

void MyButton::setSize(const QSize& size) { m_size = size; }

void MyButton::add(ToolItem*, unsigned int, unsigned int) {}

void MyButton::setTitle(const QString& text, const QFont&) { m_name = text; }

void MyButton::lookChanged() {
    m_leftApplied = false;
    emit repaint(rect());
}

void MyButton::mouseMove(const QPoint& point) {
    if (rect().contains(point))
        onMouseOver(point);
    else
        onMouseLeft(point);
}

void MyButton::mouseLeft(const QPoint& point) { onMouseLeft(point); }

void MyButton::onMouseOver(const QPoint&) {
    m_look = LookOn;
    lookChanged();
}

void MyButton::onMouseLeft(const QPoint&) {
    // Set ahead of the check below, so that the look is right even when no repaint is asked for
    // here.
    m_look = (m_keepSelected && m_selected) ? LookDown : LookNormal;
    // Pointer moves outside the button arrive here again and again; only the first after a look
    // change repaints.
    if (m_leftApplied) return;
    emit repaint(rect());
    m_leftApplied = true;
}

void MyButton::mouseDown(const QPoint& point) {
    if (!rect().contains(point)) return;
    m_look = LookDown;
    lookChanged();
}

void MyButton::mouseUp(const QPoint& point) {
    if (!rect().contains(point)) return;
    m_look = LookOn;
    lookChanged();
    emit clicked(m_name);
}

void MyButton::ChanggeSelectState(bool selected) {
    m_selected = selected;
    onMouseLeft(QPoint(0, 0));
    // Needed because onMouseLeft asks for no repaint when the last leave was already applied.
    emit repaint(rect());
}

void MyButton::paint(QPainter& painter) {
    const QString& path =
        m_look == LookOn ? m_onImage : (m_look == LookDown ? m_downImage : m_normalImage);
    // Loaded at every paint, so that an owner may swap the paths at any time.
    if (path.isEmpty()) return;
    QImage image(path);
    // The image is scaled to the button's rectangle; one that fails to load draws nothing.
    if (!image.isNull()) painter.drawImage(rect(), image);
}
