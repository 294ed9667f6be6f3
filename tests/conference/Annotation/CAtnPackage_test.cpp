/*
 * Checks that annotation objects turn into the expected bytes and back. Cases() pairs a maker for
 * each object with a string put together from the layout; the main test encodes the object,
 * compares the bytes, decodes them, compares dumps and encodes once more. The other tests cover
 * sizes, the class and type of decoded objects, writing the head alone into a caller's buffer, and
 * strings whose counts or lengths do not fit. Objects are held by Annotation, which gives them
 * back through ReleaseObject.
 */
#include "conference/Annotation/CAtnPackage.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "conference/Annotation/AnnotationMgr.h"
#include "conference/Annotation/AnnotationWire.h"
#include "conference/Annotation/AtnObjects.h"
#include "conference/Annotation/BrenAnnotation.h"
#include "util/h/RtString.h"

using namespace bvkconf;
using namespace annotationwire;

namespace {
// Annotation objects are given back through ReleaseObject instead of delete. Held in a unique_ptr,
// they are released even when an ASSERT leaves the test early.
struct Releaser {
    void operator()(CBrenAntBase* object) const {
        if (object) object->ReleaseObject();
    }
};
typedef std::unique_ptr<CBrenAntBase, Releaser> Annotation;

Bytes Encode(CBrenAntBase* object) {
    CRtString out;
    // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
    // function that returns one.
    EXPECT_EQ(1, CAtnPackager::AntBaseSerializeToData(out, object));
    return Bytes(out.begin(), out.end());
}

// The string is taken by value, which gives the decoder a writable buffer and leaves the caller's
// bytes as they were. A refused string comes back as an empty Annotation.
Annotation Decode(Bytes wire) {
    return Annotation(
        CAnnotationMgr::CreateAnnotaionFromPduBuf(wire.data(), static_cast<unsigned>(wire.size())));
}

// Hands back the same pointer with its own class, so the setters of that class can be called on
// the result.
template <class T>
T* Named(T* object, unsigned user, unsigned id) {
    object->SetUserID(user);
    object->SetAtnObjectID(id);
    return object;
}

template <class Shape>
Shape* TwoPoint(Shape* shape, int x1, int y1, int x2, int y2) {
    // The array ends with this function while the shape lives on, so the shape has to keep its own
    // copy of the points.
    __tagPoint points[2] = {{x1, y1}, {x2, y2}};
    shape->SetPoints(points, 2);
    return shape;
}

template <class Shape>
Shape* WithPoints(Shape* shape, std::vector<__tagPoint> points) {
    shape->SetPoints(points.data(), static_cast<int>(points.size()));
    return shape;
}

Bytes TwoPointWire(unsigned type, unsigned user, unsigned id, int x1, int y1, int x2, int y2,
                   unsigned style, int width, unsigned color) {
    // Layout shared by types 161 to 164: head 12, two points 16, style 1, width 4, colour 3, which
    // makes 36 bytes.
    Bytes out = Head(type, user, id);
    out += I32(x1);
    out += I32(y1);
    out += I32(x2);
    out += I32(y2);
    out += U8(style);
    out += I32(width);
    out += Rgb(color);
    return out;
}

Bytes MultiWire(unsigned type, unsigned user, unsigned id, tagrect bound,
                std::vector<__tagPoint> points, int width, unsigned color) {
    // Head 12, bound 16, count 4, 8 for each point, width 4 and colour 3: 39 bytes plus 8 per
    // point. The count therefore starts at byte 28. The highlighter adds its own fields behind
    // this.
    Bytes out = Head(type, user, id);
    out += I32(bound.left);
    out += I32(bound.top);
    out += I32(bound.right);
    out += I32(bound.bottom);
    out += U32(static_cast<unsigned>(points.size()));
    for (const __tagPoint& point : points) {
        out += I32(point.x);
        out += I32(point.y);
    }
    out += I32(width);
    out += Rgb(color);
    return out;
}

CConfLogFont SampleFont() {
    // TextWire reads the numeric fields and the face name from this same font, but spells out the
    // eight one-byte fields itself; a change to one of those must be made in both places.
    CConfLogFont font;
    font.lfHeight = -16;
    font.lfWidth = 7;
    font.lfEscapement = 900;
    font.lfOrientation = 450;
    font.lfWeight = 700;
    font.lfItalic = 1;
    font.lfUnderline = 1;
    font.lfStrikeOut = 0;
    font.lfCharSet = 134;
    font.lfOutPrecision = 3;
    font.lfClipPrecision = 2;
    font.lfQuality = 0xFF;
    font.lfPitchAndFamily = 0x31;
    std::u16string face = u"宋体";
    // Only the 4 bytes of the two characters are written. The rest of the name is what the font's
    // constructor left, and it travels too, as all 32 bytes are sent.
    memcpy(font.lfFaceName, face.data(), face.size() * 2);
    return font;
}

Bytes TextWire(unsigned user, unsigned id, const std::u16string& text) {
    CConfLogFont font = SampleFont();
    // The head, bound, position, colour and angle take 43 bytes and the font 60, so the text
    // length starts at byte 103 and an empty text ends at 107. The fixed values here must match
    // those in MakeText.
    Bytes out = Head(168, user, id);
    out += I32(-5);
    out += I32(-6);
    out += I32(300);
    out += I32(200);
    out += I32(40);
    out += I32(50);
    out += Rgb(0x00ABCDEF);
    out += I32(-30);
    out += I32(font.lfHeight);
    out += I32(font.lfWidth);
    out += I32(font.lfEscapement);
    out += I32(font.lfOrientation);
    out += I32(font.lfWeight);
    // Italic, underline, strike-out, character set, output precision, clip precision, quality, and
    // pitch and family, one byte each.
    out += Bytes{1, 1, 0, 134, 3, 2, 0xFF, 0x31};
    out += Bytes(font.lfFaceName, font.lfFaceName + 32);
    out += I32(static_cast<int>(text.size()));
    // An empty text ends with its zero length and has no terminator; "ab" is followed by 4 + 2
    // bytes.
    if (!text.empty()) out += Utf16(text, true);
    return out;
}

CBrenAntText* MakeText(const std::u16string& text) {
    // The user and id are fixed here, so TextWire must be called with the same two numbers when
    // the results are compared.
    auto* object = Named(new CBrenAntText, 0x01020300, 0x0102032D);
    object->SetBound(tagrect{-5, -6, 300, 200});
    object->SetPoint(__tagPoint{40, 50});
    object->SetColor(0x00ABCDEF);
    object->SetAngle(-30);
    object->SetFont(SampleFont());
    // The count is in UTF-16 units, in contrast to the byte count that SetName takes in
    // MakePointer.
    object->SetText(reinterpret_cast<const unsigned char*>(text.data()),
                    static_cast<int>(text.size()));
    object->SetTextlen(static_cast<int>(text.size()));
    return object;
}

CBrenAntPointer* MakePointer(const std::u16string* label) {
    auto* pointer = Named(new CBrenAntPointer, 9, 0x90A);
    __tagPoint at{-12, 640};
    pointer->SetPoint(at);
    pointer->SetMyColor(0xFF112233);  // the pointer's colour goes whole
    pointer->SetBmpid(4);
    pointer->SetNeedZoom(1);
    // A null label leaves the name unset, which is a different case from setting one: nothing
    // about a label then goes into the string.
    if (label) {
        pointer->SetName(reinterpret_cast<const unsigned char*>(label->data()),
                         static_cast<int>(2 * label->size()));
        pointer->Setdatalength(static_cast<int>(label->size()));
    }
    return pointer;
}

Bytes PointerWire(const std::u16string* label) {
    // 32 bytes without a label. A label adds a two-byte unit count, its units and a terminator
    // that the count leaves out, so "abc" adds 2 + 6 + 2 = 10.
    Bytes out = Head(167, 9, 0x90A);
    out += I32(-12);
    out += I32(640);
    out += U32(0xFF112233);
    out += I32(4);
    out += I32(1);
    if (label) {
        out += U16(static_cast<unsigned>(label->size()));
        out += Utf16(*label, true);
    }
    return out;
}

// One annotation and its expected bytes. `make` and `received` are functions because each call
// must give a new object, which the caller then owns and releases.
struct Case {
    const char* name;
    std::function<CBrenAntBase*()> make;
    Bytes wire;
    // The object as a receiver gets it back; null when it equals the one sent.
    std::function<CBrenAntBase*()> received;
};

std::vector<Case> Cases() {
    const std::u16string abc = u"abc";
    const std::u16string cjk = u"共享文档：第一页，批注✓";
    std::vector<Case> cases;
    // Written as plain bytes without the builders, so a mistake in TwoPointWire cannot hide here.
    // 0xA1 is type 161, and id 0x1012C appears as 2C 01 01 00.
    cases.push_back({"line from the reference",
                     [] {
                         auto* line = TwoPoint(Named(new CBrenAntLine, 7, 0x1012C), 10, 20, 30, 40);
                         line->SetLineType(2);
                         line->SetLineWidth(3);
                         line->SetLineColor(0x00112233);
                         return line;
                     },
                     {0xA1, 0, 0,  0, 7, 0, 0,  0, 0x2C, 0x01, 0x01, 0, 10, 0, 0, 0,    20,   0,
                      0,    0, 30, 0, 0, 0, 40, 0, 0,    0,    2,    3, 0,  0, 0, 0x33, 0x22, 0x11},
                     nullptr});
    // 0x7F0000FF is sent as FF 00 00, so the receiver sees 0x000000FF and `received` describes a
    // different object. Style and width stay at their default of 1.
    cases.push_back({"line colour loses its top byte",
                     [] {
                         auto* line = TwoPoint(Named(new CBrenAntLine, 1, 2), -1, -2, 3, 4);
                         line->SetLineColor(0x7F0000FF);
                         return line;
                     },
                     TwoPointWire(161, 1, 2, -1, -2, 3, 4, 1, 1, 0xFF),
                     [] {
                         auto* line = TwoPoint(Named(new CBrenAntLine, 1, 2), -1, -2, 3, 4);
                         line->SetLineColor(0xFF);
                         return line;
                     }});
    cases.push_back({"rectangle",
                     [] {
                         auto* rect = TwoPoint(Named(new CBrenAntRect, 5, 6), 0, 0, 640, 480);
                         rect->SetFillType(0);
                         rect->SetLineWidth(4);
                         rect->SetLineColor(0x00FF8000);
                         return rect;
                     },
                     TwoPointWire(162, 5, 6, 0, 0, 640, 480, 0, 4, 0x00FF8000), nullptr});
    // Width and colour are not set, so the expected 1 and 255 are the defaults of a new ellipse.
    cases.push_back({"ellipse in the rectangle layout",
                     [] {
                         auto* ellipse = TwoPoint(Named(new CBrenAntEllipse, 5, 7), 1, 2, 3, 4);
                         ellipse->SetFillType(2);
                         return ellipse;
                     },
                     TwoPointWire(163, 5, 7, 1, 2, 3, 4, 2, 1, 255), nullptr});
    cases.push_back({"check mark",
                     [] {
                         auto* check = TwoPoint(Named(new CBrenAntCheckObject, 8, 9), 5, 5, 9, 9);
                         check->SetCheckType(2);
                         check->SetLineWidth(2);
                         return check;
                     },
                     TwoPointWire(164, 8, 9, 5, 5, 9, 9, 2, 2, 255), nullptr});
    cases.push_back({"polyline without points", [] { return Named(new CBrenAntPolyline, 3, 4); },
                     MultiWire(165, 3, 4, {0, 0, 0, 0}, {}, 1, 255), nullptr});
    // The smallest x and y are 5 and 7, yet left and top are 0 because the bound takes in the
    // origin.
    cases.push_back(
        {"polyline with its bound around the origin",
         [] {
             auto* polyline =
                 WithPoints(Named(new CBrenAntPolyline, 3, 4), {{5, 7}, {20, 9}, {12, 30}});
             polyline->SetLineWidth(6);
             polyline->SetLineColor(0x00010203);
             return polyline;
         },
         MultiWire(165, 3, 4, {0, 0, 20, 30}, {{5, 7}, {20, 9}, {12, 30}}, 6, 0x00010203),
         nullptr});
    // The line colour goes as three bytes like the others, while the second colour keeps its top
    // byte 0x80 and takes four; the mode byte closes the string.
    cases.push_back(
        {"highlighter with its whole second colour",
         [] {
             auto* hilight = WithPoints(Named(new CBrenAntHilight, 3, 5), {{-3, 4}, {2, -6}});
             hilight->SetHiLightColor(0x80FFFF00);
             hilight->SetHiLightMode(1);
             return hilight;
         },
         [] {
             Bytes out = MultiWire(166, 3, 5, {-3, -6, 2, 4}, {{-3, 4}, {2, -6}}, 10, 255);
             out += U32(0x80FFFF00);
             out += U8(1);
             return out;
         }(),
         nullptr});
    // The 42 has no place in the layout, so the expected object is built without setting an id.
    cases.push_back(
        {"polygon loses its polygon id",
         [] {
             auto* polygon = WithPoints(Named(new CBrenAntPolygon, 3, 6), {{1, 1}, {9, 1}, {5, 8}});
             polygon->SetPolygonID(42);
             return polygon;
         },
         MultiWire(169, 3, 6, {0, 0, 9, 8}, {{1, 1}, {9, 1}, {5, 8}}, 1, 255),
         [] {
             return WithPoints(Named(new CBrenAntPolygon, 3, 6), {{1, 1}, {9, 1}, {5, 8}});
         }});
    cases.push_back({"pointer without a label", [] { return MakePointer(nullptr); },
                     PointerWire(nullptr), nullptr});
    // The label is captured by value: the function is called after Cases() has returned, when the
    // local string is gone. The address passed on is that of the captured copy.
    cases.push_back(
        {"pointer labelled abc", [abc] { return MakePointer(&abc); }, PointerWire(&abc), nullptr});
    cases.push_back({"pointer with a CJK label", [cjk] { return MakePointer(&cjk); },
                     PointerWire(&cjk), nullptr});
    cases.push_back({"text without characters", [] { return MakeText(u""); },
                     TextWire(0x01020300, 0x0102032D, u""), nullptr});
    cases.push_back({"text in CJK", [cjk] { return MakeText(cjk); },
                     TextWire(0x01020300, 0x0102032D, cjk), nullptr});
    // Unlike the multi-point kinds, colour and angle come before the point count and no bound is
    // sent. The zero inside the buffer shows that its length field decides where it ends.
    cases.push_back(
        {"custom shape with points and bytes",
         [] {
             auto* custom = WithPoints(Named(new CBrenAntCustom, 11, 12), {{1, 2}, {-3, -4}});
             custom->SetColor(0x00445566);
             custom->SetAngle(90);
             const unsigned char bytes[] = {0xDE, 0xAD, 0x00, 0xBE, 0xEF};
             custom->SetAntBuff(bytes, sizeof(bytes));
             return custom;
         },
         [] {
             Bytes out = Head(170, 11, 12);
             out += Rgb(0x00445566);
             out += I32(90);
             out += U32(2);
             out += I32(1);
             out += I32(2);
             out += I32(-3);
             out += I32(-4);
             out += I32(5);
             out += Bytes{0xDE, 0xAD, 0x00, 0xBE, 0xEF};
             return out;
         }(),
         nullptr});
    // Both the point count and the buffer length are written even when they are zero, which makes
    // 27 bytes.
    cases.push_back({"custom shape with nothing", [] { return Named(new CBrenAntCustom, 11, 13); },
                     [] {
                         Bytes out = Head(170, 11, 13);
                         out += Rgb(255);
                         out += I32(0);
                         out += U32(0);
                         out += I32(0);
                         return out;
                     }(),
                     nullptr});
    return cases;
}
}  // namespace

TEST(AtnPackager, EveryKindEncodesToItsLayoutAndDecodesFieldForField) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        Annotation sent(c.make());
        Bytes wire = Encode(sent.get());
        // Compared as hex, so a mismatch prints as readable text.
        EXPECT_EQ(Hex(c.wire), Hex(wire));

        Annotation decoded = Decode(wire);
        ASSERT_TRUE(decoded);
        // An empty `received` means that nothing is lost on the way, and a second object from
        // `make` serves as the expected one.
        Annotation expected(c.received ? c.received() : c.make());
        EXPECT_EQ(Dump(expected.get()), Dump(decoded.get()));
        // Fields that change in transit change only once: what was decoded must give exactly the
        // same bytes again.
        EXPECT_EQ(Hex(wire), Hex(Encode(decoded.get()))) << "a received string encodes again";
    }
}

TEST(AtnPackager, TheReferenceSizesHold) {
    const std::u16string abc = u"abc";
    // Sizes follow from the layouts: the highlighter has 39 + 2 * 8 + 5 = 60 bytes, the custom
    // shape 27 + 8 + 3 = 38.
    struct {
        const char* name;
        CBrenAntBase* object;
        size_t size;
    } sizes[] = {
        {"line", TwoPoint(new CBrenAntLine, 1, 2, 3, 4), 36},
        {"empty polyline", new CBrenAntPolyline, 39},
        {"highlighter with two points", WithPoints(new CBrenAntHilight, {{1, 2}, {3, 4}}), 60},
        {"pointer", MakePointer(nullptr), 32},
        {"pointer abc", MakePointer(&abc), 42},
        {"empty text", new CBrenAntText, 107},
        {"custom with one point and 3 bytes",
         [] {
             auto* custom = WithPoints(new CBrenAntCustom, {{1, 1}});
             custom->SetAntBuff(reinterpret_cast<const unsigned char*>("xyz"), 3);
             return custom;
         }(),
         38},
    };
    for (auto& row : sizes) {
        SCOPED_TRACE(row.name);
        // Takes over the raw pointer from the table, so each object is released at the end of its
        // turn.
        Annotation object(row.object);
        EXPECT_EQ(row.size, Encode(object.get()).size());
    }
    Annotation pointer(MakePointer(&abc));
    Bytes wire = Encode(pointer.get());
    // The count of 3 leaves out the terminator, although its two zero bytes are sent.
    EXPECT_EQ(Hex(Bytes{0x03, 0x00, 0x61, 0x00, 0x62, 0x00, 0x63, 0x00, 0x00, 0x00}),
              Hex(Bytes(wire.end() - 10, wire.end())));
    // The decoded object is a temporary that lives until the end of the full expression, long
    // enough for the getter to be called on it.
    EXPECT_EQ(3, dynamic_cast<CBrenAntPointer*>(Decode(wire).get())->GetdataLength());
}

TEST(AtnPackager, DecodedObjectsAreOfTheFactorysClassesAndTypesOutsideTheRangeAreRefused) {
    Annotation ellipse(TwoPoint(new CBrenAntEllipse, 1, 2, 3, 4));
    Annotation decoded = Decode(Encode(ellipse.get()));
    // A CBrenAntEllipse was sent, but the receiving side builds its object through the factory,
    // which uses its own class for the type.
    EXPECT_NE(nullptr, dynamic_cast<CAtnEllipseObject*>(decoded.get()));
    EXPECT_EQ(163, decoded->GetAtnType());

    // A bare base object has type 160, just below the first kind that can be encoded. The call
    // returns 0 and leaves the output empty.
    CBrenAntBase bare;
    CRtString out;
    EXPECT_EQ(0, CAtnPackager::AntBaseSerializeToData(out, &bare));
    EXPECT_TRUE(out.empty());
    // 160 and 171 lie directly outside the range; 0xFFFFFFFF would be -1 if the type were read as
    // signed.
    for (unsigned type : {0u, 160u, 171u, 0xFFFFFFFFu}) {
        EXPECT_EQ(nullptr, CAnnotationMgr::CreateAnnotation(type));
        Bytes wire = Head(type, 1, 2);
        // Padded with zeros to 64 bytes, so that the type is the reason for the refusal and not a
        // string that ends early.
        wire.resize(64, 0);
        EXPECT_FALSE(Decode(wire)) << type;
    }
    for (unsigned type = 161; type <= 170; ++type) {
        Annotation made(CAnnotationMgr::CreateAnnotation(type));
        ASSERT_TRUE(made);
        EXPECT_EQ(static_cast<int>(type), made->GetAtnType());
    }
}

TEST(AtnPackager, TheHeadAloneGoesIntoABufferBigEnough) {
    Annotation line(Named(new CBrenAntLine, 0x0A0B0C00, 0x0A0B0C2D));
    // `len` works both ways: it carries the buffer's size in and the head's size out. With a null
    // buffer the call only reports the 12 bytes needed.
    unsigned len = 0;
    EXPECT_EQ(1, CAtnPackager::AntBaseSerializeToData(nullptr, len, line.get()));
    EXPECT_EQ(12u, len);
    // One byte short of the head. Nothing is written, not even a part, and `len` keeps its value.
    unsigned char small[11] = {0};
    len = sizeof(small);
    CAtnPackager::AntBaseSerializeToData(small, len, line.get());
    EXPECT_EQ(11u, len);
    EXPECT_EQ(Bytes(11, 0), Bytes(small, small + 11));
    // With room to spare, `len` drops from 16 to the 12 bytes actually written.
    unsigned char big[16] = {0};
    len = sizeof(big);
    CAtnPackager::AntBaseSerializeToData(big, len, line.get());
    EXPECT_EQ(12u, len);
    EXPECT_EQ(Hex(Head(161, 0x0A0B0C00, 0x0A0B0C2D)), Hex(Bytes(big, big + 12)));
}

TEST(AtnPackager, AReceivedBoundIsIgnoredForTheOneThePointsGive) {
    // The bound sent does not fit its single point, so the result shows which one the receiver
    // uses: (5,7) and the origin give 0, 0, 5, 7.
    Bytes wire = MultiWire(165, 1, 2, {-1000, -1000, 1000, 1000}, {{5, 7}}, 1, 255);
    Annotation decoded = Decode(wire);
    ASSERT_TRUE(decoded);
    tagrect bound{9, 9, 9, 9};
    dynamic_cast<CBrenAntPolyline*>(decoded.get())->GetBound(bound);
    EXPECT_EQ(0, bound.left);
    EXPECT_EQ(0, bound.top);
    EXPECT_EQ(5, bound.right);
    EXPECT_EQ(7, bound.bottom);
}

// Counts and lengths come from another participant: one that asks for more than the string
// holds, or is negative, drops the string; a string that merely ends early reads as zeros.
TEST(AtnPackager, CountsAndLengthsBeyondTheStringAreRefused) {
    const std::u16string abc = u"abc";
    Bytes polyline = MultiWire(165, 1, 2, {0, 0, 0, 0}, {{1, 1}, {2, 2}}, 1, 255);
    // Stops right after the point count of zero, so each row below can add its own buffer length.
    Bytes custom = Head(170, 1, 2);
    custom += Rgb(1);
    custom += I32(0);
    custom += U32(0);
    Bytes pointer = PointerWire(&abc);
    Bytes text = TextWire(1, 2, u"ab");
    // The lambdas run at once while the table is being filled, so capturing the local strings by
    // reference is enough.
    struct {
        const char* name;
        Bytes wire;
    } refused[] = {
        {"point count past the string",
         [&] {
             Bytes out(polyline);
             // Asks for 255 points, or 2,040 bytes, where only two points follow.
             out[28] = 0xFF;  // the count's low byte
             return out;
         }()},
        {"huge point count",
         [&] {
             Bytes out(polyline);
             // The count's top byte: 0x7F000002 points of 8 bytes each no longer fit a 32-bit
             // size.
             out[31] = 0x7F;
             return out;
         }()},
        {"custom buffer length negative",
         [&] {
             Bytes out(custom);
             out += I32(-1);
             return out;
         }()},
        {"custom buffer length past the string",
         [&] {
             Bytes out(custom);
             out += I32(100);
             // One byte fewer than announced, the closest a length can come to fitting.
             out += Bytes(99, 0);
             return out;
         }()},
        {"custom point count past the string",
         [&] {
             Bytes out = Head(170, 1, 2);
             out += Rgb(1);
             out += I32(0);
             // Times 8 bytes this is 0x100000000, which is 0 in 32 bits; a check on the wrapped
             // product would let the count through.
             out += U32(0x20000000);
             return out;
         }()},
        {"pointer label past the string",
         [&] {
             Bytes out(pointer);
             // Cuts into the terminator alone. The label's own units are all there, so this shows
             // that the terminator belongs to the required length.
             out.pop_back();
             return out;
         }()},
        {"text length negative",
         [&] {
             // 103 bytes reach up to the text length, which each of these two rows then replaces
             // with its own.
             Bytes out(text.begin(), text.begin() + 103);
             out += I32(-2);
             return out;
         }()},
        {"text length that overflows its buffer",
         [&] {
             Bytes out(text.begin(), text.begin() + 103);
             // Two bytes per unit plus the terminator make 0x100000000, again 0 in 32 bits.
             out += I32(0x7FFFFFFF);
             out += Bytes(8, 0x41);
             return out;
         }()},
        {"text length past the string",
         [&] {
             Bytes out(text);
             out.pop_back();
             return out;
         }()},
    };
    for (auto& row : refused) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(Decode(row.wire));
    }

    // Only the head: every field reads as zero, the kinds without counts decode.
    Annotation line = Decode(Head(161, 4, 5));
    ASSERT_TRUE(line);
    // The absent fields read as zero instead of keeping the defaults: width is 0 and not 1, colour
    // 0 and not 255. A line has no count in its layout, so both its points are there, at the
    // origin.
    EXPECT_EQ("type=161 user=4 id=5 points=2:(0,0)(0,0) style=0 width=0 color=0", Dump(line.get()));
    Annotation bare = Decode(Head(167, 4, 5));
    ASSERT_TRUE(bare);
    // With no label in the string the name stays null rather than becoming an empty text.
    EXPECT_EQ(nullptr, dynamic_cast<CBrenAntPointer*>(bare.get())->GetName());
}
