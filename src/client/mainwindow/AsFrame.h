#ifndef ASFRAME_H
#define ASFRAME_H

#include <QByteArray>
#include <QMetaType>

// One shared-desktop picture on its way from the library's viewer thread to the GUI: a copy of
// the RGB888 rows and the size announced for them. Keeping the two together means a size
// change between frames can never pair a picture with the wrong size. The library ends each
// row of 3 x width bytes with as many zero bytes as the width is short of a multiple of 4.
struct AsFrame {
    QByteArray bytes;
    int width = 0;
    int height = 0;

    static int rowBytes(int width) { return width * 3 + (width % 4 ? 4 - width % 4 : 0); }
    int rowBytes() const { return rowBytes(width); }

    // True when the bytes hold all the rows of the width x height picture.
    bool isComplete() const {
        return width > 0 && height > 0 &&
               static_cast<qint64>(bytes.size()) >= static_cast<qint64>(rowBytes()) * height;
    }
};

Q_DECLARE_METATYPE(AsFrame)

#endif  // ASFRAME_H
