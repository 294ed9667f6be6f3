// Each annotation painter at the pixels its geometry gives, on a white page without
// antialiasing, so that every expected pixel is exact.
#include "client/ds/CAntPainter.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

#include "client/support/Screenshot.h"
#include "conference/Annotation/BrenAnnotation.h"

using namespace bvkconf;

namespace {
constexpr unsigned kBlue = 0xFF0000;  // 0x00BBGGRR
// The same blue in Qt's order, red first. A painter that mixed up the two byte orders would draw
// red, and the IsBlue checks would fail.
const QColor kBlueColor(0, 0, 255);

QImage Page(int width = 200, int height = 120) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::white);
    return image;
}

// Draws at an offset, so that negative coordinates stay on the page.
QImage Draw(CBrenAntBase* annotation, float scale, QPoint offset = QPoint(20, 50)) {
    QImage image = Page();
    QPainter painter(&image);
    // Annotation coordinates are relative to this origin, so the tests add the offset back: point
    // (100, 0) is looked up at pixel (120, 50).
    painter.translate(offset);
    CAntPainter::Draw(annotation, &painter, scale);
    return image;
}

// Exact equality works because nothing is antialiased; a blended edge pixel would not count as
// blue.
bool IsBlue(const QImage& image, int x, int y) { return image.pixelColor(x, y) == kBlueColor; }

// Counts pixels of any colour but white, so a result of 0 shows that nothing at all was drawn on
// the page.
int Inked(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y) != Qt::white;
    return count;
}

// Builds an annotation of class T holding the given points in order. The caller must pass the type
// constant that belongs to T, as the two are set separately. Width 1 keeps a stroke on its
// geometric line, which lets the tests name single pixels.
template <class T>
T Shape(int type, std::initializer_list<__tagPoint> points) {
    T shape;
    shape.SetAtnType(type);
    shape.SetLineColor(kBlue);
    shape.SetLineWidth(1);
    for (const __tagPoint& point : points) shape.AddPoint(point);
    return shape;
}
}  // namespace

class CAntPainterTest : public QObject {
    Q_OBJECT

private slots:
    void ArrowHeadVertexesTruncateTowardZero() {
        double ax, ay, bx, by;
        // The head is 10 long and opens 0.5 radians to each side of the shaft. Its vertexes lie
        // 10·cos(0.5) = 8.78 back from the tip and 10·sin(0.5) = 4.79 to the side, so at x 91.22
        // and y ±4.79.
        CAntPainterArrow_1::calcVertexes(0, 0, 100, 0, ax, ay, bx, by);
        QCOMPARE(int(ax), 91);
        QCOMPARE(int(bx), 91);
        // Sorted by min and max, since which vertex comes first does not matter. Truncation makes
        // -4.79 into -4, where rounding or flooring would give -5.
        QCOMPARE(std::min(int(ay), int(by)), -4);
        QCOMPARE(std::max(int(ay), int(by)), 4);
        QVERIFY(qAbs(100 - ax - 8.78) < 0.01);
        QVERIFY(qAbs(std::abs(ay) - 4.79) < 0.01);
    }

    void ArrowsDrawTheirHeads() {
        auto single = Shape<CBrenAntLine>(ANT_TYPE_LINE, {{0, 0}, {100, 0}});
        // Line type 2 puts a head at the end point, 3 puts one at both ends and 1 draws the bare
        // line.
        single.SetLineType(2);
        QImage image = Draw(&single, 1.0f);
        QVERIFY(IsBlue(image, 20 + 50, 50));      // the shaft
        QVERIFY(IsBlue(image, 20 + 91, 50 + 4));  // both head strokes end at their vertexes
        QVERIFY(IsBlue(image, 20 + 91, 50 - 4));
        QVERIFY(!IsBlue(image, 20 + 9, 50 + 4));  // no head at the start
        // At half scale the shaft halves and the head stays ten pixels long.
        image = Draw(&single, 2.0f);
        // The scale divides: 100 / 2 puts the tip at 50, so 60 is already past it. The head is not
        // divided, and its vertex lies at 50 - 8.78 = 41.22, drawn at 41.
        QVERIFY(IsBlue(image, 20 + 50, 50));
        QVERIFY(!IsBlue(image, 20 + 60, 50));
        QVERIFY(IsBlue(image, 20 + 41, 50 + 4));

        auto both = Shape<CBrenAntLine>(ANT_TYPE_LINE, {{0, 0}, {100, 0}});
        both.SetLineType(3);
        image = Draw(&both, 1.0f);
        QVERIFY(IsBlue(image, 20 + 91, 50 + 4));
        QVERIFY(IsBlue(image, 20 + 8, 50 + 4));  // 10·cos(0.5) = 8.78 from the start, truncated
        QVERIFY(IsBlue(image, 20 + 8, 50 - 4));

        auto plain = Shape<CBrenAntLine>(ANT_TYPE_LINE, {{0, 0}, {100, 0}});
        plain.SetLineType(1);
        image = Draw(&plain, 1.0f);
        QVERIFY(IsBlue(image, 20 + 100, 50));
        QVERIFY(!IsBlue(image, 20 + 91, 50 + 4));
        SaveScreenshot_(image, "ds_painter_plain_line");
    }

    void ShapesWithTheWrongPointCountDrawNothing() {
        // A line needs exactly two points; the third must not be ignored and the first two drawn.
        // The shapes here all fit on the page, so a stray stroke would be counted.
        auto line = Shape<CBrenAntLine>(ANT_TYPE_LINE, {{0, 0}, {50, 0}, {50, 50}});
        QCOMPARE(Inked(Draw(&line, 1.0f)), 0);
        auto polygon = Shape<CBrenAntPolygon>(ANT_TYPE_POLYGON, {{0, 0}, {50, 0}});
        QCOMPARE(Inked(Draw(&polygon, 1.0f)), 0);
        auto check = Shape<CBrenAntCheckObject>(ANT_TYPE_CHECK, {{0, 0}, {30, 30}});
        // The two points are right for a check; it is the type, neither 1 nor 2, that leaves
        // nothing to draw.
        check.SetCheckType(3);
        QCOMPARE(Inked(Draw(&check, 1.0f)), 0);
        auto single = Shape<CBrenAntPolyline>(ANT_TYPE_POLYLINE, {{5, 5}});
        QCOMPARE(Inked(Draw(&single, 1.0f)), 0);
        CBrenAntPointer pointer;
        pointer.SetAtnType(ANT_TYPE_POINTER);
        QCOMPARE(Inked(Draw(&pointer, 1.0f)), 0);
        CAntPainter::Draw(nullptr, nullptr, 1.0f);  // skipped
    }

    void PolylineJoinsEachPairOfPoints() {
        auto polyline = Shape<CBrenAntPolyline>(ANT_TYPE_POLYLINE,
                                                {{0, 0}, {60, 10}, {80, 50}, {20, 60}, {21, 61}});
        // The pen keeps its width of 3 while the coordinates are halved, as the expected pen below
        // shows.
        polyline.SetLineWidth(3);
        const QImage drawn = Draw(&polyline, 2.0f, QPoint(10, 10));
        // What one line per pair of consecutive points, with round ends, gives.
        QImage expected = Page();
        QPainter painter(&expected);
        painter.translate(10, 10);
        painter.setPen(QPen(QBrush(kBlueColor), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The polyline's points divided by 2 and truncated: (21, 61) becomes (10.5, 30.5) and then
        // (10, 30), the same as the point before it. The last segment therefore has no length and
        // draws just its round end.
        const QPoint points[] = {{0, 0}, {30, 5}, {40, 25}, {10, 30}, {10, 30}};
        for (int i = 1; i < 5; ++i) painter.drawLine(points[i - 1], points[i]);
        painter.end();
        QCOMPARE(drawn, expected);
    }

    void PolygonClosesOnItsFirstPoint() {
        auto polygon = Shape<CBrenAntPolygon>(ANT_TYPE_POLYGON, {{0, 0}, {60, 0}, {60, 40}});
        QImage image = Draw(&polygon, 1.0f, QPoint(10, 10));
        QVERIFY(IsBlue(image, 10 + 30, 10));       // first side
        QVERIFY(IsBlue(image, 10 + 60, 10 + 20));  // second side
        // Halfway along the side from (60, 40) back to (0, 0) lies (30, 20). No segment between
        // consecutive points passes there, so this pixel is blue only if the shape is closed.
        QVERIFY(IsBlue(image, 10 + 30, 10 + 20));  // the closing line (0,0)-(60,40)
    }

    void RectangleAndEllipseUseTheNormalisedBox() {
        // The far corner comes first, as when a user drags up and to the left. Normalised and
        // halved, the box runs from (0, 0) to (50, 50).
        auto rect = Shape<CBrenAntRect>(ANT_TYPE_RECT, {{100, 100}, {0, 0}});
        QImage image = Draw(&rect, 2.0f, QPoint(10, 10));
        QVERIFY(IsBlue(image, 10, 10));
        QVERIFY(IsBlue(image, 10 + 50, 10 + 25));
        QVERIFY(IsBlue(image, 10 + 25, 10 + 50));
        // The right edge is drawn on x 50 itself, not one pixel beyond it.
        QVERIFY(!IsBlue(image, 10 + 51, 10 + 25));
        QVERIFY(!IsBlue(image, 10 + 25, 10 + 25));  // an outline, not filled

        auto ellipse = Shape<CBrenAntEllipse>(ANT_TYPE_ELLIPSE, {{100, 100}, {0, 0}});
        image = Draw(&ellipse, 2.0f, QPoint(10, 10));
        QVERIFY(IsBlue(image, 10 + 25, 10));  // top of the inscribed ellipse
        QVERIFY(!IsBlue(image, 10, 10));      // not the box's corner
        QVERIFY(!IsBlue(image, 10 + 25, 10 + 25));
    }

    void ChecksDrawATickOrACross() {
        // The box is given by its top right and bottom left corners and must be normalised first.
        // The tick then starts at the left edge two thirds down, 30 · 2 / 3 = 20, turns at the
        // middle of the bottom edge and ends in the top right corner.
        __tagPoint box[2] = {{30, 0}, {0, 30}}, tick[3];
        CAntPainterCheck_V::CalcCheckMarkPoints(box, tick);
        QCOMPARE(tick[0].x, 0);
        QCOMPARE(tick[0].y, 20);
        QCOMPARE(tick[1].x, 15);
        QCOMPARE(tick[1].y, 30);
        QCOMPARE(tick[2].x, 30);
        QCOMPARE(tick[2].y, 0);

        auto v = Shape<CBrenAntCheckObject>(ANT_TYPE_CHECK, {{0, 0}, {30, 30}});
        v.SetCheckType(1);
        QImage image = Draw(&v, 1.0f, QPoint(10, 10));
        QVERIFY(IsBlue(image, 10 + 0, 10 + 20));
        QVERIFY(IsBlue(image, 10 + 15, 10 + 30));
        QVERIFY(IsBlue(image, 10 + 30, 10 + 0));

        auto x = Shape<CBrenAntCheckObject>(ANT_TYPE_CHECK, {{0, 0}, {30, 30}});
        x.SetCheckType(2);
        image = Draw(&x, 1.0f, QPoint(10, 10));
        // The centre lies on both diagonals; the next two pixels are the ends of the rising one,
        // and the tick does not reach the bottom left corner.
        QVERIFY(IsBlue(image, 10 + 15, 10 + 15));
        QVERIFY(IsBlue(image, 10 + 0, 10 + 30));
        QVERIFY(IsBlue(image, 10 + 30, 10 + 0));
    }

    void HighlighterIsTranslucent() {
        CBrenAntHilight hilight;
        hilight.SetAtnType(ANT_TYPE_HILIGHT);
        hilight.SetLineColor(0x0000FF);  // pure red
        hilight.SetLineWidth(3);
        hilight.AddPoint({0, 0});
        hilight.AddPoint({50, 0});
        QImage image(100, 40, QImage::Format_ARGB32);
        // On a transparent page the pixel keeps the stroke's own alpha. On the white page used
        // elsewhere it would be blended to an opaque pink, and the 150 could not be read back.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.translate(10, 20);
        CAntPainter::Draw(&hilight, &painter, 1.0f);
        painter.end();
        const QColor pixel = image.pixelColor(30, 20);
        QCOMPARE(pixel.alpha(), 150);
        // Blending a translucent colour may round the red by one.
        QVERIFY(pixel.red() >= 254);
        QCOMPARE(pixel.green(), 0);
        QCOMPARE(pixel.blue(), 0);
    }

    void TextKeepsTheHeightOfAnEmptyLine() {
        CBrenAntText text;
        text.SetAtnType(ANT_TYPE_TEXT);
        text.SetColor(kBlue);
        CConfLogFont font;
        font.lfHeight = -16;
        font.lfWeight = 400;
        text.SetFont(font);
        // Three lines, the middle one empty. The string must outlive SetText below, which is
        // handed a pointer into it and a length in UTF-16 units, here 6, not in bytes.
        const QString content = QStringLiteral("H\r\n\r\nH");
        text.SetText(reinterpret_cast<const unsigned char*>(content.utf16()), content.size());
        text.SetTextlen(content.size());
        // Divided by the scale of 2 this is (20, 30), which gives the baseline at y 30.
        text.SetPoint({40, 60});
        QImage image = Page(200, 200);
        QPainter painter(&image);
        CAntPainter::Draw(&text, &painter, 2.0f);
        // Read after Draw and before end, since a painter has font metrics only while it is
        // active.
        const int lineHeight = painter.fontMetrics().height();
        painter.end();
        QList<int> inkRows;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixelColor(x, y) != Qt::white) {
                    inkRows.append(y);
                    // One inked pixel is enough, so a row is listed once and the list stays in
                    // rising order.
                    break;
                }
            }
        }
        QVERIFY(!inkRows.isEmpty());
        // Two glyph runs: the first ends on the baseline at y 30, the next two lines below.
        const int firstTop = inkRows.first();
        // Stays -1 when there is no gap between inked rows, and then the comparison below fails.
        int secondTop = -1;
        for (int i = 1; i < inkRows.size() && secondTop < 0; ++i)
            if (inkRows[i] > inkRows[i - 1] + 1) secondTop = inkRows[i];
        // Were the empty line dropped, the second H would start just one line height below the
        // first.
        QCOMPARE(secondTop - firstTop, 2 * lineHeight);
        QVERIFY(firstTop < 30);
        SaveScreenshot_(image, "ds_painter_text");
    }

private:
    // QVERIFY returns from this helper alone: a failed save marks the running test as failed, but
    // the test function carries on.
    static void SaveScreenshot_(const QImage& image, const QString& name) {
        QVERIFY(image.save(ScreenshotPath(name)));
    }
};

QTEST_MAIN(CAntPainterTest)
#include "CAntPainter_test.moc"
