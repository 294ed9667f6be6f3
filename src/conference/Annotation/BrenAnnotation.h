#ifndef BREN_ANNOTATION_H
#define BREN_ANNOTATION_H

#include <vector>

#include "conference/Ds/CDSObjBase.h"

// The marks participants draw on a shared page. The library and the client program both use
// these classes directly, so their names and accessors are part of the library's interface.
// Colours are 0x00BBGGRR; texts and labels are UTF-16 in host order with a two-byte zero
// terminator, their lengths counting code units. The objects carry no locks: the library
// makes, numbers and clones them on its main thread, and the client copies one during the
// callback that delivers it.
namespace bvkconf {

enum AnnotationType {
    ANT_TYPE_BASE = 160,
    ANT_TYPE_LINE = 161,
    ANT_TYPE_RECT = 162,
    ANT_TYPE_ELLIPSE = 163,
    ANT_TYPE_CHECK = 164,
    ANT_TYPE_POLYLINE = 165,
    ANT_TYPE_HILIGHT = 166,
    ANT_TYPE_POINTER = 167,
    ANT_TYPE_TEXT = 168,
    ANT_TYPE_POLYGON = 169,
    ANT_TYPE_CUSTOM = 170,
};

struct __tagPoint {
    int x;
    int y;
};

struct tagrect {
    int left;
    int top;
    int right;
    int bottom;
};

// The font of a text annotation, in the narrow LOGFONT layout. The face name holds at most
// 16 UTF-16 code units, zero-terminated when shorter; the library only copies its bytes.
class CConfLogFont {
public:
    CConfLogFont();
    CConfLogFont(const CConfLogFont& other) = default;
    CConfLogFont& operator=(const CConfLogFont& other) = default;
    virtual ~CConfLogFont() {}

    int lfHeight;
    int lfWidth;
    int lfEscapement;
    int lfOrientation;
    int lfWeight;
    unsigned char lfItalic;
    unsigned char lfUnderline;
    unsigned char lfStrikeOut;
    unsigned char lfCharSet;
    unsigned char lfOutPrecision;
    unsigned char lfClipPrecision;
    unsigned char lfQuality;
    unsigned char lfPitchAndFamily;
    unsigned char lfFaceName[32];
};

// Of `units` code units, as many as a terminated UTF-16 buffer really holds.
int StoredUnits(const std::vector<unsigned char>& terminated, int units);

class IAtnObjectBase {
public:
    virtual int GetAtnType() = 0;
    virtual unsigned GetAtnObjectID() = 0;
    virtual void ReleaseObject() = 0;
    virtual unsigned GetUserID() = 0;
    virtual ~IAtnObjectBase() {}
};

// The common part of every annotation. Its CDSObjBase id is the object's id inside the page
// that holds it, which the library keeps equal to the annotation object id.
class CBrenAntBase : public IAtnObjectBase, public CDSObjBase {
public:
    CBrenAntBase();
    ~CBrenAntBase() override;

    int GetAtnType() override { return m_nAtnType; }
    unsigned GetAtnObjectID() override { return m_dwAtnObjectID; }
    void ReleaseObject() override;
    unsigned GetUserID() override { return m_dwUserID; }

    virtual void SetAtnType(int type) { m_nAtnType = type; }
    virtual void SetAtnObjectID(unsigned id) { m_dwAtnObjectID = id; }
    // Numbers the object with the next number of the process-wide counter laid over the node id
    // `base`, and returns the id. The ids of one node differ from each other for 1,048,575
    // numbers and keep the node's sequence field; see the source for the layout.
    virtual unsigned NewAtnObjectID(unsigned base);
    virtual void SetUserID(unsigned userId) { m_dwUserID = userId; }
    virtual void SetNDFAtnType(bool ndf) { m_bNdf = ndf; }
    virtual bool GetIsNdfAtn() { return m_bNdf; }
    // Copies this object's content into `target`, which must be of the same class.
    virtual void CloneObject(CBrenAntBase* target);
    using CDSObjBase::CloneObject;

    // The number the next id is made from: 44 in a new process (300 without its bit 8). Tests
    // that count ids set it back with ResetAtnIDCounter().
    static unsigned g_dwCurrentAtnID;
    static void ResetAtnIDCounter();

private:
    int m_nAtnType;
    unsigned m_dwAtnObjectID;
    unsigned m_dwUserID;
    bool m_bNdf;
};

// The two-point shapes: two ends or two opposite corners.
class CBrenAntPoints : public CBrenAntBase {
public:
    virtual void AddPoint(const __tagPoint& point);
    virtual void SetPoints(__tagPoint* points, int count);
    virtual int GetPointCount() { return static_cast<int>(m_points.size()); }
    // The object's own array, valid until the points change; null without points.
    virtual __tagPoint* GetPoints() { return m_points.empty() ? nullptr : m_points.data(); }

    void CloneObject(CBrenAntBase* target) override;
    using CBrenAntBase::CloneObject;

private:
    std::vector<__tagPoint> m_points;
};

class CBrenAntLine : public CBrenAntPoints {
public:
    CBrenAntLine();
    void SetLineType(unsigned char type) { m_byLineType = type; }
    unsigned char GetLineType() const { return m_byLineType; }  // 1 plain, 2 and 3 arrows
    void SetLineWidth(int width) { m_nLineWidth = width; }
    int GetLineWidth() const { return m_nLineWidth; }
    void SetLineColor(unsigned color) { m_dwLineColor = color; }
    unsigned GetLineColor() const { return m_dwLineColor; }

    void CloneObject(CBrenAntBase* target) override;
    using CBrenAntPoints::CloneObject;

private:
    unsigned char m_byLineType;
    int m_nLineWidth;
    unsigned m_dwLineColor;
};

class CBrenAntRect : public CBrenAntPoints {
public:
    CBrenAntRect();
    void SetFillType(unsigned char type) { m_byFillType = type; }
    unsigned char GetFillType() const { return m_byFillType; }
    void SetLineWidth(int width) { m_nLineWidth = width; }
    int GetLineWidth() const { return m_nLineWidth; }
    void SetLineColor(unsigned color) { m_dwLineColor = color; }
    unsigned GetLineColor() const { return m_dwLineColor; }

    void CloneObject(CBrenAntBase* target) override;
    using CBrenAntPoints::CloneObject;

private:
    unsigned char m_byFillType;
    int m_nLineWidth;
    unsigned m_dwLineColor;
};

class CBrenAntEllipse : public CBrenAntRect {
public:
    CBrenAntEllipse();
};

class CBrenAntCheckObject : public CBrenAntPoints {
public:
    CBrenAntCheckObject();
    void SetCheckType(unsigned char type) { m_byCheckType = type; }
    unsigned char GetCheckType() const { return m_byCheckType; }  // 1 tick, 2 cross
    void SetLineWidth(int width) { m_nLineWidth = width; }
    int GetLineWidth() const { return m_nLineWidth; }
    void SetLineColor(unsigned color) { m_dwLineColor = color; }
    unsigned GetLineColor() const { return m_dwLineColor; }

    void CloneObject(CBrenAntBase* target) override;
    using CBrenAntPoints::CloneObject;

private:
    unsigned char m_byCheckType;
    int m_nLineWidth;
    unsigned m_dwLineColor;
};

// Point lists of any length with a bound that always contains the origin.
class CBrenAntMultiPoints : public CBrenAntBase {
public:
    CBrenAntMultiPoints();
    virtual void AddPoint(const __tagPoint& point);
    virtual void SetPoints(__tagPoint* points, int count);
    virtual int GetPointCount() { return static_cast<int>(m_points.size()); }
    virtual __tagPoint* GetPoints() { return m_points.empty() ? nullptr : m_points.data(); }
    // Recomputes the bound from the points (left as stored without points) and returns it.
    virtual void GetBound(tagrect& bound);
    virtual void SetBound(tagrect bound) { m_bound = bound; }

    void CloneObject(CBrenAntBase* target) override;
    using CBrenAntBase::CloneObject;

private:
    void CalcBound();

    std::vector<__tagPoint> m_points;
    tagrect m_bound;
};

class CBrenAntPolyline : public CBrenAntMultiPoints {
public:
    CBrenAntPolyline();
    void SetLineWidth(int width) { m_nLineWidth = width; }
    int GetLineWidth() const { return m_nLineWidth; }
    void SetLineColor(unsigned color) { m_dwLineColor = color; }
    unsigned GetLineColor() const { return m_dwLineColor; }

    void CloneObject(CBrenAntBase* target) override;
    using CBrenAntMultiPoints::CloneObject;

private:
    int m_nLineWidth;
    unsigned m_dwLineColor;
};

class CBrenAntHilight : public CBrenAntPolyline {
public:
    CBrenAntHilight();
    void SetHiLightColor(unsigned color) { m_dwHiLightColor = color; }
    unsigned GetHiLightColor() const { return m_dwHiLightColor; }
    void SetHiLightMode(unsigned char mode) { m_byHiLightMode = mode; }
    unsigned char GetHiLightMode() const { return m_byHiLightMode; }

    void CloneObject(CBrenAntBase* target) override;
    using CBrenAntPolyline::CloneObject;

private:
    unsigned m_dwHiLightColor;
    unsigned char m_byHiLightMode;
};

class CBrenAntPolygon : public CBrenAntMultiPoints {
public:
    CBrenAntPolygon();
    void SetLineWidth(int width) { m_nLineWidth = width; }
    int GetLineWidth() const { return m_nLineWidth; }
    void SetLineColor(unsigned color) { m_dwLineColor = color; }
    unsigned GetLineColor() const { return m_dwLineColor; }
    void SetPolygonID(int id) { m_nPolygonID = id; }
    int GetPolygonID() const { return m_nPolygonID; }

    void CloneObject(CBrenAntBase* target) override;
    using CBrenAntMultiPoints::CloneObject;

private:
    int m_nLineWidth;
    unsigned m_dwLineColor;
    int m_nPolygonID;
};

// A participant's remote pointer with an optional label.
class CBrenAntPointer : public CBrenAntBase {
public:
    CBrenAntPointer();
    // Takes a byte count and sets the label length to it; whoever sets a label of n code
    // units calls SetName(bytes, 2 * n) and then Setdatalength(n).
    void SetName(const unsigned char* bytes, int byteCount);
    // The label and its terminator; null without a label.
    unsigned char* GetName() { return m_label.empty() ? nullptr : m_label.data(); }
    // Of the label length, the code units the label buffer really holds.
    int GetStoredNameUnits() const { return StoredUnits(m_label, m_nLabelLength); }
    void Setdatalength(int units) { m_nLabelLength = units; }
    int GetdataLength() const { return m_nLabelLength; }
    void SetMyColor(unsigned color) { m_dwColor = color; }
    unsigned GetColor() const { return m_dwColor; }
    void SetNeedZoom(int needZoom) { m_nNeedZoom = needZoom; }
    int GetNeedZoom() const { return m_nNeedZoom; }
    void SetBmpid(int id) { m_nBmpID = id; }
    int GetBmpid() const { return m_nBmpID; }
    void SetPoint(__tagPoint& point) { m_point = point; }
    __tagPoint GetPoint() const { return m_point; }
    __tagPoint* GetPointPtr() { return &m_point; }

    void CloneObject(CBrenAntBase* target) override;
    using CBrenAntBase::CloneObject;

private:
    std::vector<unsigned char> m_label;
    unsigned m_dwColor;
    int m_nNeedZoom;
    __tagPoint m_point;
    int m_nBmpID;
    int m_nLabelLength;
};

class CBrenAntText : public CBrenAntBase {
public:
    CBrenAntText();
    void SetFont(CConfLogFont font) { m_font = font; }
    CConfLogFont GetFont() const { return m_font; }
    void SetColor(unsigned color) { m_dwColor = color; }
    unsigned GetColor() const { return m_dwColor; }
    void SetAngle(int angle) { m_nAngle = angle; }
    int GetAngle() const { return m_nAngle; }
    // Stores 2 * units bytes and a two-byte terminator; the length is set with SetTextlen.
    void SetText(const unsigned char* text, int units);
    // The text and its terminator; null without a text.
    unsigned char* GetText() { return m_text.empty() ? nullptr : m_text.data(); }
    // Of the text length, the code units the text buffer really holds.
    int GetStoredTextUnits() const { return StoredUnits(m_text, m_nTextLength); }
    void SetTextlen(int units) { m_nTextLength = units; }
    int GetTextlen() const { return m_nTextLength; }
    void SetPoint(__tagPoint point) { m_point = point; }
    __tagPoint GetPoint() const { return m_point; }
    void SetBound(tagrect bound) { m_bound = bound; }
    tagrect GetBound() const { return m_bound; }

    void CloneObject(CBrenAntBase* target) override;
    using CBrenAntBase::CloneObject;

private:
    CConfLogFont m_font;
    unsigned m_dwColor;
    int m_nAngle;
    std::vector<unsigned char> m_text;
    __tagPoint m_point;
    tagrect m_bound;
    int m_nTextLength;
};

// A shape the library only carries: points, a colour, an angle and opaque bytes.
class CBrenAntCustom : public CBrenAntBase {
public:
    CBrenAntCustom();
    void SetPoints(__tagPoint* points, int count);
    virtual __tagPoint* GetPoints() { return m_points.empty() ? nullptr : m_points.data(); }
    int GetPointCount() const { return static_cast<int>(m_points.size()); }
    void SetColor(unsigned color) { m_dwColor = color; }
    unsigned GetColor() const { return m_dwColor; }
    void SetAngle(int angle) { m_nAngle = angle; }
    int GetAngle() const { return m_nAngle; }
    void SetAntBuff(const unsigned char* bytes, int length);
    unsigned char* GetAntBuff() { return m_buffer.empty() ? nullptr : m_buffer.data(); }
    int GetAntBuffLen() const { return static_cast<int>(m_buffer.size()); }

    void CloneObject(CBrenAntBase* target) override;
    using CBrenAntBase::CloneObject;

private:
    std::vector<__tagPoint> m_points;
    unsigned m_dwColor;
    int m_nAngle;
    std::vector<unsigned char> m_buffer;
};

}  // namespace bvkconf

#endif
