/*
 * Builds annotation objects, either empty from a type number or filled from serialized bytes. For
 * a received buffer, the common head is read first to learn the type, the archive is rewound, and
 * the reader for that type then decodes the whole string into a new object. The two switches cover
 * the same ten types but create different classes, so a new type needs a case in both.
 */
#include "conference/Annotation/AnnotationMgr.h"

#include "conference/Annotation/AtnObjects.h"
#include "conference/Annotation/CAtnPackage.h"
#include "conference/Ds/CEMMemArchive.h"
#include "util/h/RtDebug.h"

using namespace bvkconf;

namespace {
// Callers name Object, and Shape is deduced from the reader. That lets one reader serve several
// classes, as with rectangle and ellipse, provided an Object pointer converts to a Shape pointer.
template <class Object, class Shape>
CBrenAntBase* Decode(CEMMemArchive& archive, int (*reader)(CEMArchive&, Shape*)) {
    Object* object = new Object;
    if (!reader(archive, object)) {
        RT_ERROR_TRACE("CAnnotationMgr::CreateAnnotationByType, refused type="
                       << object->GetAtnType() << " at " << archive.Tell());
        // A reader may stop halfway, so the partly filled object is released here and the caller
        // sees either a complete object or null.
        object->ReleaseObject();
        return nullptr;
    }
    return object;
}
}  // namespace

CBrenAntBase* CAnnotationMgr::CreateAnnotation(unsigned type) {
    switch (type) {
        case ANT_TYPE_LINE:
            return new CBrenAntLine;
        case ANT_TYPE_RECT:
            return new CBrenAntRect;
        case ANT_TYPE_ELLIPSE:
            return new CBrenAntEllipse;
        case ANT_TYPE_CHECK:
            return new CBrenAntCheckObject;
        case ANT_TYPE_POLYLINE:
            return new CBrenAntPolyline;
        case ANT_TYPE_HILIGHT:
            return new CBrenAntHilight;
        case ANT_TYPE_POINTER:
            return new CBrenAntPointer;
        case ANT_TYPE_TEXT:
            return new CBrenAntText;
        case ANT_TYPE_POLYGON:
            return new CBrenAntPolygon;
        case ANT_TYPE_CUSTOM:
            return new CBrenAntCustom;
        default:
            return nullptr;
    }
}

// The archive must stand at the start of the annotation string, head included, because the readers
// used here take the string from its beginning. An unknown type returns null without moving the
// archive.
CBrenAntBase* CAnnotationMgr::CreateAnnotationByType(unsigned type, CEMMemArchive& archive) {
    switch (type) {
        case ANT_TYPE_LINE:
            return Decode<CAtnLineObject>(archive, &CAtnPackager::AntLineSerializeFromArchive);
        case ANT_TYPE_RECT:
            return Decode<CAtnRectObject>(archive, &CAtnPackager::AtnRectSerializeFromArchive);
        case ANT_TYPE_ELLIPSE:
            return Decode<CAtnEllipseObject>(archive, &CAtnPackager::AtnRectSerializeFromArchive);
        case ANT_TYPE_CHECK:
            return Decode<CAtnCheckObject>(archive, &CAtnPackager::AtnCheckSerializeFromArchive);
        case ANT_TYPE_POLYLINE:
            return Decode<CAtnPolylineObject>(archive, &CAtnPackager::AntPolySerializeFromArchive);
        case ANT_TYPE_HILIGHT:
            return Decode<CAtnHilightObject>(archive,
                                             &CAtnPackager::AntHilightSerializeFromArchive);
        case ANT_TYPE_POINTER:
            return Decode<CAtnPointerObject>(archive,
                                             &CAtnPackager::AntPointerSerializeFromArchive);
        case ANT_TYPE_TEXT:
            return Decode<CAtnTextObject>(archive, &CAtnPackager::AntTextSerializeFromArchive);
        case ANT_TYPE_POLYGON:
            return Decode<CAtnPolygonObject>(archive,
                                             &CAtnPackager::AntPolygonSerializeFromArchive);
        case ANT_TYPE_CUSTOM:
            return Decode<CBrenAntCustomObject>(archive,
                                                &CAtnPackager::AtnCustomSerializeFromArchive);
        default:
            return nullptr;
    }
}

CBrenAntBase* CAnnotationMgr::CreateAnnotaionFromPduBuf(unsigned char* buf, unsigned len) {
    if (!buf || !len) return nullptr;
    CEMMemArchive archive(buf, len, 0);
    // A throwaway base object on the stack, used only to find out the type.
    CBrenAntBase head;
    if (!CAtnPackager::AntBaseSerializeFromArchive(archive, &head)) return nullptr;
    // Reading the head moved the position forward. Without this rewind the type's own reader would
    // start behind the head and take the wrong bytes for its fields.
    archive.Seek(CEMArchive::ARCHIVE_SEEK_BEGIN, 0);
    RT_INFO_TRACE("IAtnObjectBase* CreateAnnotaionFromPduBuf() objtype:" << head.GetAtnType());
    // A type outside the switch needs no check here; it comes back as null, just like a string
    // that fails to decode.
    return CreateAnnotationByType(static_cast<unsigned>(head.GetAtnType()), archive);
}
