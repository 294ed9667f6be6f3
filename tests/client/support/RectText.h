#ifndef RECT_TEXT_H
#define RECT_TEXT_H

#include <QRect>
#include <QString>

// "X,Y WxH", for a failure's message about where a window is.
inline QString RectText(const QRect& aRect) {
    return QStringLiteral("%1,%2 %3x%4")
        .arg(aRect.x())
        .arg(aRect.y())
        .arg(aRect.width())
        .arg(aRect.height());
}

#endif
