/*
 * Turns annotations into bytes and back. Every full record opens with the same head of type, user
 * id and object id, and the fields of its kind follow without names or padding, so a writer and
 * its reader must change together and keep one order. The string form of AntBaseSerializeToData
 * picks the writer by the object's type tag. The readers are not chosen here: the caller hands
 * over an object of the right class. A reader that returns 0 may already have changed the object's
 * head and some fields.
 */
#include "conference/Annotation/CAtnPackage.h"

#include <vector>

#include "conference/Ds/CEMMemArchive.h"
#include "util/h/RtString.h"

using namespace bvkconf;

namespace {
// Three 32-bit values: type, user id and object id.
const unsigned kHeadLength = 12;
// Two 32-bit coordinates, x then y.
const unsigned kPointLength = 8;
const unsigned kGrowBy = 4096;
const unsigned kMaxLabelUnits = 0xFFFF;  // the label length travels as a u16

// Sends three bytes, lowest first, and drops the top one: 0x00336699 goes out as 0x99, 0x66, 0x33.
void WriteColor(CEMArchive& ar, unsigned color) {
    ar << static_cast<unsigned char>(color & 0xFF)
       << static_cast<unsigned char>((color >> 8) & 0xFF)
       << static_cast<unsigned char>((color >> 16) & 0xFF);
}

// Reverses WriteColor: 0x99, 0x66, 0x33 give 0x00336699 again, with the top byte 0.
unsigned ReadColor(CEMArchive& ar) {
    unsigned char red = 0, green = 0, blue = 0;
    ar >> red >> green >> blue;
    return red | (green << 8) | (blue << 16);
}

// Writes no count; a caller whose reader needs one writes it first. Null points write nothing,
// whatever the count.
void WritePoints(CEMArchive& ar, const __tagPoint* points, int count) {
    for (int i = 0; points && i < count; ++i) ar << points[i].x << points[i].y;
}

void WriteBound(CEMArchive& ar, const tagrect& bound) {
    ar << bound.left << bound.top << bound.right << bound.bottom;
}

tagrect ReadBound(CEMArchive& ar) {
    tagrect bound{0, 0, 0, 0};
    ar >> bound.left >> bound.top >> bound.right >> bound.bottom;
    return bound;
}

// Reads `count` points when the string holds them all; false (nothing read) otherwise.
bool ReadPoints(CEMArchive& ar, unsigned count, std::vector<__tagPoint>& points) {
    // The product is taken in 64 bits: a count of 0x20000000 needs 2^32 bytes, which 32 bits would
    // wrap to 0 and let through. Checking before the resize also keeps a bad count from causing a
    // huge allocation.
    if (static_cast<unsigned long long>(count) * kPointLength > ar.BytesLeft()) return false;
    points.resize(count);
    for (__tagPoint& point : points) ar >> point.x >> point.y;
    return true;
}

// The two-point kinds: the head, the points held (no count), the style byte, width, colour.
template <class Shape, unsigned char (Shape::*GetStyle)() const>
int WriteTwoPoint(CEMArchive& ar, Shape* object) {
    // The object is null when the dispatcher's dynamic_cast finds another class than the tag
    // promises.
    if (!object) return 0;
    CAtnPackager::AntPointsSerializeToArchive(ar, object);
    // With two points the record takes 12 + 16 + 1 + 4 + 3 = 36 bytes.
    ar << (object->*GetStyle)() << object->GetLineWidth();
    WriteColor(ar, object->GetLineColor());
    return 1;
}

// The setter is a template argument, so line, rect and check share one layout and differ only in
// what the style byte means.
template <class Shape, void (Shape::*SetStyle)(unsigned char)>
int ReadTwoPoint(CEMArchive& ar, Shape* object) {
    if (!object || !CAtnPackager::AntPointsSerializeFromArchive(ar, object)) return 0;
    unsigned char style = 0;
    int width = 0;
    ar >> style >> width;
    (object->*SetStyle)(style);
    object->SetLineWidth(width);
    object->SetLineColor(ReadColor(ar));
    return 1;
}

template <class Shape>
void WriteWidthAndColor(CEMArchive& ar, Shape* object) {
    ar << object->GetLineWidth();
    WriteColor(ar, object->GetLineColor());
}

template <class Shape>
void ReadWidthAndColor(CEMArchive& ar, Shape* object) {
    int width = 0;
    ar >> width;
    object->SetLineWidth(width);
    object->SetLineColor(ReadColor(ar));
}
}  // namespace

// Writes the 12-byte head; every other writer calls this first.
int CAtnPackager::AntBaseSerializeToArchive(CEMArchive& ar, CBrenAntBase* object) {
    if (!object) return 0;
    ar << object->GetAtnType() << object->GetUserID() << object->GetAtnObjectID();
    return 1;
}

// Takes the type from the stream without comparing it with the object's class, so the object ends
// up with the sender's tag.
int CAtnPackager::AntBaseSerializeFromArchive(CEMArchive& ar, CBrenAntBase* object) {
    if (!object) return 0;
    int type = 0;
    unsigned userId = 0, objectId = 0;
    ar >> type >> userId >> objectId;
    object->SetAtnObjectID(objectId);
    object->SetAtnType(type);
    object->SetUserID(userId);
    return 1;
}

int CAtnPackager::AntPointsSerializeToArchive(CEMArchive& ar, CBrenAntPoints* object) {
    if (!object) return 0;
    AntBaseSerializeToArchive(ar, object);
    // The reader takes exactly two points and there is no count, so the object must hold two for
    // the style byte to land where it is expected.
    WritePoints(ar, object->GetPoints(), object->GetPointCount());
    return 1;
}

int CAtnPackager::AntPointsSerializeFromArchive(CEMArchive& ar, CBrenAntPoints* object) {
    if (!object) return 0;
    AntBaseSerializeFromArchive(ar, object);
    __tagPoint points[2] = {{0, 0}, {0, 0}};
    ar >> points[0].x >> points[0].y >> points[1].x >> points[1].y;
    object->SetPoints(points, 2);
    return 1;
}

int CAtnPackager::AntLineSerializeToArchive(CEMArchive& ar, CBrenAntLine* object) {
    return WriteTwoPoint<CBrenAntLine, &CBrenAntLine::GetLineType>(ar, object);
}

int CAtnPackager::AtnRectSerializeToArchive(CEMArchive& ar, CBrenAntRect* object) {
    return WriteTwoPoint<CBrenAntRect, &CBrenAntRect::GetFillType>(ar, object);
}

int CAtnPackager::AtnCheckSerializeToArchive(CEMArchive& ar, CBrenAntCheckObject* object) {
    return WriteTwoPoint<CBrenAntCheckObject, &CBrenAntCheckObject::GetCheckType>(ar, object);
}

int CAtnPackager::AntLineSerializeFromArchive(CEMArchive& ar, CBrenAntLine* object) {
    return ReadTwoPoint<CBrenAntLine, &CBrenAntLine::SetLineType>(ar, object);
}

int CAtnPackager::AtnRectSerializeFromArchive(CEMArchive& ar, CBrenAntRect* object) {
    return ReadTwoPoint<CBrenAntRect, &CBrenAntRect::SetFillType>(ar, object);
}

int CAtnPackager::AtnCheckSerializeFromArchive(CEMArchive& ar, CBrenAntCheckObject* object) {
    return ReadTwoPoint<CBrenAntCheckObject, &CBrenAntCheckObject::SetCheckType>(ar, object);
}

// Layout: head, bound, 32-bit count, points. That makes 32 + 8n bytes for n points, before the
// fields a derived kind adds.
int CAtnPackager::AntMultiSerializeToArchive(CEMArchive& ar, CBrenAntMultiPoints* object) {
    if (!object) return 0;
    AntBaseSerializeToArchive(ar, object);
    tagrect bound{0, 0, 0, 0};
    // GetBound recomputes the bound first, so points changed since the last call are covered.
    // Points (10, 20) and (30, 40) send 0, 0, 30, 40.
    object->GetBound(bound);
    WriteBound(ar, bound);
    int count = object->GetPointCount();
    ar << static_cast<unsigned>(count);
    WritePoints(ar, object->GetPoints(), count);
    return 1;
}

int CAtnPackager::AntMultiSerializeFromArchive(CEMArchive& ar, CBrenAntMultiPoints* object) {
    if (!object) return 0;
    AntBaseSerializeFromArchive(ar, object);
    // The sixteen bytes must still be consumed, or the count would be read out of the bound.
    ReadBound(ar);  // the receiver's bound always comes from its own points
    unsigned count = 0;
    ar >> count;
    std::vector<__tagPoint> points;
    // On failure the object keeps its old points but already has the new head.
    if (!ReadPoints(ar, count, points)) return 0;
    object->SetPoints(points.data(), static_cast<int>(points.size()));
    return 1;
}

// A null object needs no check here, as the inner writer returns 0 for it before anything is
// written.
int CAtnPackager::AntPolySerializeToArchive(CEMArchive& ar, CBrenAntPolyline* object) {
    if (!AntMultiSerializeToArchive(ar, object)) return 0;
    WriteWidthAndColor(ar, object);
    return 1;
}

int CAtnPackager::AntPolySerializeFromArchive(CEMArchive& ar, CBrenAntPolyline* object) {
    if (!AntMultiSerializeFromArchive(ar, object)) return 0;
    ReadWidthAndColor(ar, object);
    return 1;
}

int CAtnPackager::AntPolygonSerializeToArchive(CEMArchive& ar, CBrenAntPolygon* object) {
    if (!AntMultiSerializeToArchive(ar, object)) return 0;
    WriteWidthAndColor(ar, object);
    return 1;
}

// Shares the polyline layout. The polygon id is not part of the record, so the object keeps the
// one it has.
int CAtnPackager::AntPolygonSerializeFromArchive(CEMArchive& ar, CBrenAntPolygon* object) {
    if (!AntMultiSerializeFromArchive(ar, object)) return 0;
    ReadWidthAndColor(ar, object);
    return 1;
}

int CAtnPackager::AntHilightSerializeToArchive(CEMArchive& ar, CBrenAntHilight* object) {
    if (!AntPolySerializeToArchive(ar, object)) return 0;
    // This colour travels as a whole 32-bit value, unlike the line colour before it, which takes
    // three bytes. With two points the record is 48 + 7 + 5 = 60 bytes.
    ar << object->GetHiLightColor() << object->GetHiLightMode();
    return 1;
}

int CAtnPackager::AntHilightSerializeFromArchive(CEMArchive& ar, CBrenAntHilight* object) {
    if (!AntPolySerializeFromArchive(ar, object)) return 0;
    unsigned color = 0;
    unsigned char mode = 0;
    ar >> color >> mode;
    object->SetHiLightColor(color);
    object->SetHiLightMode(mode);
    return 1;
}

int CAtnPackager::AntPointerSerializeToArchive(CEMMemArchive& ar, CBrenAntPointer* object) {
    if (!object) return 0;
    AntBaseSerializeToArchive(ar, object);
    __tagPoint point = object->GetPoint();
    // Colour goes as 32 bits here. Without a label the record ends after this line, at 12 + 20 =
    // 32 bytes.
    ar << point.x << point.y << object->GetColor() << object->GetBmpid() << object->GetNeedZoom();
    // A label set with zero bytes still has a buffer, so it is sent as length 0 and a terminator;
    // only a pointer that has no buffer sends nothing.
    if (object->GetName()) {
        // The stored count covers a length left in bytes: after SetName with 10 bytes alone the
        // length is 10, but the buffer holds 5 units, so 5 is sent.
        unsigned units = static_cast<unsigned>(object->GetStoredNameUnits());
        if (units > kMaxLabelUnits) units = kMaxLabelUnits;
        ar << static_cast<unsigned short>(units);
        // The label, then its terminator, written apart so that a label cut to what the
        // length can say still ends in one.
        if (units) ar.Write(object->GetName(), units * 2);
        ar << static_cast<unsigned short>(0);
    }
    return 1;
}

int CAtnPackager::AntPointerSerializeFromArchive(CEMArchive& ar, CBrenAntPointer* object) {
    if (!object) return 0;
    AntBaseSerializeFromArchive(ar, object);
    __tagPoint point{0, 0};
    unsigned color = 0;
    int bmpId = 0, needZoom = 0;
    ar >> point.x >> point.y >> color >> bmpId >> needZoom;
    object->SetPoint(point);
    object->SetMyColor(color);
    object->SetBmpid(bmpId);
    object->SetNeedZoom(needZoom);
    // A pointer sent without a label ends here.
    if (ar.BytesLeft() < 2) return 1;
    unsigned short units = 0;
    ar >> units;
    // Counts the terminator too and is widened before adding: 65,535 units give 131,072 bytes.
    unsigned bytes = (static_cast<unsigned>(units) + 1) * 2;
    if (bytes > ar.BytesLeft()) return 0;
    std::vector<unsigned char> label(bytes);
    ar.Read(label.data(), bytes);
    // SetName takes bytes, adds its own terminator and sets the length to the byte count, so the
    // length in units must be set after it. For 5 units, 12 bytes are read, 10 are passed on, and
    // the length goes from 10 to 5.
    object->SetName(label.data(), 2 * units);
    object->Setdatalength(units);
    return 1;
}

int CAtnPackager::AntTextSerializeToArchive(CEMMemArchive& ar, CBrenAntText* object) {
    if (!object) return 0;
    AntBaseSerializeToArchive(ar, object);
    WriteBound(ar, object->GetBound());
    __tagPoint point = object->GetPoint();
    ar << point.x << point.y;
    WriteColor(ar, object->GetColor());
    ar << object->GetAngle();
    CConfLogFont font = object->GetFont();
    ar << font.lfHeight << font.lfWidth << font.lfEscapement << font.lfOrientation << font.lfWeight;
    ar << static_cast<char>(font.lfItalic) << static_cast<char>(font.lfUnderline)
       << static_cast<char>(font.lfStrikeOut) << static_cast<char>(font.lfCharSet)
       << static_cast<char>(font.lfOutPrecision) << static_cast<char>(font.lfClipPrecision)
       << static_cast<char>(font.lfQuality) << static_cast<char>(font.lfPitchAndFamily);
    // All 32 bytes go out, whatever the length of the name, so the field has a fixed size.
    ar.Write(font.lfFaceName, sizeof(font.lfFaceName));
    // The length goes as it is stored, and only bytes the buffer holds follow it.
    int units = object->GetText() ? object->GetStoredTextUnits() : 0;
    // A length of 0 stands alone, with no terminator behind it; the reader relies on this.
    ar << units;
    // Sends the units and the two bytes after them: 3 units make 8 bytes. If the set length is
    // below what is stored, those two bytes are text, not zero; the reader passes on only the
    // units and SetText ends them itself.
    if (units > 0) ar.Write(object->GetText(), 2 * static_cast<unsigned>(units) + 2);
    return 1;
}

int CAtnPackager::AntTextSerializeFromArchive(CEMArchive& ar, CBrenAntText* object) {
    if (!object) return 0;
    AntBaseSerializeFromArchive(ar, object);
    object->SetBound(ReadBound(ar));
    __tagPoint point{0, 0};
    ar >> point.x >> point.y;
    object->SetPoint(point);
    object->SetColor(ReadColor(ar));
    int angle = 0;
    ar >> angle;
    object->SetAngle(angle);
    CConfLogFont font;
    ar >> font.lfHeight >> font.lfWidth >> font.lfEscapement >> font.lfOrientation >> font.lfWeight;
    char flags[8] = {0};
    // The order must match the writer's, since nothing in the stream marks which byte is which.
    for (char& flag : flags) ar >> flag;
    font.lfItalic = static_cast<unsigned char>(flags[0]);
    font.lfUnderline = static_cast<unsigned char>(flags[1]);
    font.lfStrikeOut = static_cast<unsigned char>(flags[2]);
    font.lfCharSet = static_cast<unsigned char>(flags[3]);
    font.lfOutPrecision = static_cast<unsigned char>(flags[4]);
    font.lfClipPrecision = static_cast<unsigned char>(flags[5]);
    font.lfQuality = static_cast<unsigned char>(flags[6]);
    font.lfPitchAndFamily = static_cast<unsigned char>(flags[7]);
    ar.Read(font.lfFaceName, sizeof(font.lfFaceName));
    object->SetFont(font);
    int units = 0;
    ar >> units;
    if (units < 0) return 0;
    // Computed in 64 bits because the largest length, 2,147,483,647, needs exactly 2^32 bytes,
    // which would wrap to 0 in 32.
    unsigned long long bytes = 2ULL * static_cast<unsigned>(units) + 2;
    if (units > 0 && bytes > ar.BytesLeft()) return 0;
    object->SetTextlen(units);
    // An empty text still gets a two-byte buffer, so GetText returns a terminator rather than null
    // after reading.
    std::vector<unsigned char> text(static_cast<size_t>(units > 0 ? bytes : 2), 0);
    if (units > 0) ar.Read(text.data(), static_cast<unsigned>(bytes));
    object->SetText(text.data(), units);
    return 1;
}

// Layout: head, three colour bytes, angle, point count, points, buffer length, buffer. That is 27
// + 8n bytes plus the buffer for n points.
int CAtnPackager::AntCustomSerializeToArchive(CEMMemArchive& ar, CBrenAntCustom* object) {
    if (!object) return 0;
    AntBaseSerializeToArchive(ar, object);
    WriteColor(ar, object->GetColor());
    ar << object->GetAngle();
    int count = object->GetPointCount();
    ar << static_cast<unsigned>(count);
    WritePoints(ar, object->GetPoints(), count);
    int length = object->GetAntBuffLen();
    ar << length;
    if (length > 0) ar.Write(object->GetAntBuff(), static_cast<unsigned>(length));
    return 1;
}

int CAtnPackager::AtnCustomSerializeFromArchive(CEMArchive& ar, CBrenAntCustom* object) {
    if (!object) return 0;
    AntBaseSerializeFromArchive(ar, object);
    object->SetColor(ReadColor(ar));
    int angle = 0;
    ar >> angle;
    object->SetAngle(angle);
    unsigned count = 0;
    ar >> count;
    std::vector<__tagPoint> points;
    if (!ReadPoints(ar, count, points)) return 0;
    if (count) object->SetPoints(points.data(), static_cast<int>(count));
    int length = 0;
    ar >> length;
    // Checked before the buffer is made, so a negative or overlong length allocates nothing;
    // colour, angle and points may be set by then.
    if (length < 0 || static_cast<unsigned>(length) > ar.BytesLeft()) return 0;
    std::vector<unsigned char> buffer(static_cast<size_t>(length));
    if (length > 0) ar.Read(buffer.data(), static_cast<unsigned>(length));
    // With length 0 this clears the buffer the object held.
    object->SetAntBuff(buffer.data(), length);
    return 1;
}

// Appends the whole record to the string and keeps what the string already holds. The tag, not the
// class, decides the layout: a highlighter tagged as a polyline would lose its own colour and
// mode.
int CAtnPackager::AntBaseSerializeToData(CRtString& out, CBrenAntBase* object) {
    if (!object) return 0;
    CEMMemArchive ar(static_cast<int>(kGrowBy));
    switch (object->GetAtnType()) {
        case ANT_TYPE_LINE:
            AntLineSerializeToArchive(ar, dynamic_cast<CBrenAntLine*>(object));
            break;
        case ANT_TYPE_RECT:
        case ANT_TYPE_ELLIPSE:
            // An ellipse casts to CBrenAntRect because it derives from it; the tag in the head
            // lets the receiver tell them apart.
            AtnRectSerializeToArchive(ar, dynamic_cast<CBrenAntRect*>(object));
            break;
        case ANT_TYPE_CHECK:
            AtnCheckSerializeToArchive(ar, dynamic_cast<CBrenAntCheckObject*>(object));
            break;
        case ANT_TYPE_POLYLINE:
            AntPolySerializeToArchive(ar, dynamic_cast<CBrenAntPolyline*>(object));
            break;
        case ANT_TYPE_HILIGHT:
            AntHilightSerializeToArchive(ar, dynamic_cast<CBrenAntHilight*>(object));
            break;
        case ANT_TYPE_POINTER:
            AntPointerSerializeToArchive(ar, dynamic_cast<CBrenAntPointer*>(object));
            break;
        case ANT_TYPE_TEXT:
            AntTextSerializeToArchive(ar, dynamic_cast<CBrenAntText*>(object));
            break;
        case ANT_TYPE_POLYGON:
            AntPolygonSerializeToArchive(ar, dynamic_cast<CBrenAntPolygon*>(object));
            break;
        case ANT_TYPE_CUSTOM:
            AntCustomSerializeToArchive(ar, dynamic_cast<CBrenAntCustom*>(object));
            break;
        // ANT_TYPE_BASE ends here too, so an object that was never given a drawable type yields no
        // record.
        default:
            break;
    }
    // The writers' results are ignored above; an empty archive is the sign that the tag was
    // unknown or did not fit the class. The string is then left unchanged.
    if (!ar.GetArchiveSize()) return 0;
    out.append(reinterpret_cast<const char*>(ar.GetBuffer()), ar.GetArchiveSize());
    return 1;
}

// Packs the head alone, whatever the kind. A null buffer asks for the size: len becomes 12 and
// nothing is written.
int CAtnPackager::AntBaseSerializeToData(unsigned char* buf, unsigned& len, CBrenAntBase* object) {
    if (!object) return 0;
    if (!buf) {
        len = kHeadLength;
        return 1;
    }
    // A shorter buffer stays untouched and len keeps its value. As the result is 1 here as well,
    // only a len still below 12 tells the caller that nothing was written.
    if (len < kHeadLength) return 1;
    CEMMemArchive ar(buf, len, 0);
    AntBaseSerializeToArchive(ar, object);
    len = kHeadLength;
    return 1;
}
