#include "conference/Annotation/BrenAnnotation.h"

#include <cstring>

#include "util/h/RtDebug.h"

namespace bvkconf {

namespace {
// An id keeps its author's node sequence, the field that tells the participants of a server
// apart, so two participants of different sequences never issue the same id. The number runs
// through the other twenty bits, XOR-ed into the node id: the index byte a node id leaves 0
// first, then the type nibble, then the server id. Numbers below 4,096 leave the server id the
// author's as well, so two participants of equal sequences on two servers can meet only once
// one of them has drawn some four thousand annotations.
const unsigned kIndexBits = 0xFF;
const unsigned kIndexWidth = 8;
const unsigned kNodeSequenceWidth = 12;
const unsigned kNumberCount = 1u << 20;
// Numbering starts at 300 as it always did, except for its bit 8, which lies in the node
// sequence and is left to the node: a node whose lowest sequence bit is set gets 300 | node.
const unsigned kFirstAtnID = 300 & kIndexBits;
const unsigned kDefaultColor = 255;

unsigned SpreadNumber(unsigned number) {
    return (number & kIndexBits) | ((number >> kIndexWidth) << (kIndexWidth + kNodeSequenceWidth));
}

}  // namespace

int StoredUnits(const std::vector<unsigned char>& terminated, int units) {
    if (units <= 0 || terminated.size() < 2) return 0;
    size_t stored = (terminated.size() - 2) / 2;
    return static_cast<size_t>(units) < stored ? units : static_cast<int>(stored);
}

namespace {
template <class T>
T* SameClass(CBrenAntBase* target) {
    return dynamic_cast<T*>(target);
}
}  // namespace

CConfLogFont::CConfLogFont()
    : lfHeight(0),
      lfWidth(0),
      lfEscapement(0),
      lfOrientation(0),
      lfWeight(0),
      lfItalic(0),
      lfUnderline(0),
      lfStrikeOut(0),
      lfCharSet(0),
      lfOutPrecision(0),
      lfClipPrecision(0),
      lfQuality(0),
      lfPitchAndFamily(0) {
    memset(lfFaceName, 0, sizeof(lfFaceName));
}

unsigned CBrenAntBase::g_dwCurrentAtnID = kFirstAtnID;

void CBrenAntBase::ResetAtnIDCounter() { g_dwCurrentAtnID = kFirstAtnID; }

CBrenAntBase::CBrenAntBase()
    : m_nAtnType(ANT_TYPE_BASE), m_dwAtnObjectID(0), m_dwUserID(0), m_bNdf(false) {}

CBrenAntBase::~CBrenAntBase() {}

void CBrenAntBase::ReleaseObject() { delete this; }

unsigned CBrenAntBase::NewAtnObjectID(unsigned base) {
    // Each number gives another id; number 0 would give the bare node id. A participant runs out
    // only after 1,048,575 annotations, and then starts over.
    if (g_dwCurrentAtnID == 0 || g_dwCurrentAtnID >= kNumberCount) g_dwCurrentAtnID = 1;
    unsigned id = base ^ SpreadNumber(g_dwCurrentAtnID);
    ++g_dwCurrentAtnID;
    SetAtnObjectID(id);
    return id;
}

void CBrenAntBase::CloneObject(CBrenAntBase* target) {
    if (!target) return;
    target->SetUserID(GetUserID());
    target->SetAtnType(GetAtnType());
    target->SetAtnObjectID(GetAtnObjectID());
}

void CBrenAntPoints::AddPoint(const __tagPoint& point) { m_points.push_back(point); }

void CBrenAntPoints::SetPoints(__tagPoint* points, int count) {
    if (!points || count <= 0) {
        m_points.clear();
        return;
    }
    m_points.assign(points, points + count);
}

void CBrenAntPoints::CloneObject(CBrenAntBase* target) {
    CBrenAntBase::CloneObject(target);
    if (auto* points = SameClass<CBrenAntPoints>(target)) {
        points->SetPoints(GetPoints(), GetPointCount());
    }
}

CBrenAntLine::CBrenAntLine() : m_byLineType(1), m_nLineWidth(1), m_dwLineColor(kDefaultColor) {
    SetAtnType(ANT_TYPE_LINE);
}

void CBrenAntLine::CloneObject(CBrenAntBase* target) {
    CBrenAntPoints::CloneObject(target);
    if (auto* line = SameClass<CBrenAntLine>(target)) {
        line->SetLineType(m_byLineType);
        line->SetLineColor(m_dwLineColor);
        line->SetLineWidth(m_nLineWidth);
    }
}

CBrenAntRect::CBrenAntRect() : m_byFillType(1), m_nLineWidth(1), m_dwLineColor(kDefaultColor) {
    SetAtnType(ANT_TYPE_RECT);
}

void CBrenAntRect::CloneObject(CBrenAntBase* target) {
    CBrenAntPoints::CloneObject(target);
    if (auto* rect = SameClass<CBrenAntRect>(target)) {
        rect->SetFillType(m_byFillType);
        rect->SetLineColor(m_dwLineColor);
        rect->SetLineWidth(m_nLineWidth);
    }
}

CBrenAntEllipse::CBrenAntEllipse() { SetAtnType(ANT_TYPE_ELLIPSE); }

CBrenAntCheckObject::CBrenAntCheckObject()
    : m_byCheckType(1), m_nLineWidth(1), m_dwLineColor(kDefaultColor) {
    SetAtnType(ANT_TYPE_CHECK);
}

void CBrenAntCheckObject::CloneObject(CBrenAntBase* target) {
    CBrenAntPoints::CloneObject(target);
    if (auto* check = SameClass<CBrenAntCheckObject>(target)) {
        check->SetCheckType(m_byCheckType);
        check->SetLineColor(m_dwLineColor);
        check->SetLineWidth(m_nLineWidth);
    }
}

CBrenAntMultiPoints::CBrenAntMultiPoints() : m_bound{0, 0, 0, 0} {}

void CBrenAntMultiPoints::AddPoint(const __tagPoint& point) { m_points.push_back(point); }

void CBrenAntMultiPoints::SetPoints(__tagPoint* points, int count) {
    if (!points || count <= 0) {
        m_points.clear();
        return;
    }
    m_points.assign(points, points + count);
}

void CBrenAntMultiPoints::GetBound(tagrect& bound) {
    CalcBound();
    bound = m_bound;
}

void CBrenAntMultiPoints::CalcBound() {
    if (m_points.empty()) return;
    // Every edge starts at 0, so the bound always takes in the origin: points all right of
    // and below it leave left and top at 0. Receivers paint by this bound as it is.
    tagrect bound{0, 0, 0, 0};
    for (const __tagPoint& point : m_points) {
        if (point.x < bound.left)
            bound.left = point.x;
        else if (point.x > bound.right)
            bound.right = point.x;
        if (point.y < bound.top)
            bound.top = point.y;
        else if (point.y > bound.bottom)
            bound.bottom = point.y;
    }
    m_bound = bound;
}

void CBrenAntMultiPoints::CloneObject(CBrenAntBase* target) {
    CBrenAntBase::CloneObject(target);
    if (auto* multi = SameClass<CBrenAntMultiPoints>(target)) {
        multi->SetPoints(GetPoints(), GetPointCount());
        multi->SetBound(m_bound);
    }
}

CBrenAntPolyline::CBrenAntPolyline() : m_nLineWidth(1), m_dwLineColor(kDefaultColor) {
    SetAtnType(ANT_TYPE_POLYLINE);
}

void CBrenAntPolyline::CloneObject(CBrenAntBase* target) {
    CBrenAntMultiPoints::CloneObject(target);
    auto* polyline = SameClass<CBrenAntPolyline>(target);
    if (!polyline) return;
    RT_INFO_TRACE("CBrenAntPolyline::CloneObject , oldColor = " << polyline->GetLineColor()
                                                                << " newColor = " << m_dwLineColor);
    polyline->SetLineWidth(m_nLineWidth);
    polyline->SetLineColor(m_dwLineColor);
}

CBrenAntHilight::CBrenAntHilight() : m_dwHiLightColor(kDefaultColor), m_byHiLightMode(0) {
    SetAtnType(ANT_TYPE_HILIGHT);
    SetLineWidth(10);
}

void CBrenAntHilight::CloneObject(CBrenAntBase* target) {
    CBrenAntPolyline::CloneObject(target);
    if (auto* hilight = SameClass<CBrenAntHilight>(target)) {
        hilight->SetHiLightColor(m_dwHiLightColor);
        hilight->SetHiLightMode(m_byHiLightMode);
    }
}

CBrenAntPolygon::CBrenAntPolygon()
    : m_nLineWidth(1), m_dwLineColor(kDefaultColor), m_nPolygonID(0) {
    SetAtnType(ANT_TYPE_POLYGON);
}

void CBrenAntPolygon::CloneObject(CBrenAntBase* target) {
    CBrenAntMultiPoints::CloneObject(target);
    if (auto* polygon = SameClass<CBrenAntPolygon>(target)) {
        polygon->SetLineWidth(m_nLineWidth);
        polygon->SetLineColor(m_dwLineColor);
        polygon->SetPolygonID(m_nPolygonID);
    }
}

CBrenAntPointer::CBrenAntPointer()
    : m_dwColor(kDefaultColor), m_nNeedZoom(0), m_point{0, 0}, m_nBmpID(0), m_nLabelLength(0) {
    SetAtnType(ANT_TYPE_POINTER);
}

void CBrenAntPointer::SetName(const unsigned char* bytes, int byteCount) {
    m_label.clear();
    if (byteCount < 0) byteCount = 0;
    m_label.resize(static_cast<size_t>(byteCount) + 2, 0);
    if (bytes && byteCount) memcpy(m_label.data(), bytes, static_cast<size_t>(byteCount));
    m_nLabelLength = byteCount;
}

void CBrenAntPointer::CloneObject(CBrenAntBase* target) {
    CBrenAntBase::CloneObject(target);
    auto* pointer = SameClass<CBrenAntPointer>(target);
    if (!pointer) return;
    pointer->SetMyColor(m_dwColor);
    if (!m_label.empty()) {
        // A length set beyond the stored label copies no more than is stored.
        pointer->SetName(m_label.data(), 2 * StoredUnits(m_label, m_nLabelLength));
        pointer->Setdatalength(m_nLabelLength);
    }
    pointer->SetPoint(m_point);
    pointer->SetBmpid(m_nBmpID);
    pointer->SetNeedZoom(m_nNeedZoom);
}

CBrenAntText::CBrenAntText()
    : m_dwColor(kDefaultColor), m_nAngle(0), m_point{0, 0}, m_bound{0, 0, 0, 0}, m_nTextLength(0) {
    SetAtnType(ANT_TYPE_TEXT);
}

void CBrenAntText::SetText(const unsigned char* text, int units) {
    m_text.clear();
    if (units < 0) units = 0;
    size_t bytes = 2 * static_cast<size_t>(units);
    m_text.resize(bytes + 2, 0);
    if (text && bytes) memcpy(m_text.data(), text, bytes);
}

void CBrenAntText::CloneObject(CBrenAntBase* target) {
    CBrenAntBase::CloneObject(target);
    auto* text = SameClass<CBrenAntText>(target);
    if (!text) return;
    text->SetColor(m_dwColor);
    text->SetFont(m_font);
    if (!m_text.empty()) text->SetText(m_text.data(), StoredUnits(m_text, m_nTextLength));
    text->SetTextlen(m_nTextLength);
    text->SetBound(m_bound);
    text->SetPoint(m_point);
    text->SetAngle(m_nAngle);
}

CBrenAntCustom::CBrenAntCustom() : m_dwColor(kDefaultColor), m_nAngle(0) {
    SetAtnType(ANT_TYPE_CUSTOM);
}

void CBrenAntCustom::SetPoints(__tagPoint* points, int count) {
    if (!points || count <= 0) {
        m_points.clear();
        return;
    }
    m_points.assign(points, points + count);
}

void CBrenAntCustom::SetAntBuff(const unsigned char* bytes, int length) {
    if (!bytes || length <= 0) {
        m_buffer.clear();
        return;
    }
    m_buffer.assign(bytes, bytes + length);
}

void CBrenAntCustom::CloneObject(CBrenAntBase* target) {
    CBrenAntBase::CloneObject(target);
    auto* custom = SameClass<CBrenAntCustom>(target);
    if (!custom) return;
    custom->SetColor(m_dwColor);
    custom->SetAngle(m_nAngle);
    custom->SetAntBuff(GetAntBuff(), GetAntBuffLen());
    custom->SetPoints(GetPoints(), GetPointCount());
}

}  // namespace bvkconf
