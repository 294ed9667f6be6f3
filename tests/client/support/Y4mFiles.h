#ifndef Y4M_FILES_H
#define Y4M_FILES_H

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QString>
#include <QVector>

// Y4M files for the file camera: 4:2:0 pictures whose left half is one colour and right half
// another, in the limited-range BT.601 levels a converter reads back as those colours.
namespace y4mfiles {

struct Halves {
    QColor left;
    QColor right;
};

struct Yuv {
    uchar y, u, v;
};

inline Yuv ToYuv(QColor colour) {
    const double r = colour.redF(), g = colour.greenF(), b = colour.blueF();
    auto clamp = [](double value) { return uchar(qBound(0.0, value + 0.5, 255.0)); };
    return {clamp(16 + 65.481 * r + 128.553 * g + 24.966 * b),
            clamp(128 - 37.797 * r - 74.203 * g + 112.0 * b),
            clamp(128 + 112.0 * r - 93.786 * g - 18.214 * b)};
}

// One picture's planes, Y then U then V.
inline QByteArray Picture(int width, int height, const Halves& halves) {
    const Yuv left = ToYuv(halves.left), right = ToYuv(halves.right);
    QByteArray bytes;
    bytes.reserve(width * height * 3 / 2);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) bytes.append(char(x < width / 2 ? left.y : right.y));
    for (int plane = 0; plane < 2; ++plane)
        for (int y = 0; y < height / 2; ++y)
            for (int x = 0; x < width / 2; ++x) {
                const Yuv& side = x < width / 4 ? left : right;
                bytes.append(char(plane == 0 ? side.u : side.v));
            }
    return bytes;
}

// A whole file: the stream header with the given frame rate ("N:D") and the pictures in order.
inline QByteArray File(int width, int height, const QByteArray& rate,
                       const QVector<Halves>& pictures, const QByteArray& extra = "C420jpeg") {
    QByteArray bytes = "YUV4MPEG2 W" + QByteArray::number(width) + " H" +
                       QByteArray::number(height) + " F" + rate + " Ip A1:1 " + extra + "\n";
    for (const Halves& picture : pictures) bytes += "FRAME\n" + Picture(width, height, picture);
    return bytes;
}

inline bool Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

}  // namespace y4mfiles

#endif
