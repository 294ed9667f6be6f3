#ifndef CUTIL_H
#define CUTIL_H

#include <QString>

// Small conversions between what the library and the document view deliver and what Qt
// shows. Stateless; every function may be called from any thread.
class CUtil {
public:
    CUtil() {}

    // UTF-16 little-endian bytes, cut at the first zero unit; an odd last byte is ignored.
    static QString UnicodeToString(const unsigned char* data, int byteLength);
    // The hundreds scale of font weights onto Qt's; any other value comes back unchanged.
    static int SdkWeightToQtWeight(int weight);
    // Negative character heights onto point sizes; any other value comes back unchanged.
    static int SdkHeightToQtHeight(int height);
    // Chinese face names onto the families this desktop has; others come back unchanged.
    static QString SdkFontFaceNameToQtFontFaceName(QString face);
    // The login name of the real user running the program; empty when it has no entry.
    static QString GetSystemUserName();
    // Turns the optional traces of the roster and document classes on.
    static bool DebugEnable();
};

#endif
