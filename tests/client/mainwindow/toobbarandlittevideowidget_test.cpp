#include "client/mainwindow/toobbarandlittevideowidget.h"

#include <QtTest>

#include "client/mainwindow/VBoxLayoutWidget.h"
#include "client/mainwindow/VideoWidget.h"
#include "client/support/Screenshot.h"
#include "client/toolbar/ToolBarWidget.h"

class ToobbarandlittevideowidgetTest : public QObject {
    Q_OBJECT

private slots:
    void theLittleWindowShowsItsCaptionAboveTheVideo() {
        toobbarandlittevideowidget little(nullptr);
        QVERIFY(little.isWindow());
        QCOMPARE(little.minimumSize(), QSize(180, 146));
        QFont font;
        font.setPointSize(10);
        little.toolbarRow->title = "张三";
        little.toolbarRow->toolBar->setTitle(little.toolbarRow->title, font);
        little.resize(180, 146);
        little.show();
        QVERIFY(QTest::qWaitForWindowExposed(&little));
        QCOMPARE(little.toolbarRow->geometry(), QRect(0, 0, 180, 26));
        QCOMPARE(little.toolbarRow->toolBar->width(), 180);
        QVERIFY(SaveScreenshot(&little, "little_video_window"));
        QTest::mousePress(&little, Qt::LeftButton, Qt::NoModifier, QPoint(90, 80));
        QVERIFY(little.pressed);
        QTest::mouseRelease(&little, Qt::LeftButton, Qt::NoModifier, QPoint(90, 80));
        QVERIFY(!little.pressed);
    }

    void theVideoAreaFillsTheWindow() {
        QWidget window;
        window.resize(800, 600);
        VideoWidget* video = new VideoWidget(&window);
        QCOMPARE(video->geometry(), QRect(0, 0, 800, 600));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.resize(1024, 700);
        QCOMPARE(video->geometry(), QRect(0, 0, 1024, 700));
        video->onJoinOK();
        QVERIFY(video->m_bJoined);
    }
};

QTEST_MAIN(ToobbarandlittevideowidgetTest)
#include "toobbarandlittevideowidget_test.moc"
