#ifndef CLIENT_DS_CANTPAINTER_H
#define CLIENT_DS_CANTPAINTER_H

class QPainter;
namespace bvkconf {
class CBrenAntBase;
struct __tagPoint;
}  // namespace bvkconf

// The painters of the annotation kinds, one class each with one class-level operation that
// draws an annotation given in page units at a scale of page units per pixel. Coordinates are
// divided by the scale and truncated toward zero; pen widths are pixels and never scaled.
// They keep no state and draw on whatever thread owns the painter (the GUI thread here).
class CAntPainterLine {
public:
    static void OnDrawAnt(bvkconf::CBrenAntBase* annotation, QPainter* painter, float fScale);
};

// A line with a head at its end: two 10-pixel strokes at +-0.5 radian from the shaft.
class CAntPainterArrow_1 {
public:
    static void OnDrawAnt(bvkconf::CBrenAntBase* annotation, QPainter* painter, float fScale);
    static void calcVertexes(double x0, double y0, double x1, double y1, double& ax, double& ay,
                             double& bx, double& by);
};

// A line with a head at both ends.
class CAntPainterArrow_2 {
public:
    static void OnDrawAnt(bvkconf::CBrenAntBase* annotation, QPainter* painter, float fScale);
};

class CAntPainterRect {
public:
    static void OnDrawAnt(bvkconf::CBrenAntBase* annotation, QPainter* painter, float fScale);
};

class CAntPainterEllipse {
public:
    static void OnDrawAnt(bvkconf::CBrenAntBase* annotation, QPainter* painter, float fScale);
};

class CAntPainterCheck_V {
public:
    static void OnDrawAnt(bvkconf::CBrenAntBase* annotation, QPainter* painter, float fScale);
    // The tick's three points in the box of two points, in page units.
    static void CalcCheckMarkPoints(bvkconf::__tagPoint* box, bvkconf::__tagPoint* out);
};

class CAntPainterCheck_X {
public:
    static void OnDrawAnt(bvkconf::CBrenAntBase* annotation, QPainter* painter, float fScale);
};

class CAntPainterPolyline {
public:
    static void OnDrawAnt(bvkconf::CBrenAntBase* annotation, QPainter* painter, float fScale);
};

// A polyline in its line colour at alpha 150.
class CAntPainterHilight {
public:
    static void OnDrawAnt(bvkconf::CBrenAntBase* annotation, QPainter* painter, float fScale);
};

// Consecutive points joined and the last joined back to the first.
class CAntPainterPolygon {
public:
    static void OnDrawAnt(bvkconf::CBrenAntBase* annotation, QPainter* painter, float fScale);
};

// Lines of text split at "\r\n", each baseline one font height below the last.
class CAntPainterText {
public:
    static void OnDrawAnt(bvkconf::CBrenAntBase* annotation, QPainter* painter, float fScale);
};

// Pointers and custom marks are not drawn; each call only leaves a trace.
class CAntPainterPointer {
public:
    static void OnDrawAnt(bvkconf::CBrenAntBase* annotation, QPainter* painter, float fScale);
};

class CAntPainterCustom {
public:
    static void OnDrawAnt(bvkconf::CBrenAntBase* annotation, QPainter* painter, float fScale);
};

// Points joined with the painter's current pen; the page view does not use it.
class CAntPainterPoints {
public:
    static void OnDrawAnt(bvkconf::CBrenAntBase* annotation, QPainter* painter, float fScale);
};

class CAntPainterMultiPoints {
public:
    static void OnDrawAnt(bvkconf::CBrenAntBase* annotation, QPainter* painter, float fScale);
};

// Chooses the painter of an annotation's kind and draws it; other kinds and null are skipped.
class CAntPainter {
public:
    static void Draw(bvkconf::CBrenAntBase* annotation, QPainter* painter, float fScale);
};

#endif
