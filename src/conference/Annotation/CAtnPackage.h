#ifndef CATN_PACKAGE_H
#define CATN_PACKAGE_H

#include "conference/Annotation/BrenAnnotation.h"

class CEMArchive;
class CEMMemArchive;
class CRtString;

// The byte string an annotation travels in: a 12-byte head (type, user id, object id), then
// the kind's fields, little-endian and without gaps; most colours go as three bytes (red,
// green, blue). Readers return 0 and leave the object partly filled when a count or length
// asks for more bytes than the string holds, or is negative: the caller drops the string.
// A string that merely ends early reads its missing fields as 0. Stateless; any thread.
class CAtnPackager {
public:
    CAtnPackager() {}
    ~CAtnPackager() {}

    static int AntBaseSerializeToArchive(CEMArchive& ar, bvkconf::CBrenAntBase* object);
    static int AntBaseSerializeFromArchive(CEMArchive& ar, bvkconf::CBrenAntBase* object);

    static int AntPointsSerializeToArchive(CEMArchive& ar, bvkconf::CBrenAntPoints* object);
    static int AntLineSerializeToArchive(CEMArchive& ar, bvkconf::CBrenAntLine* object);
    static int AtnRectSerializeToArchive(CEMArchive& ar, bvkconf::CBrenAntRect* object);
    static int AtnCheckSerializeToArchive(CEMArchive& ar, bvkconf::CBrenAntCheckObject* object);
    static int AntMultiSerializeToArchive(CEMArchive& ar, bvkconf::CBrenAntMultiPoints* object);
    static int AntPolySerializeToArchive(CEMArchive& ar, bvkconf::CBrenAntPolyline* object);
    static int AntPolygonSerializeToArchive(CEMArchive& ar, bvkconf::CBrenAntPolygon* object);
    static int AntHilightSerializeToArchive(CEMArchive& ar, bvkconf::CBrenAntHilight* object);
    static int AntPointerSerializeToArchive(CEMMemArchive& ar, bvkconf::CBrenAntPointer* object);
    static int AntTextSerializeToArchive(CEMMemArchive& ar, bvkconf::CBrenAntText* object);
    static int AntCustomSerializeToArchive(CEMMemArchive& ar, bvkconf::CBrenAntCustom* object);

    static int AntPointsSerializeFromArchive(CEMArchive& ar, bvkconf::CBrenAntPoints* object);
    static int AntLineSerializeFromArchive(CEMArchive& ar, bvkconf::CBrenAntLine* object);
    static int AtnRectSerializeFromArchive(CEMArchive& ar, bvkconf::CBrenAntRect* object);
    static int AtnCheckSerializeFromArchive(CEMArchive& ar, bvkconf::CBrenAntCheckObject* object);
    static int AntMultiSerializeFromArchive(CEMArchive& ar, bvkconf::CBrenAntMultiPoints* object);
    static int AntPolySerializeFromArchive(CEMArchive& ar, bvkconf::CBrenAntPolyline* object);
    static int AntPolygonSerializeFromArchive(CEMArchive& ar, bvkconf::CBrenAntPolygon* object);
    static int AntHilightSerializeFromArchive(CEMArchive& ar, bvkconf::CBrenAntHilight* object);
    static int AntPointerSerializeFromArchive(CEMArchive& ar, bvkconf::CBrenAntPointer* object);
    static int AntTextSerializeFromArchive(CEMArchive& ar, bvkconf::CBrenAntText* object);
    static int AtnCustomSerializeFromArchive(CEMArchive& ar, bvkconf::CBrenAntCustom* object);

    // Appends the whole annotation's string to `out`: 1, or 0 for a type outside 161 to 170.
    static int AntBaseSerializeToData(CRtString& out, bvkconf::CBrenAntBase* object);
    // The head alone: with a null `buf` its size goes to `len`; into a buffer of at least that
    // size it is copied and `len` set; a smaller buffer receives nothing.
    static int AntBaseSerializeToData(unsigned char* buf, unsigned& len,
                                      bvkconf::CBrenAntBase* object);
};

#endif
