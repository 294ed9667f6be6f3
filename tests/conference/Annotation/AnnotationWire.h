/*
 * Builds annotation byte strings by hand and turns annotation objects into comparable text. Small
 * builders each return the bytes of one field or group, low byte first for numbers, and operator+=
 * joins them in layout order, so the expected string in a test reads as its field list. Dump works
 * from the other end: it finds the object's class by dynamic_cast and prints its fields through
 * the getters. Tests treat two objects as equal when their dumps match, so a field missing from
 * Dump goes unnoticed there.
 */
#ifndef ANNOTATION_WIRE_H
#define ANNOTATION_WIRE_H

#include <sstream>
#include <string>
#include <vector>

#include "conference/Annotation/BrenAnnotation.h"

// Builders of annotation byte strings written from the wire layout (not from the encoder), and
// a dump of every field an annotation object exposes, for field-for-field comparison.
namespace annotationwire {

typedef std::vector<unsigned char> Bytes;

// Argument-dependent lookup does not find this operator, because Bytes is a plain std::vector:
// callers outside the namespace need a using directive. `more` must not be `out` itself, since
// insert may not take a range from its own vector.
inline Bytes& operator+=(Bytes& out, const Bytes& more) {
    out.insert(out.end(), more.begin(), more.end());
    return out;
}

inline Bytes U8(unsigned value) { return Bytes{static_cast<unsigned char>(value)}; }
// Bits above the sixteenth are dropped by the casts; 300 (0x012C) gives 2C 01.
inline Bytes U16(unsigned value) {
    return Bytes{static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8)};
}
inline Bytes U32(unsigned value) {
    return Bytes{static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                 static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
}
// The conversion to unsigned keeps the two's complement pattern, so -2 travels as FE FF FF FF.
inline Bytes I32(int value) { return U32(static_cast<unsigned>(value)); }
// Red, green, blue: the top byte of a colour never travels.
inline Bytes Rgb(unsigned color) {
    return Bytes{static_cast<unsigned char>(color), static_cast<unsigned char>(color >> 8),
                 static_cast<unsigned char>(color >> 16)};
}
// Twelve bytes that start each annotation string; the offsets used in the tests count from here.
inline Bytes Head(unsigned type, unsigned user, unsigned id) {
    Bytes out = U32(type);
    out += U32(user);
    out += U32(id);
    return out;
}
// UTF-16 code units in host order, with the two-byte terminator when `terminated`.
inline Bytes Utf16(const std::u16string& text, bool terminated) {
    // The text is copied as raw bytes, two for each code unit. An empty text with `terminated` set
    // still yields the two zero bytes.
    Bytes out(reinterpret_cast<const unsigned char*>(text.data()),
              reinterpret_cast<const unsigned char*>(text.data() + text.size()));
    if (terminated) out += U16(0);
    return out;
}

inline std::string Hex(const Bytes& bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char byte : bytes) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xF];
    }
    return text;
}

// With a count of zero GetPoints() is never dereferenced, so a shape whose point array is null can
// be dumped.
template <class Shape>
void DumpPoints(std::ostringstream& out, Shape* shape) {
    out << " points=" << shape->GetPointCount() << ":";
    for (int i = 0; i < shape->GetPointCount(); ++i) {
        out << "(" << shape->GetPoints()[i].x << "," << shape->GetPoints()[i].y << ")";
    }
}

// `units` counts UTF-16 units, not bytes, and the two terminator bytes are read as well: 3 units
// read 8 bytes. The buffer must really hold that terminator.
inline std::string Terminated(const unsigned char* buffer, int units) {
    if (!buffer) return "none";
    return Hex(Bytes(buffer, buffer + 2 * units + 2));
}

// Every field of the object that the byte string carries; the NDF flag and the page-object id
// are left out, as they never travel.
inline std::string Dump(bvkconf::CBrenAntBase* object) {
    using namespace bvkconf;
    std::ostringstream out;
    if (!object) return "null";
    out << "type=" << object->GetAtnType() << " user=" << object->GetUserID()
        << " id=" << object->GetAtnObjectID();
    // An object that matches none of the branches prints only its type, user and id.
    if (auto* line = dynamic_cast<CBrenAntLine*>(object)) {
        DumpPoints(out, line);
        out << " style=" << int(line->GetLineType()) << " width=" << line->GetLineWidth()
            << " color=" << line->GetLineColor();
    } else if (auto* rect = dynamic_cast<CBrenAntRect*>(object)) {
        DumpPoints(out, rect);
        out << " style=" << int(rect->GetFillType()) << " width=" << rect->GetLineWidth()
            << " color=" << rect->GetLineColor();
    } else if (auto* check = dynamic_cast<CBrenAntCheckObject*>(object)) {
        DumpPoints(out, check);
        out << " style=" << int(check->GetCheckType()) << " width=" << check->GetLineWidth()
            << " color=" << check->GetLineColor();
    } else if (auto* multi = dynamic_cast<CBrenAntMultiPoints*>(object)) {
        DumpPoints(out, multi);
        tagrect bound{0, 0, 0, 0};
        multi->GetBound(bound);
        out << " bound=" << bound.left << "," << bound.top << "," << bound.right << ","
            << bound.bottom;
        // These are separate ifs, not an else chain, because a highlighter is also a polyline and
        // has to print width and colour before its own two fields.
        if (auto* polyline = dynamic_cast<CBrenAntPolyline*>(object)) {
            out << " width=" << polyline->GetLineWidth() << " color=" << polyline->GetLineColor();
        }
        if (auto* hilight = dynamic_cast<CBrenAntHilight*>(object)) {
            out << " hilight=" << hilight->GetHiLightColor()
                << " mode=" << int(hilight->GetHiLightMode());
        }
        // The polygon id is printed although the polygon's byte layout has no place for it, so a
        // sent id of 42 shows up as 0 after decoding.
        if (auto* polygon = dynamic_cast<CBrenAntPolygon*>(object)) {
            out << " width=" << polygon->GetLineWidth() << " color=" << polygon->GetLineColor()
                << " polygon=" << polygon->GetPolygonID();
        }
    } else if (auto* pointer = dynamic_cast<CBrenAntPointer*>(object)) {
        out << " at=" << pointer->GetPoint().x << "," << pointer->GetPoint().y
            << " color=" << pointer->GetColor() << " bmp=" << pointer->GetBmpid()
            << " zoom=" << pointer->GetNeedZoom() << " label=" << pointer->GetdataLength() << ":"
            << Terminated(pointer->GetName(), pointer->GetdataLength());
    } else if (auto* text = dynamic_cast<CBrenAntText*>(object)) {
        // The one-byte font fields are cast to int below, as a stream would print them as
        // characters. The face name is dumped as its whole array, so bytes behind the name count
        // in a comparison too.
        CConfLogFont font = text->GetFont();
        tagrect bound = text->GetBound();
        out << " bound=" << bound.left << "," << bound.top << "," << bound.right << ","
            << bound.bottom << " at=" << text->GetPoint().x << "," << text->GetPoint().y
            << " color=" << text->GetColor() << " angle=" << text->GetAngle()
            << " font=" << font.lfHeight << "," << font.lfWidth << "," << font.lfEscapement << ","
            << font.lfOrientation << "," << font.lfWeight << "," << int(font.lfItalic) << ","
            << int(font.lfUnderline) << "," << int(font.lfStrikeOut) << "," << int(font.lfCharSet)
            << "," << int(font.lfOutPrecision) << "," << int(font.lfClipPrecision) << ","
            << int(font.lfQuality) << "," << int(font.lfPitchAndFamily) << ","
            << Hex(Bytes(font.lfFaceName, font.lfFaceName + sizeof(font.lfFaceName)))
            << " text=" << text->GetTextlen() << ":"
            << (text->GetTextlen() > 0 ? Terminated(text->GetText(), text->GetTextlen()) : "");
    } else if (auto* custom = dynamic_cast<CBrenAntCustom*>(object)) {
        DumpPoints(out, custom);
        out << " color=" << custom->GetColor() << " angle=" << custom->GetAngle() << " buffer="
            << Hex(Bytes(custom->GetAntBuff(), custom->GetAntBuff() + custom->GetAntBuffLen()));
    }
    return out.str();
}

}  // namespace annotationwire

#endif
