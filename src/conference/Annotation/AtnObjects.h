/*
 * Derives one class from each bvkconf annotation class, adding no fields and overriding nothing
 * but the destructor. Cloning and packing find an object's kind by dynamic_cast to the bvkconf
 * type, so they accept these objects as they accept the base ones. ReleaseObject deletes through
 * the virtual destructor, which makes it right for these classes too.
 */
#ifndef ATN_OBJECTS_H
#define ATN_OBJECTS_H

#include "conference/Annotation/BrenAnnotation.h"

// The classes the decoding factory makes: each behaves exactly like the annotation class it
// derives from.

class CAtnObject : public bvkconf::CBrenAntBase {
public:
    CAtnObject();
    ~CAtnObject() override;
};

class CAtnPointsObject : public bvkconf::CBrenAntPoints {
public:
    CAtnPointsObject();
    ~CAtnPointsObject() override;
};

class CAtnLineObject : public bvkconf::CBrenAntLine {
public:
    CAtnLineObject();
    ~CAtnLineObject() override;
};

class CAtnRectObject : public bvkconf::CBrenAntRect {
public:
    CAtnRectObject();
    ~CAtnRectObject() override;
};

// Being a CBrenAntRect by inheritance, it is cloned and packed by the rect code; only the type tag
// tells the two apart.
class CAtnEllipseObject : public bvkconf::CBrenAntEllipse {
public:
    CAtnEllipseObject();
    ~CAtnEllipseObject() override;
};

class CAtnCheckObject : public bvkconf::CBrenAntCheckObject {
public:
    CAtnCheckObject();
    ~CAtnCheckObject() override;
};

class CAtnMultiPointObject : public bvkconf::CBrenAntMultiPoints {
public:
    CAtnMultiPointObject();
    ~CAtnMultiPointObject() override;
};

class CAtnPolylineObject : public bvkconf::CBrenAntPolyline {
public:
    CAtnPolylineObject();
    ~CAtnPolylineObject() override;
};

class CAtnPolygonObject : public bvkconf::CBrenAntPolygon {
public:
    CAtnPolygonObject();
    ~CAtnPolygonObject() override;
};

// Also a polyline: its own colour and mode follow the polyline fields when packed.
class CAtnHilightObject : public bvkconf::CBrenAntHilight {
public:
    CAtnHilightObject();
    ~CAtnHilightObject() override;
};

class CAtnPointerObject : public bvkconf::CBrenAntPointer {
public:
    CAtnPointerObject();
    ~CAtnPointerObject() override;
};

class CAtnTextObject : public bvkconf::CBrenAntText {
public:
    CAtnTextObject();
    ~CAtnTextObject() override;
};

class CBrenAntCustomObject : public bvkconf::CBrenAntCustom {
public:
    CBrenAntCustomObject();
    ~CBrenAntCustomObject() override;
};

#endif
