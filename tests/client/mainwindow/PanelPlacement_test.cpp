#include "client/mainwindow/PanelPlacement.h"

#include <QtTest>

#include "client/support/RectText.h"

namespace {

// Frames as a window manager draws them: the client areas of the conference window (876 x 583),
// the participant list (530 x 398) and the chat (524 x 440) under a title bar of 24 pixels and
// within a border of one.
const QSize kConference(878, 608);
const QSize kList(532, 423);
const QSize kChat(526, 465);

// The toolbar strip along the bottom of the conference window's client area.
QRect ToolbarOf(const QRect& conference) {
    return QRect(conference.left() + 1, conference.bottom() - 62, conference.width() - 2, 62);
}

}  // namespace

Q_DECLARE_METATYPE(QVector<QRect>)

class PanelPlacementTest : public QObject {
    Q_OBJECT

private slots:
    void APanelGoesBesideTheWindowElseClearOfItsToolbar_data() {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("conference");
        QTest::addColumn<QVector<QRect>>("open");
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QPoint>("expected");
        // What of the conference window and the open panels it may cover: "nothing", "video",
        // "open panel" or, on a screen too small for it, "toolbar" too.
        QTest::addColumn<QString>("covers");

        const QRect screen(0, 0, 1600, 1000);
        QTest::newRow("room on the right")
            << screen << QRect(QPoint(0, 0), kConference) << QVector<QRect>{} << kList
            << QPoint(878, 0) << "nothing";
        QTest::newRow("room only on the left")
            << screen << QRect(QPoint(722, 100), kConference) << QVector<QRect>{} << kList
            << QPoint(190, 100) << "nothing";
        QTest::newRow("the second panel below the first beside the window")
            << screen << QRect(QPoint(0, 0), kConference)
            << QVector<QRect>{QRect(QPoint(878, 0), kList)} << kChat << QPoint(878, 423)
            << "nothing";
        // Centred, the window leaves 361 pixels on either side.
        const QRect centred(QPoint(361, 196), kConference);
        QTest::newRow("no room beside: over the video, standing on the toolbar")
            << screen << centred << QVector<QRect>{} << kList << QPoint(1068, 318) << "video";
        QTest::newRow("no room beside: the second on the other side")
            << screen << centred << QVector<QRect>{QRect(QPoint(1068, 318), kList)} << kChat
            << QPoint(0, 276) << "video";
        QTest::newRow("a second screen right of the first")
            << QRect(1600, 0, 1280, 800) << QRect(QPoint(1801, 96), kConference) << QVector<QRect>{}
            << kList << QPoint(2348, 218) << "video";
        const QRect small(0, 0, 800, 600);
        QTest::newRow("small screen: the second covers the first rather than the toolbar")
            << small << small << QVector<QRect>{QRect(QPoint(268, 114), kList)} << kChat
            << QPoint(274, 72) << "open panel";
        const QRect tiny(0, 0, 640, 400);
        QTest::newRow("tiny screen: the title bar stays on it")
            << tiny << tiny << QVector<QRect>{} << kList << QPoint(108, 0) << "toolbar";
        // A taskbar along the left and one along the top; the window hangs over the right and
        // the bottom edge, its toolbar off the screen.
        QTest::newRow("over the right and bottom edges, beside bars on the left and top")
            << QRect(60, 30, 1540, 970) << QRect(QPoint(1000, 600), kConference) << QVector<QRect>{}
            << kList << QPoint(1068, 177) << "nothing";
        QTest::newRow("over the top and left edges")
            << screen << QRect(QPoint(-300, -100), kConference) << QVector<QRect>{} << kList
            << QPoint(578, 0) << "nothing";
    }
    void APanelGoesBesideTheWindowElseClearOfItsToolbar() {
        QFETCH(QRect, available);
        QFETCH(QRect, conference);
        QFETCH(QVector<QRect>, open);
        QFETCH(QSize, frame);
        QFETCH(QPoint, expected);
        QFETCH(QString, covers);
        const QRect toolbar = ToolbarOf(conference);

        const QRect placed(PlacePanel(available, conference, toolbar, frame, open), frame);
        QCOMPARE(placed.topLeft(), expected);
        // On the screen; where it does not fit, from its top left corner on.
        if (frame.width() <= available.width() && frame.height() <= available.height())
            QVERIFY2(available.contains(placed), qPrintable(RectText(placed)));
        else
            QVERIFY(available.contains(placed.topLeft()));
        if (covers == "nothing") QVERIFY(!placed.intersects(conference));
        if (covers != "toolbar") QVERIFY(!placed.intersects(toolbar));
        if (covers == "nothing" || covers == "video") {
            for (const QRect& other : open)
                QVERIFY2(!placed.intersects(other), qPrintable(RectText(other)));
        }
    }
};

QTEST_MAIN(PanelPlacementTest)
#include "PanelPlacement_test.moc"
