#ifndef DESKTOPFRAMES_H
#define DESKTOPFRAMES_H

#include <QByteArray>
#include <QColor>

// Packed RGB888 pictures as the sharing component delivers them.
namespace DesktopFrames {

inline QByteArray solid(int width, int height, const QColor& colour) {
    QByteArray bytes;
    bytes.reserve(width * height * 3);
    for (int i = 0; i < width * height; ++i) {
        bytes.append(char(colour.red()));
        bytes.append(char(colour.green()));
        bytes.append(char(colour.blue()));
    }
    return bytes;
}

}  // namespace DesktopFrames

#endif  // DESKTOPFRAMES_H
