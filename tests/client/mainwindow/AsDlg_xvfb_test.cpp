#include <QDir>
#include <QScreen>
#include <QtTest>
#include <thread>

#include "client/mainwindow/AsDlg.h"
#include "client/mainwindow/AsSinkimpl.h"
#include "client/support/DesktopFrames.h"
#include "client/support/Screenshot.h"

namespace {

const QColor kBackground(30, 30, 30);

// A 1280 x 720 desktop: left half blue, right half orange, so that a squeezed or shifted picture
// shows at its seam as well as at its edges.
QByteArray halvesDesktop() {
    QByteArray bytes = DesktopFrames::solid(1280, 720, QColor(40, 90, 220));
    const QByteArray orange = DesktopFrames::solid(640, 1, QColor(240, 140, 20));
    for (int row = 0; row < 720; ++row)
        bytes.replace((row * 1280 + 640) * 3, orange.size(), orange);
    return bytes;
}

// What the display shows where the viewer is.
QImage grabScreen(const QWidget& widget) {
    const QRect area = widget.geometry();
    return widget.screen()
        ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .toImage();
}

bool near(const QColor& a, const QColor& b) {
    return qAbs(a.red() - b.red()) <= 8 && qAbs(a.green() - b.green()) <= 8 &&
           qAbs(a.blue() - b.blue()) <= 8;
}

}  // namespace

// Shows the viewer on the X display and checks what the display holds, not what the widget
// thinks it painted.
class AsDlgXvfbTest : public QObject {
    Q_OBJECT

private slots:
    void theScreenShowsTheDesktopBetweenDarkBars() {
        AsDlg dlg(nullptr);
        dlg.setGeometry(0, 0, 1000, 400);
        AsSinkimpl sink;
        sink.setAsDlg(&dlg);
        connect(&sink, &AsSinkimpl::sgl_OnRecieveData, &dlg, &AsDlg::OnRecieveData_Browser);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        std::thread library([&] {
            sink.OnStartDeskTop_Browser();
            sink.OnInitialize_Browser(1280, 720);
            QByteArray desktop = halvesDesktop();
            sink.OnRecieveData_Browser(desktop.data(), desktop.size(), SendDataType(2));
        });
        library.join();
        QTRY_VERIFY(dlg.hasFrame());

        // 1280 x 720 into 1000 x 400: the picture is 711 wide from x = 144; the bar covers y < 52.
        const int y = 250;
        QImage screen;
        QTRY_VERIFY_WITH_TIMEOUT(
            (screen = grabScreen(dlg), near(screen.pixelColor(500, y), QColor(240, 140, 20))),
            10000);
        screen.save(ScreenshotPath("desktop_viewer"));
        struct Probe {
            int x;
            QColor colour;
        };
        const Probe probes[] = {
            {0, kBackground},           {143, kBackground},          {146, QColor(40, 90, 220)},
            {495, QColor(40, 90, 220)}, {505, QColor(240, 140, 20)}, {852, QColor(240, 140, 20)},
            {856, kBackground},         {999, kBackground},
        };
        for (const Probe& probe : probes) {
            QVERIFY2(near(screen.pixelColor(probe.x, y), probe.colour),
                     qPrintable(QString("x=%1 holds %2")
                                    .arg(probe.x)
                                    .arg(screen.pixelColor(probe.x, y).name())));
        }
        QVERIFY(near(screen.pixelColor(300, 399), QColor(40, 90, 220)));
    }
};

int main(int argc, char** argv) {
    // The viewer paints without GL: with no GL integration the X platform loads no GL driver,
    // which would leave its allocations behind at exit.
    qputenv("QT_XCB_GL_INTEGRATION", "none");
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    AsDlgXvfbTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "AsDlg_xvfb_test.moc"
