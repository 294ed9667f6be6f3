#ifndef LIBRARY_TEXT_H
#define LIBRARY_TEXT_H

#include <QByteArray>
#include <QString>

// Text as the library hands it to the client: UTF-16 little-endian bytes, no terminator.
inline QByteArray LibraryText(const QString& text) {
    QByteArray bytes;
    for (QChar unit : text) {
        bytes.append(static_cast<char>(unit.unicode() & 0xFF));
        bytes.append(static_cast<char>(unit.unicode() >> 8));
    }
    return bytes;
}

#endif
