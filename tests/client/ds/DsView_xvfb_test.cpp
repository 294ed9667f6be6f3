// The conference window on a real X server with the fake library: another participant's
// whiteboard and picture pages with their annotations arrive as library commands on the
// library's thread; the window shows them, follows a page switch and saves the page.
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>

#include "client/ds/CMyDocViewLabel.h"
#include "client/ds/CToolbar_Doc.h"
#include "client/ds/CToolbar_Ds.h"
#include "client/fakesdk/FakeDs.h"
#include "client/mainwindow/Frm_Ds.h"
#include "client/mainwindow/VBoxLayoutWidget.h"
#include "client/mainwindow/toobbarandlittevideowidget.h"
#include "client/support/LibraryDocuments.h"
#include "client/support/MainFormFixture.h"
#include "client/support/Screenshot.h"
#include "client/toolbar/ToolBarWidget.h"

using namespace bvkconf;
using namespace LibraryDocuments;

namespace {
const QColor kRed(255, 0, 0);

// Where the page view shows its page, in the window's pixels.
QRect ShownPage(CMyDocViewLabel* view, QWidget* window) {
    return QRect(view->mapTo(window, QPoint()), view->pixmap(Qt::ReturnByValue).size());
}

CBrenAntBase* Arrow(unsigned id, int x0, int y0, int x1, int y1) {
    auto* line = new CBrenAntLine;
    line->SetAtnType(ANT_TYPE_LINE);
    line->SetAtnObjectID(id);
    line->SetLineType(2);
    line->SetLineColor(0x00A000);
    line->SetLineWidth(3);
    line->AddPoint({x0, y0});
    line->AddPoint({x1, y1});
    return line;
}

CBrenAntBase* Text(unsigned id, int x, int y, const QString& words) {
    auto* text = new CBrenAntText;
    text->SetAtnType(ANT_TYPE_TEXT);
    text->SetAtnObjectID(id);
    text->SetColor(0x800000);
    CConfLogFont font;
    font.lfHeight = -20;
    font.lfWeight = 700;
    text->SetFont(font);
    text->SetText(reinterpret_cast<const unsigned char*>(words.utf16()), words.size());
    text->SetTextlen(words.size());
    text->SetPoint({x, y});
    return text;
}

CBrenAntBase* Highlight(unsigned id) {
    auto* hilight = new CBrenAntHilight;
    hilight->SetAtnType(ANT_TYPE_HILIGHT);
    hilight->SetAtnObjectID(id);
    hilight->SetLineColor(0x00FFFF);
    hilight->SetLineWidth(12);
    for (int x = 300; x <= 1500; x += 100) hilight->AddPoint({x, 1000 + (x % 200 ? 40 : 0)});
    return hilight;
}

// A page-unit point of the shown page in the page view's pixels.
QPoint Shown(CMyDocViewLabel* view, int x, int y) {
    return QPoint(int(x / view->GetScale()), int(y / view->GetScale()));
}
}  // namespace

class DsViewXvfbTest : public QObject {
    Q_OBJECT

private slots:
    void APresentedWhiteboardAndPictureShowWithTheirMarks() {
        MainFormFixture fixture({{"confId", "12345678"}, {"SwitchDocView", "2"}});
        FakeDs ds;
        FakeSdk::SetDs(&ds);
        fixture.Join(QStringLiteral("alice"));
        MainForm& window = *fixture.form;
        window.getUserNum(4);
        window.resize(1100, 800);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Frm_Ds* view = window.documentView();

        // The whiteboard: a white page with a rectangle, an arrow and a line of text.
        NewDoc(100, 5, "白板 Whiteboard");
        NewPage(100, 5, 1, 4000, 3000);
        Annotate(100, 5, 1, [] { return Rect(0x1002C, 400, 400, 2000, 1400, 0x0000FF); });
        Annotate(100, 5, 1, [] { return Arrow(0x1002D, 2200, 1800, 3400, 600); });
        Annotate(100, 5, 1,
                 [] { return Text(0x1002E, 400, 2000, QStringLiteral("会议纪要 Minutes")); });
        SwitchPage(100, 5, 1);
        QTRY_VERIFY_WITH_TIMEOUT(view->isVisible(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(
            view->PageView()->GetAtn() && view->PageView()->GetAtn()->size() == 3, 10000);
        QImage page = view->PageView()->grab().toImage();
        CMyDocViewLabel* label = view->PageView();
        QCOMPARE(page.pixelColor(Shown(label, 1200, 400)), kRed);  // the rectangle's top edge
        QCOMPARE(page.pixelColor(Shown(label, 1200, 900)), QColor(Qt::white));
        QVERIFY(SaveScreenshot(&window, "ds_view_whiteboard"));
        QVERIFY(!ShownPage(label, &window).intersects(window.littleVideo()->geometry()));

        // A picture document of two pages; the second arrives with the page switch.
        NewDoc(200, 3, "季度报告 Quarterly report.pdf");
        NewPage(200, 3, 1, 1600, 1200);
        NewPage(200, 3, 2, 1600, 1200);
        PageData(200, 1, Jpeg(800, 600, QColor(250, 245, 230)), 1600, 1200);
        Annotate(200, 3, 1, [] { return Highlight(0x1002F); });
        Annotate(200, 3, 1, [] { return Rect(0x10030, 200, 300, 1400, 900, 0x0000FF); });
        QTRY_COMPARE_WITH_TIMEOUT(view->GetCurrentDocID(), 200, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(
            view->PageView()->GetAtn() && view->PageView()->GetAtn()->size() == 2, 10000);
        page = label->grab().toImage();
        QCOMPARE(page.pixelColor(Shown(label, 800, 300)), kRed);
        const QColor marked = page.pixelColor(Shown(label, 400, 1000));  // yellow at alpha 150
        QVERIFY(marked.red() > 240 && marked.green() > 240 && marked.blue() < 150);
        QVERIFY(SaveScreenshot(&window, "ds_view_picture"));
        // The whole page shows: none of it lies under the little window docked in the corner.
        QWidget* little = window.littleVideo();
        QVERIFY(little->isVisible() && little->parentWidget() == &window);
        QVERIFY(!ShownPage(label, &window).intersects(little->geometry()));
        QVERIFY(window.rect().contains(ShownPage(label, &window)));
        // The docked little window's title is whole: it fits beside the buttons.
        QCOMPARE(window.littleVideo()->toolbarRow->toolBar->title(), QStringLiteral("alice等4人"));
        // Fitted into the view, the page leaves nothing to scroll and no bar takes its room.
        QVERIFY(!view->ScrollArea()->verticalScrollBar()->isVisible());
        QVERIFY(!view->ScrollArea()->horizontalScrollBar()->isVisible());

        // Saving writes the picture's own 800 x 600 pixels with the marks at their places.
        QTemporaryDir folder;
        const QString path = folder.filePath("page.png");
        view->m_askSaveFileName = [path] { return path; };
        view->slot_OnDocSave();
        QImage saved(path);
        QCOMPARE(saved.size(), QSize(800, 600));
        QCOMPARE(saved.pixelColor(400, 150), kRed);  // (800, 300) in page units

        // The presenter turns to page 2: the view asks for it and shows it when it comes.
        ds.m_sent.clear();
        SwitchPage(200, 3, 2);
        QTRY_VERIFY_WITH_TIMEOUT(ds.m_sent.size() == 2, 10000);
        QCOMPARE(ds.m_sent[1].kind, int(DSCMD_SWITCHPAGE));
        QCOMPARE(ds.m_sent[1].pageId, 2u);
        PageData(200, 2, Jpeg(800, 600, QColor(220, 240, 255)), 1600, 1200);
        QTRY_COMPARE_WITH_TIMEOUT(label->grab().toImage().pixelColor(Shown(label, 800, 600)).blue(),
                                  255, 10000);
        QVERIFY(label->GetAtn()->isEmpty());
        QVERIFY(SaveScreenshot(&window, "ds_view_page_two"));
        QCOMPARE(view->Toolbar()->Tabs()->GetVisibleList().size(), 2);

        // Leaving the conference forgets every document in the view and in the sink.
        window.onLeaveOK();
        QCOMPARE(view->GetDocCount(), 0);
        QCOMPARE(view->Toolbar()->Tabs()->GetButtonList().size(), 0);
        QVERIFY(label->pixmap(Qt::ReturnByValue).isNull());
        QCOMPARE(window.dsSink().DocCount(), 0);
        QCOMPARE(window.dsSink().PageCount(), 0);
        FakeSdk::SetDs(nullptr);
    }
};

QTEST_MAIN(DsViewXvfbTest)
#include "DsView_xvfb_test.moc"
