// The conference window on a real X server with the fake library, as shares come and go while
// the user looks at another view: a page that arrived behind the video area is fitted to the
// document view when that is opened, and a desktop share gives the window back its size and
// view when it ends.
#include <QScrollArea>
#include <QtTest>

#include "client/ds/CMyDocViewLabel.h"
#include "client/fakesdk/FakeDs.h"
#include "client/mainwindow/AsDlg.h"
#include "client/mainwindow/Frm_Ds.h"
#include "client/mainwindow/VideoWidget.h"
#include "client/support/DesktopFrames.h"
#include "client/support/LibraryDocuments.h"
#include "client/support/MainFormFixture.h"
#include "client/support/Screenshot.h"
#include "client/toolbar/MyButton.h"

using namespace LibraryDocuments;

namespace {

const char* const kDocument = "文档共享";
const int kPatienceMs = 10000;

// A joined window of its own size, shown on the display, with the fake document library.
struct SharingWindow {
    MainFormFixture fixture;
    FakeDs ds;
    MainForm& window;

    SharingWindow() : window(*fixture.form) {
        FakeSdk::SetDs(&ds);
        fixture.Join();
        window.resize(1100, 800);
    }
    ~SharingWindow() { FakeSdk::SetDs(nullptr); }
    Frm_Ds* view() const { return window.documentView(); }

    // A whiteboard or a two-page picture document, on show at the presenter's.
    void Share(int type) {
        if (type == 5) {
            NewDoc(100, 5, "白板 Whiteboard");
            NewPage(100, 5, 1, 4000, 3000);
            Annotate(100, 5, 1, [] { return Rect(0x1002C, 400, 400, 2000, 1400, 0x0000FF); });
            SwitchPage(100, 5, 1);
        } else {
            NewDoc(100, 3, "季度报告 Quarterly report.pdf");
            NewPage(100, 3, 1, 1600, 1200);
            PageData(100, 1, Jpeg(800, 600, QColor(250, 245, 230)), 1600, 1200);
            SwitchPage(100, 3, 1);
        }
        QTRY_COMPARE_WITH_TIMEOUT(view()->GetCurrentDocID(), 100, kPatienceMs);
        QTRY_VERIFY_WITH_TIMEOUT(view()->PageView()->pixmap(Qt::ReturnByValue).width() > 1,
                                 kPatienceMs);
    }
};

// The library's application sharing on its own thread.
void Desktop(std::function<void(IASSink*)> call) {
    IASSink* sink = FakeSdk::Sinks().as;
    FakeSdk::Post([sink, call] { call(sink); });
    FakeSdk::Drain();
}

void StartShare() {
    Desktop([](IASSink* sink) {
        sink->OnStartDeskTop_Browser();
        sink->OnInitialize_Browser(640, 360);
        QByteArray frame = DesktopFrames::solid(640, 360, QColor(40, 90, 220));
        sink->OnRecieveData_Browser(frame.data(), frame.size(), SendDataType(2));
    });
}

// Whether the shown page fills the scroll area's visible part in one direction, within it.
QString FitProblem(Frm_Ds* view) {
    const QSize shown = view->PageView()->pixmap(Qt::ReturnByValue).size();
    const QSize room = view->ScrollArea()->viewport()->size();
    const bool inside = shown.width() <= room.width() && shown.height() <= room.height();
    const bool fills = shown.width() >= room.width() - 2 || shown.height() >= room.height() - 2;
    if (inside && fills) return QString();
    return QStringLiteral("page shown at %1 x %2 in %3 x %4")
        .arg(shown.width())
        .arg(shown.height())
        .arg(room.width())
        .arg(room.height());
}

}  // namespace

class SharingViewsXvfbTest : public QObject {
    Q_OBJECT

private slots:
    void APageThatCameBehindTheVideoAreaIsFittedWhenTheDocumentViewOpens_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("picture");
        QTest::newRow("whiteboard") << 5 << "sharing_whiteboard_opened_later";
        QTest::newRow("picture page") << 3 << "sharing_picture_opened_later";
    }
    void APageThatCameBehindTheVideoAreaIsFittedWhenTheDocumentViewOpens() {
        QFETCH(int, type);
        QFETCH(QString, picture);
        SharingWindow sharing;
        QVERIFY(QTest::qWaitForWindowExposed(&sharing.window));
        sharing.Share(type);
        QVERIFY(sharing.view()->isHidden());  // the switch setting is off: video stays in front
        QVERIFY(sharing.window.videoArea()->isVisible());

        sharing.window.onToorBarButtonClicked(kDocument);
        QVERIFY(sharing.view()->isVisible());
        QCoreApplication::processEvents();
        const QString problem = FitProblem(sharing.view());
        QVERIFY(SaveScreenshot(&sharing.window, picture));
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    void AnEndedShareGivesTheWindowBackItsSizeAndView_data() {
        QTest::addColumn<bool>("document");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("picture");
        QTest::newRow("video area, normal window")
            << false << int(Qt::WindowNoState) << "share_ended_video";
        QTest::newRow("document view, normal window")
            << true << int(Qt::WindowNoState) << "share_ended_document";
        QTest::newRow("document view, maximised window")
            << true << int(Qt::WindowMaximized) << "share_ended_document_maximised";
    }
    void AnEndedShareGivesTheWindowBackItsSizeAndView() {
        QFETCH(bool, document);
        QFETCH(int, state);
        QFETCH(QString, picture);
        SharingWindow sharing;
        MainForm& window = sharing.window;
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        sharing.Share(5);
        if (document) window.onToorBarButtonClicked(kDocument);
        window.setWindowState(Qt::WindowStates(state));
        QCoreApplication::processEvents();
        const QRect before = window.geometry();

        StartShare();
        QTRY_VERIFY_WITH_TIMEOUT(window.desktopViewer()->hasFrame(), kPatienceMs);
        QCOMPARE(window.windowState(), Qt::WindowFullScreen);
        QVERIFY(window.desktopViewer()->isVisible());
        QVERIFY(SaveScreenshot(&window, picture + "_during"));

        Desktop([](IASSink* sink) { sink->OnStopDeskTop_Browser(); });
        QTRY_VERIFY_WITH_TIMEOUT(window.desktopViewer()->isHidden(), kPatienceMs);
        QCoreApplication::processEvents();
        QVERIFY(SaveScreenshot(&window, picture));
        QCOMPARE(int(window.windowState()), state);
        QTRY_COMPARE_WITH_TIMEOUT(window.geometry(), before, kPatienceMs);
        QVERIFY(!window.screenButton());
        QCOMPARE(window.documentView()->isVisible(), document);
        QCOMPARE(window.videoArea()->isVisible(), !document);
        QCOMPARE(window.documentButton()->isSelected(), document);
        if (document) {
            const QString problem = FitProblem(sharing.view());
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
        }

        // A second stop, as the library may send after a failure, changes nothing more.
        Desktop([](IASSink* sink) { sink->OnStopDeskTop_Browser(); });
        QCoreApplication::processEvents();
        QCOMPARE(window.documentView()->isVisible(), document);
        QCOMPARE(int(window.windowState()), state);
    }
};

QTEST_MAIN(SharingViewsXvfbTest)
#include "SharingViews_xvfb_test.moc"
