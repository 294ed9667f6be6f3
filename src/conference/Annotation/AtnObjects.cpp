/*
 * Defines empty constructors and destructors, so an object's starting state is whatever its
 * bvkconf base constructors set. CAtnPointsObject and CAtnMultiPointObject, like CAtnObject,
 * therefore start with the tag ANT_TYPE_BASE, as no base of theirs sets another. CAtnEllipseObject
 * is tagged as a rect first and as an ellipse by the next constructor.
 */
#include "conference/Annotation/AtnObjects.h"

CAtnObject::CAtnObject() {}

CAtnObject::~CAtnObject() {}

CAtnPointsObject::CAtnPointsObject() {}

CAtnPointsObject::~CAtnPointsObject() {}

CAtnLineObject::CAtnLineObject() {}

CAtnLineObject::~CAtnLineObject() {}

CAtnRectObject::CAtnRectObject() {}

CAtnRectObject::~CAtnRectObject() {}

CAtnEllipseObject::CAtnEllipseObject() {}

CAtnEllipseObject::~CAtnEllipseObject() {}

CAtnCheckObject::CAtnCheckObject() {}

CAtnCheckObject::~CAtnCheckObject() {}

CAtnMultiPointObject::CAtnMultiPointObject() {}

CAtnMultiPointObject::~CAtnMultiPointObject() {}

CAtnPolylineObject::CAtnPolylineObject() {}

CAtnPolylineObject::~CAtnPolylineObject() {}

CAtnPolygonObject::CAtnPolygonObject() {}

CAtnPolygonObject::~CAtnPolygonObject() {}

CAtnHilightObject::CAtnHilightObject() {}

CAtnHilightObject::~CAtnHilightObject() {}

CAtnPointerObject::CAtnPointerObject() {}

CAtnPointerObject::~CAtnPointerObject() {}

CAtnTextObject::CAtnTextObject() {}

CAtnTextObject::~CAtnTextObject() {}

CBrenAntCustomObject::CBrenAntCustomObject() {}

CBrenAntCustomObject::~CBrenAntCustomObject() {}
