/*
 * Draws annotations with a QPainter. Draw picks a painter class from the annotation's type and,
 * for lines and check marks, from its subtype; the chosen OnDrawAnt casts to the concrete class,
 * checks its points and strokes the shape. Coordinates are divided by fScale on the way, while
 * line widths, arrow heads and font sizes are used unscaled. Nothing is kept between calls, but
 * the painter's pen and font stay changed after a drawing, so a caller that needs the old ones
 * must save and restore them.
 */
#include "client/ds/CAntPainter.h"

#include <QDateTime>
#include <QDebug>
#include <QFontMetrics>
#include <QPainter>
#include <cmath>

#include "client/login/CUtil.h"
#include "conference/Annotation/BrenAnnotation.h"

using namespace bvkconf;

namespace {
constexpr double kPi = 3.1415926;
// The head's length is in painter units and does not follow the scale. The angle is in radians:
// each stroke stands about 29 degrees off the shaft.
constexpr double kHeadLength = 10.0;
constexpr double kHeadAngle = 0.5;

// Red sits in the lowest byte, the reverse of Qt's own RGB integers: 0xFF8000 gives red 0, green
// 128 and blue 255.
QColor ColorOf(unsigned bgr, int alpha = 255) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF, alpha);
}

// Divides, so a larger scale gives a smaller drawing, and drops the fraction: 100 units at scale
// 1.5 become 66. The scale must not be zero.
int Px(int units, float scale) { return static_cast<int>(units / static_cast<double>(scale)); }

QPoint PxPoint(const __tagPoint& point, float scale) {
    return QPoint(Px(point.x, scale), Px(point.y, scale));
}

// The width is taken as painter units, whatever the scale. Round caps make the ends of separately
// drawn segments meet without gaps.
void SetPen(QPainter* painter, unsigned color, int width, Qt::PenJoinStyle join, int alpha = 255) {
    painter->setPen(QPen(QBrush(ColorOf(color, alpha)), width, Qt::SolidLine, Qt::RoundCap, join));
}

void Trace(const char* what, int x0, int y0, int x1, int y1, int width) {
    // Checked first, so that no time string is built during painting while debugging is off.
    if (!CUtil::DebugEnable()) return;
    qDebug() << what << x0 << y0 << x1 << y1 << "width=" << width
             << "now=" << QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
}

// The two-point shapes that carry a colour and width.
template <class T>
T* TwoPoints(CBrenAntBase* annotation, QPainter* painter) {
    // One null result covers a null annotation, another class, a missing painter and a point count
    // other than 2, so callers test only the result before they read p[0] and p[1]. The cast of a
    // null pointer simply yields null.
    auto* shape = dynamic_cast<T*>(annotation);
    if (!shape || !painter || !shape->GetPoints() || shape->GetPointCount() != 2) return nullptr;
    return shape;
}

void DrawHead(QPainter* painter, double fromX, double fromY, double tipX, double tipY) {
    double ax, ay, bx, by;
    // Works on coordinates already scaled, which is why the head has the same size at every scale.
    CAntPainterArrow_1::calcVertexes(fromX, fromY, tipX, tipY, ax, ay, bx, by);
    const QPoint tip(static_cast<int>(tipX), static_cast<int>(tipY));
    painter->drawLine(tip, QPoint(static_cast<int>(ax), static_cast<int>(ay)));
    painter->drawLine(tip, QPoint(static_cast<int>(bx), static_cast<int>(by)));
}

void DrawArrow(CBrenAntBase* annotation, QPainter* painter, float fScale, bool bothEnds) {
    auto* line = TwoPoints<CBrenAntLine>(annotation, painter);
    if (!line) return;
    const __tagPoint* p = line->GetPoints();
    // Kept as doubles so that the head's direction comes from the exact line; only the drawn
    // points are cut to integers.
    const double x0 = p[0].x / static_cast<double>(fScale),
                 y0 = p[0].y / static_cast<double>(fScale);
    const double x1 = p[1].x / static_cast<double>(fScale),
                 y1 = p[1].y / static_cast<double>(fScale);
    SetPen(painter, line->GetLineColor(), line->GetLineWidth(), Qt::MiterJoin);
    painter->drawLine(QPoint(static_cast<int>(x0), static_cast<int>(y0)),
                      QPoint(static_cast<int>(x1), static_cast<int>(y1)));
    DrawHead(painter, x0, y0, x1, y1);
    // With the ends swapped, the same function puts the second head on the first point.
    if (bothEnds) DrawHead(painter, x1, y1, x0, y0);
    Trace("CAntPainterArrow::OnDrawAnt", static_cast<int>(x0), static_cast<int>(y0),
          static_cast<int>(x1), static_cast<int>(y1), line->GetLineWidth());
}

QRect BoxOf(const __tagPoint* p, float s) {
    // The two points may be any opposite corners. With (30, 50) and (10, 20) at scale 2 the box
    // starts at (5, 10) and is 10 wide and 15 high.
    return QRect(Px(std::min(p[0].x, p[1].x), s), Px(std::min(p[0].y, p[1].y), s),
                 Px(std::abs(p[1].x - p[0].x), s), Px(std::abs(p[1].y - p[0].y), s));
}

void DrawJoined(QPainter* painter, const __tagPoint* points, int count, float s, bool closed) {
    // Each segment is a drawLine of its own, so joins come from the round caps and nothing is
    // filled.
    for (int i = 1; i < count; ++i)
        painter->drawLine(PxPoint(points[i - 1], s), PxPoint(points[i], s));
    if (closed) painter->drawLine(PxPoint(points[0], s), PxPoint(points[count - 1], s));
}

template <class T>
void DrawPolyline(CBrenAntBase* annotation, QPainter* painter, float fScale, int alpha) {
    auto* polyline = dynamic_cast<T*>(annotation);
    if (!polyline || !painter || !polyline->GetPoints() || polyline->GetPointCount() < 1) return;
    SetPen(painter, polyline->GetLineColor(), polyline->GetLineWidth(), Qt::RoundJoin, alpha);
    const int count = polyline->GetPointCount();
    // A single point has no segment to draw; only the pen has changed by now.
    if (count < 2) return;
    if (alpha < 255) {
        // Translucent segments darken where their ends overlap, as each is its own line.
        DrawJoined(painter, polyline->GetPoints(), count, fScale, false);
        return;
    }
    // Opaque, the segments' round ends cover what round joins cover: one stroke draws the
    // same pixels without stroking two end caps per segment.
    QVector<QPoint> points(count);
    for (int i = 0; i < count; ++i) points[i] = PxPoint(polyline->GetPoints()[i], fScale);
    painter->drawPolyline(points.constData(), count);
}
}  // namespace

void CAntPainterLine::OnDrawAnt(CBrenAntBase* annotation, QPainter* painter, float fScale) {
    auto* line = TwoPoints<CBrenAntLine>(annotation, painter);
    if (!line) return;
    const __tagPoint* p = line->GetPoints();
    SetPen(painter, line->GetLineColor(), line->GetLineWidth(), Qt::RoundJoin);
    painter->drawLine(PxPoint(p[0], fScale), PxPoint(p[1], fScale));
    Trace("CAntPainterLine::OnDrawAnt", Px(p[0].x, fScale), Px(p[0].y, fScale), Px(p[1].x, fScale),
          Px(p[1].y, fScale), line->GetLineWidth());
}

void CAntPainterArrow_1::calcVertexes(double x0, double y0, double x1, double y1, double& ax,
                                      double& ay, double& bx, double& by) {
    // The direction from the tip back along the shaft, from which the two strokes spread to either
    // side. For a line from (0, 0) to (100, 0) it is pi, and the strokes end near (91.2, 4.8) and
    // (91.2, -4.8). When both points coincide atan2 gives 0, so the head points right.
    const double back = std::atan2(y1 - y0, x1 - x0) + kPi;
    ax = x1 + kHeadLength * std::cos(back - kHeadAngle);
    ay = y1 + kHeadLength * std::sin(back - kHeadAngle);
    bx = x1 + kHeadLength * std::cos(back + kHeadAngle);
    by = y1 + kHeadLength * std::sin(back + kHeadAngle);
}

void CAntPainterArrow_1::OnDrawAnt(CBrenAntBase* annotation, QPainter* painter, float fScale) {
    DrawArrow(annotation, painter, fScale, false);
}

void CAntPainterArrow_2::OnDrawAnt(CBrenAntBase* annotation, QPainter* painter, float fScale) {
    DrawArrow(annotation, painter, fScale, true);
}

void CAntPainterRect::OnDrawAnt(CBrenAntBase* annotation, QPainter* painter, float fScale) {
    auto* rect = TwoPoints<CBrenAntRect>(annotation, painter);
    if (!rect) return;
    SetPen(painter, rect->GetLineColor(), rect->GetLineWidth(), Qt::RoundJoin);
    const QRect box = BoxOf(rect->GetPoints(), fScale);
    // Only the pen is set here, so the inside is filled with whatever brush the painter already
    // has.
    painter->drawRect(box);
    Trace("CAntPainterRect::OnDrawAnt", box.x(), box.y(), box.width(), box.height(),
          rect->GetLineWidth());
}

void CAntPainterEllipse::OnDrawAnt(CBrenAntBase* annotation, QPainter* painter, float fScale) {
    auto* ellipse = TwoPoints<CBrenAntEllipse>(annotation, painter);
    if (!ellipse) return;
    SetPen(painter, ellipse->GetLineColor(), ellipse->GetLineWidth(), Qt::RoundJoin);
    const QRect box = BoxOf(ellipse->GetPoints(), fScale);
    painter->drawEllipse(box);
    Trace("CAntPainterEllipse::OnDrawAnt", box.x(), box.y(), box.width(), box.height(),
          ellipse->GetLineWidth());
}

void CAntPainterCheck_V::CalcCheckMarkPoints(__tagPoint* box, __tagPoint* out) {
    // Sorting the corners first keeps the tick upright whichever way the box was dragged.
    const int left = std::min(box[0].x, box[1].x), right = std::max(box[0].x, box[1].x);
    const int top = std::min(box[0].y, box[1].y), bottom = std::max(box[0].y, box[1].y);
    // The y axis points down. A box from (0, 0) to (30, 30) gives (0, 20), (15, 30) and (30, 0): a
    // short stroke down to the middle of the bottom edge, then a long one up to the top right
    // corner.
    out[0] = {left, static_cast<int>(top + (bottom - top) * 2.0 / 3.0)};
    out[1] = {(left + right) / 2, bottom};
    out[2] = {right, top};
}

void CAntPainterCheck_V::OnDrawAnt(CBrenAntBase* annotation, QPainter* painter, float fScale) {
    auto* check = TwoPoints<CBrenAntCheckObject>(annotation, painter);
    if (!check) return;
    __tagPoint tick[3];
    CalcCheckMarkPoints(check->GetPoints(), tick);
    SetPen(painter, check->GetLineColor(), check->GetLineWidth(), Qt::RoundJoin);
    // The tick was computed in annotation units, and the scaling happens only here. The traced
    // values below are therefore unscaled.
    DrawJoined(painter, tick, 3, fScale, false);
    Trace("CAntPainterCheck_V::OnDrawAnt", tick[0].x, tick[0].y, tick[2].x, tick[2].y,
          check->GetLineWidth());
}

void CAntPainterCheck_X::OnDrawAnt(CBrenAntBase* annotation, QPainter* painter, float fScale) {
    auto* check = TwoPoints<CBrenAntCheckObject>(annotation, painter);
    if (!check) return;
    const __tagPoint* p = check->GetPoints();
    SetPen(painter, check->GetLineColor(), check->GetLineWidth(), Qt::RoundJoin);
    painter->drawLine(PxPoint(p[0], fScale), PxPoint(p[1], fScale));
    // The other diagonal: each end takes its x from one point and its y from the other.
    painter->drawLine(QPoint(Px(p[0].x, fScale), Px(p[1].y, fScale)),
                      QPoint(Px(p[1].x, fScale), Px(p[0].y, fScale)));
    Trace("CAntPainterCheck_X::OnDrawAnt", p[0].x, p[0].y, p[1].x, p[1].y, check->GetLineWidth());
}

void CAntPainterPolyline::OnDrawAnt(CBrenAntBase* annotation, QPainter* painter, float fScale) {
    DrawPolyline<CBrenAntPolyline>(annotation, painter, fScale, 255);
}

void CAntPainterHilight::OnDrawAnt(CBrenAntBase* annotation, QPainter* painter, float fScale) {
    // Alpha 150 of 255 lets the page show through and sends DrawPolyline down its
    // segment-by-segment branch.
    DrawPolyline<CBrenAntHilight>(annotation, painter, fScale, 150);
}

void CAntPainterPolygon::OnDrawAnt(CBrenAntBase* annotation, QPainter* painter, float fScale) {
    auto* polygon = dynamic_cast<CBrenAntPolygon*>(annotation);
    // Fewer than three points enclose no area, so nothing is drawn.
    if (!polygon || !painter || !polygon->GetPoints() || polygon->GetPointCount() < 3) return;
    SetPen(painter, polygon->GetLineColor(), polygon->GetLineWidth(), Qt::RoundJoin);
    DrawJoined(painter, polygon->GetPoints(), polygon->GetPointCount(), fScale, true);
}

void CAntPainterText::OnDrawAnt(CBrenAntBase* annotation, QPainter* painter, float fScale) {
    auto* text = dynamic_cast<CBrenAntText*>(annotation);
    if (!text || !painter) return;
    CConfLogFont record = text->GetFont();
    QFont font;
    // The record holds the SDK's face name, height and weight; each is converted to Qt's terms
    // before it goes into the QFont.
    font.setFamily(CUtil::SdkFontFaceNameToQtFontFaceName(
        CUtil::UnicodeToString(record.lfFaceName, sizeof record.lfFaceName)));
    const int points = CUtil::SdkHeightToQtHeight(record.lfHeight);
    if (points > 0) font.setPointSize(points);  // else the default size, not Qt's warning
    font.setWeight(CUtil::SdkWeightToQtWeight(record.lfWeight));
    font.setItalic(record.lfItalic != 0);
    font.setUnderline(record.lfUnderline != 0);
    font.setStrikeOut(record.lfStrikeOut != 0);
    painter->setFont(font);
    // Only the units the text really holds, whatever its length field claims.
    const QString all = CUtil::UnicodeToString(text->GetText(), 2 * text->GetStoredTextUnits());
    const QStringList lines = all.split("\r\n");
    painter->setPen(QPen(ColorOf(text->GetColor())));
    // Measured from the converted font, so the line distance does not depend on the scale.
    const int lineHeight = QFontMetrics(font).height();
    const __tagPoint anchor = text->GetPoint();
    for (int i = 0; i < lines.size(); ++i) {
        // An empty line is skipped but still counted by i, so the lines below it keep their place.
        if (lines[i].isEmpty()) continue;
        // drawText takes the baseline, so the first line stands on the anchor rather than below
        // it. With anchor y 100, scale 2 and a line height of 20 the baselines are 50, 70 and 90.
        painter->drawText(Px(anchor.x, fScale),
                          static_cast<int>(anchor.y / static_cast<double>(fScale) + i * lineHeight),
                          lines[i]);
    }
    Trace("CAntPainterText::OnDrawAnt", anchor.x, anchor.y, lines.size(), lineHeight, 0);
}

void CAntPainterPointer::OnDrawAnt(CBrenAntBase*, QPainter*, float) {
    qDebug() << "CAntPainterPointer::OnDrawAnt now=" << QDateTime::currentDateTime().toString();
}

void CAntPainterCustom::OnDrawAnt(CBrenAntBase*, QPainter*, float) {
    qDebug() << "CAntPainterCustom::OnDrawAnt now=" << QDateTime::currentDateTime().toString();
}

void CAntPainterPoints::OnDrawAnt(CBrenAntBase* annotation, QPainter* painter, float fScale) {
    auto* points = dynamic_cast<CBrenAntPoints*>(annotation);
    if (!points || !painter || !points->GetPoints() || points->GetPointCount() < 2) return;
    // No pen is set here, so the lines take the painter's current one.
    DrawJoined(painter, points->GetPoints(), points->GetPointCount(), fScale, false);
}

void CAntPainterMultiPoints::OnDrawAnt(CBrenAntBase*, QPainter*, float) {}

void CAntPainter::Draw(CBrenAntBase* annotation, QPainter* painter, float fScale) {
    // Only the annotation is checked here; the drawing methods test the painter themselves.
    if (!annotation) return;
    switch (annotation->GetAtnType()) {
        case ANT_TYPE_LINE: {
            auto* line = dynamic_cast<CBrenAntLine*>(annotation);
            // Type 2 has a head at the second point, type 3 at both ends. Other values, and the 0
            // of a failed cast, go to the plain line, whose own cast check then rejects a wrong
            // class.
            const int lineType = line ? line->GetLineType() : 0;
            if (lineType == 2)
                CAntPainterArrow_1::OnDrawAnt(annotation, painter, fScale);
            else if (lineType == 3)
                CAntPainterArrow_2::OnDrawAnt(annotation, painter, fScale);
            else
                CAntPainterLine::OnDrawAnt(annotation, painter, fScale);
            break;
        }
        case ANT_TYPE_RECT:
            CAntPainterRect::OnDrawAnt(annotation, painter, fScale);
            break;
        case ANT_TYPE_ELLIPSE:
            CAntPainterEllipse::OnDrawAnt(annotation, painter, fScale);
            break;
        case ANT_TYPE_CHECK: {
            auto* check = dynamic_cast<CBrenAntCheckObject*>(annotation);
            // Type 1 is the tick and type 2 the cross; with another value, or 0 after a failed
            // cast, nothing is drawn.
            const int checkType = check ? check->GetCheckType() : 0;
            if (checkType == 1) CAntPainterCheck_V::OnDrawAnt(annotation, painter, fScale);
            if (checkType == 2) CAntPainterCheck_X::OnDrawAnt(annotation, painter, fScale);
            break;
        }
        case ANT_TYPE_POLYLINE:
            CAntPainterPolyline::OnDrawAnt(annotation, painter, fScale);
            break;
        case ANT_TYPE_HILIGHT:
            CAntPainterHilight::OnDrawAnt(annotation, painter, fScale);
            break;
        case ANT_TYPE_POINTER:
            CAntPainterPointer::OnDrawAnt(annotation, painter, fScale);
            break;
        case ANT_TYPE_TEXT:
            CAntPainterText::OnDrawAnt(annotation, painter, fScale);
            break;
        case ANT_TYPE_POLYGON:
            CAntPainterPolygon::OnDrawAnt(annotation, painter, fScale);
            break;
        case ANT_TYPE_CUSTOM:
            CAntPainterCustom::OnDrawAnt(annotation, painter, fScale);
            break;
        // Types without a case are ignored, so a new annotation type stays invisible until it gets
        // one.
        default:
            break;
    }
}
