#ifndef DESKTOPFRAMES_H
#define DESKTOPFRAMES_H

#include <QByteArray>
#include <QColor>

#include "client/mainwindow/AsFrame.h"

// RGB888 pictures as the sharing component delivers them: each row padded with zero bytes by
// the pixels its width is short of a multiple of 4.
namespace DesktopFrames {

inline QByteArray solid(int width, int height, const QColor& colour) {
    QByteArray bytes;
    bytes.reserve(AsFrame::rowBytes(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bytes.append(char(colour.red()));
            bytes.append(char(colour.green()));
            bytes.append(char(colour.blue()));
        }
        bytes.append(QByteArray(AsFrame::rowBytes(width) - width * 3, '\0'));
    }
    return bytes;
}

}  // namespace DesktopFrames

#endif  // DESKTOPFRAMES_H
