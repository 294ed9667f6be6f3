/*
 * Holds the picture bytes and annotations of one page or step, both as private copies, so the
 * caller keeps ownership of what it passes in. AddAtn rejects a known object id, has
 * CopyThroughAccessors build an object of the matching class, then adds the identity fields and
 * appends it. The erase methods later find copies by those same fields. The destructor frees both
 * the annotations and the picture.
 */
#include "client/ds/CPageData.h"

#include <cstring>

#include "client/ds/CDocData.h"
#include "conference/Annotation/BrenAnnotation.h"

using namespace bvkconf;

namespace {
// A new object of the source's class, filled through the accessors; null for other types.
CBrenAntBase* CopyThroughAccessors(CBrenAntBase* source) {
    // The type value alone decides the casts below, so it must agree with the object's real class.
    // A new annotation kind needs its own case here, or AddAtn will silently drop it.
    switch (source->GetAtnType()) {
        case ANT_TYPE_LINE: {
            auto* from = static_cast<CBrenAntLine*>(source);
            auto* to = new CBrenAntLine;
            to->SetLineColor(from->GetLineColor());
            to->SetLineWidth(from->GetLineWidth());
            to->SetLineType(from->GetLineType());
            to->SetPoints(from->GetPoints(), from->GetPointCount());
            return to;
        }
        case ANT_TYPE_RECT:
        case ANT_TYPE_ELLIPSE: {
            auto* from = static_cast<CBrenAntRect*>(source);
            // The ellipse is filled through a CBrenAntRect pointer because both kinds use the same
            // accessors; only the class created differs.
            CBrenAntRect* to =
                source->GetAtnType() == ANT_TYPE_RECT ? new CBrenAntRect : new CBrenAntEllipse;
            to->SetLineColor(from->GetLineColor());
            to->SetLineWidth(from->GetLineWidth());
            to->SetFillType(from->GetFillType());
            to->SetPoints(from->GetPoints(), from->GetPointCount());
            return to;
        }
        case ANT_TYPE_CHECK: {
            auto* from = static_cast<CBrenAntCheckObject*>(source);
            auto* to = new CBrenAntCheckObject;
            to->SetLineColor(from->GetLineColor());
            to->SetLineWidth(from->GetLineWidth());
            to->SetCheckType(from->GetCheckType());
            to->SetPoints(from->GetPoints(), from->GetPointCount());
            return to;
        }
        case ANT_TYPE_POLYLINE:
        case ANT_TYPE_HILIGHT: {
            auto* from = static_cast<CBrenAntPolyline*>(source);
            CBrenAntPolyline* to;
            if (source->GetAtnType() == ANT_TYPE_HILIGHT) {
                auto* hilight = new CBrenAntHilight;
                // Colour and mode exist only on the highlight class, so they are copied before the
                // object is handled as a plain polyline. The fields both kinds share follow after
                // the branch.
                hilight->SetHiLightColor(static_cast<CBrenAntHilight*>(from)->GetHiLightColor());
                hilight->SetHiLightMode(static_cast<CBrenAntHilight*>(from)->GetHiLightMode());
                to = hilight;
            } else {
                to = new CBrenAntPolyline;
            }
            to->SetLineColor(from->GetLineColor());
            to->SetLineWidth(from->GetLineWidth());
            to->SetPoints(from->GetPoints(), from->GetPointCount());
            tagrect bound;
            from->GetBound(bound);
            to->SetBound(bound);
            return to;
        }
        case ANT_TYPE_POINTER: {
            auto* from = static_cast<CBrenAntPointer*>(source);
            auto* to = new CBrenAntPointer;
            to->SetBmpid(from->GetBmpid());
            to->SetMyColor(from->GetColor());
            to->SetNeedZoom(from->GetNeedZoom());
            __tagPoint point = from->GetPoint();
            to->SetPoint(point);
            // The label's bytes as far as they are really held, never past them.
            to->SetName(from->GetName(), 2 * from->GetStoredNameUnits());
            // The source's own length value is carried over separately from the label, not worked
            // out from the stored units.
            to->Setdatalength(from->GetdataLength());
            return to;
        }
        case ANT_TYPE_TEXT: {
            auto* from = static_cast<CBrenAntText*>(source);
            auto* to = new CBrenAntText;
            to->SetAngle(from->GetAngle());
            to->SetBound(from->GetBound());
            to->SetColor(from->GetColor());
            to->SetFont(from->GetFont());
            to->SetPoint(from->GetPoint());
            // The count here is in units, not doubled as for the pointer's label: 5 stored units
            // are passed as 5 here but as 10 bytes there.
            to->SetText(from->GetText(), from->GetStoredTextUnits());
            to->SetTextlen(from->GetTextlen());
            return to;
        }
        case ANT_TYPE_POLYGON: {
            auto* from = static_cast<CBrenAntPolygon*>(source);
            auto* to = new CBrenAntPolygon;
            to->SetLineColor(from->GetLineColor());
            to->SetLineWidth(from->GetLineWidth());
            to->SetPolygonID(from->GetPolygonID());
            to->SetPoints(from->GetPoints(), from->GetPointCount());
            tagrect bound;
            from->GetBound(bound);
            to->SetBound(bound);
            return to;
        }
        case ANT_TYPE_CUSTOM: {
            auto* from = static_cast<CBrenAntCustom*>(source);
            auto* to = new CBrenAntCustom;
            to->SetColor(from->GetColor());
            to->SetAngle(from->GetAngle());
            to->SetPoints(from->GetPoints(), from->GetPointCount());
            to->SetAntBuff(from->GetAntBuff(), from->GetAntBuffLen());
            return to;
        }
        // Null tells AddAtn to leave the list as it is.
        default:
            return nullptr;
    }
}
}  // namespace

CPageData::CPageData(CDocData* owner, int nFileType, int nDocID, int nPageID, int nStepID,
                     int nWidth, int nHeight, int nDisplayMode, float fScale)
    : m_owner(owner),
      m_nFileType(nFileType),
      m_nDocID(nDocID),
      m_nPageID(nPageID),
      m_nStepID(nStepID),
      m_nWidth(nWidth),
      m_nHeight(nHeight),
      m_nDisplayMode(nDisplayMode),
      m_fScale(fScale) {}

CPageData::~CPageData() {
    EraseAllAtn();
    FreeImage();
}

void CPageData::FreeImage() {
    delete[] m_image.pData;
    // Dropping the old pointer and length keeps a second call, such as the destructor's after
    // SetImageData, from deleting the same bytes again.
    m_image = BrenBuffer();
}

// The old picture goes before the new buffer is looked at. A null or empty buffer therefore leaves
// the page without a picture, and IsPageDataValid returns false, though the new format is
// recorded. Do not pass the page's own GetImageData buffer, since it is released first.
void CPageData::SetImageData(int nFormat, const BrenBuffer* buffer) {
    m_nImageFormat = nFormat;
    FreeImage();
    if (buffer && buffer->pData && buffer->nLength > 0) {
        m_image.pData = new unsigned char[buffer->nLength];
        std::memcpy(m_image.pData, buffer->pData, static_cast<size_t>(buffer->nLength));
        m_image.nLength = buffer->nLength;
    }
}

bool CPageData::IsAtnExsit(unsigned id) const {
    for (CBrenAntBase* annotation : m_annotations) {
        if (annotation->GetAtnObjectID() == id) return true;
    }
    return false;
}

void CPageData::AddAtn(CBrenAntBase* source) {
    // The first annotation with an id wins. To replace one, erase it first and add the new one,
    // which then goes to the end of the drawing order.
    if (!source || IsAtnExsit(source->GetAtnObjectID())) return;
    CBrenAntBase* copy = CopyThroughAccessors(source);
    if (!copy) return;
    copy->SetAtnType(source->GetAtnType());
    // CopyThroughAccessors does not carry over the object id or user id. Without them IsAtnExsit
    // and EraseSingleAtn could not find the copy by its id, and EraseUserAtn would miss it.
    copy->SetAtnObjectID(source->GetAtnObjectID());
    copy->SetUserID(source->GetUserID());
    m_annotations.append(copy);
}

void CPageData::EraseSingleAtn(unsigned id) {
    for (int i = 0; i < m_annotations.size(); ++i) {
        if (m_annotations[i]->GetAtnObjectID() == id) {
            delete m_annotations.takeAt(i);
            // AddAtn admits an id only once, so the search can stop at the first match.
            return;
        }
    }
}

void CPageData::EraseUserAtn(unsigned userId) {
    // Walking backwards keeps the remaining indexes valid while entries are removed. With users 7,
    // 7, 3 and userId 7, index 2 stays, then 1 and 0 go; a forward walk would skip the second 7 as
    // it slid into slot 0.
    for (int i = m_annotations.size() - 1; i >= 0; --i) {
        if (m_annotations[i]->GetUserID() == userId) delete m_annotations.takeAt(i);
    }
}

void CPageData::EraseAllAtn() {
    qDeleteAll(m_annotations);
    // The list object itself stays in place, so a pointer from GetAtnList remains usable and now
    // sees an empty list.
    m_annotations.clear();
}

void CPageData::SetDocScale(float fScale) {
    // This goes through the document, so the scale changes on all of its pages and not just this
    // one; without an owner nothing happens.
    if (m_owner) m_owner->SetLocalScale(fScale);
}
