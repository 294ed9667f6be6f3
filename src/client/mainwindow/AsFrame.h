#ifndef ASFRAME_H
#define ASFRAME_H

#include <QByteArray>
#include <QMetaType>

// One shared-desktop picture on its way from the library's viewer thread to the GUI: a copy of
// the packed RGB888 bytes and the size announced for them. Keeping the two together means a
// size change between frames can never pair a picture with the wrong size.
struct AsFrame {
    QByteArray bytes;
    int width = 0;
    int height = 0;

    // True when the bytes hold the whole width x height x 3 picture.
    bool isComplete() const {
        return width > 0 && height > 0 &&
               static_cast<qint64>(bytes.size()) >= static_cast<qint64>(width) * height * 3;
    }
};

Q_DECLARE_METATYPE(AsFrame)

#endif  // ASFRAME_H
