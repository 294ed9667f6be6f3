// The document panel fed as the sink feeds it: fit and chosen scales, white pages for
// whiteboards and pictures Qt cannot draw, annotations over the page and in the saved file at
// the picture's own resolution, closing, and the clean-up on leaving.
#include "client/mainwindow/Frm_Ds.h"

#include <QBuffer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>
#include <functional>

#include "client/ds/CDocData.h"
#include "client/ds/CMyDocViewLabel.h"
#include "client/ds/CPageData.h"
#include "client/ds/CToolbar_Doc.h"
#include "client/ds/CToolbar_Ds.h"
#include "client/support/Screenshot.h"
#include "client/toolbar/CMyButton.h"
#include "conference/Annotation/BrenAnnotation.h"

using namespace bvkconf;

namespace {
// Feeds the document panel the calls a conference would make, in the order document, page,
// picture, annotation, and checks the scales, pixels and signals that come out. Every test slot
// starts with a fresh panel whose viewport is exactly 500 x 500, and the expected numbers are
// worked out from that size. Three measures recur: page units, in which pages and marks are given,
// the picture's own pixels, and the pixels shown after scaling. The helpers build heap objects
// that are handed to the panel with the call.
const QColor kBlue(0, 0, 255);

// Copies the text with its terminator, so "Report" takes 7 bytes, because the panel is given a
// mutable heap buffer's address and not a literal's.
const unsigned char* Name(const char* text) {
    const size_t length = std::strlen(text) + 1;
    auto* name = new char[length];
    std::memcpy(name, text, length);
    return reinterpret_cast<const unsigned char*>(name);
}

// The size may be left at zero where the call just has to name a page, as for annotations and page
// switches.
BrenPageInfo* Page(int doc, int page, int width = 0, int height = 0) {
    return new BrenPageInfo{doc, page, width, height};
}

// The bytes are copied into a buffer of their own, so the image does not depend on the temporary
// QByteArray it was built from.
BrenImageInfo* Image(const QByteArray& bytes, int format = 7) {
    auto* image = new BrenImageInfo;
    image->pData = new unsigned char[bytes.size()];
    std::memcpy(image->pData, bytes.constData(), static_cast<size_t>(bytes.size()));
    image->nLength = bytes.size();
    image->nFormat = format;
    return image;
}

// A grey picture with a black frame, encoded as PNG.
QByteArray Png(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    // Every pixel gets this one grey, which lets the tests tell the bare picture from a white page
    // and from a blue mark.
    image.fill(QColor(200, 200, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A buffer has no file name to take the format from, so it must be named here.
    image.save(&buffer, "PNG");
    return bytes;
}

CAnt_Action* AddRect(int left, int top, int right, int bottom, unsigned id) {
    auto* rect = new CBrenAntRect;
    rect->SetAtnType(ANT_TYPE_RECT);
    rect->SetAtnObjectID(id);
    // Red sits in the lowest byte, so this value is blue and is compared with kBlue.
    rect->SetLineColor(0xFF0000);
    rect->SetLineWidth(1);
    rect->AddPoint({left, top});
    rect->AddPoint({right, bottom});
    auto* action = new CAnt_Action;
    action->nActionType = ANT_ACTION_ADD;
    // An add action carries the annotation's address as an integer. The cast to the base class
    // comes first, so that the integer holds the address of the base object, whatever the concrete
    // class.
    action->nValue = reinterpret_cast<uintptr_t>(static_cast<CBrenAntBase*>(rect));
    return action;
}

// Makes the scroll area's visible part exactly size.
void SetViewport(Frm_Ds& form, QSize size) {
    QScrollArea* scroll = form.ScrollArea();
    // The scroll area is larger than its viewport by frame and bars, so it is resized by the
    // difference: 800 wide with a viewport of 798 becomes 800 + 500 - 798 = 502. Resizing can make
    // bars come or go, hence up to three rounds.
    for (int i = 0; i < 3 && scroll->viewport()->size() != size; ++i)
        scroll->resize(scroll->size() + size - scroll->viewport()->size());
}
}  // namespace

class FrmDsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test slot and cleanup() after it, so no document or scale
    // carries over. The viewport is set after the window is exposed, when its layout has taken
    // effect, and checked because the fitted sizes below depend on it.
    void init() {
        m_form.reset(new Frm_Ds(nullptr));
        m_form->resize(800, 600);
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        SetViewport(*m_form, QSize(500, 500));
        QCOMPARE(m_form->ScrollArea()->viewport()->size(), QSize(500, 500));
    }
    void cleanup() { m_form.reset(); }

    void APictureIsFittedIntoTheViewport() {
        Frm_Ds& form = *m_form;
        form.OnNewDoc(3, 7, Name("Report"), 0, 1);
        form.OnDocNewPage(3, Page(7, 1, 2000, 1000));
        form.OnDocPageData(3, Page(7, 1, 2000, 1000), Image(Png(1000, 500)));
        // The third argument is the step within the page; 0 is the page itself.
        CPageData* page = form.FindPage(7, 1, 0);
        QVERIFY(page);
        // The picture is 1000 x 500 pixels, so the fit is min(500 / 1000, 500 / 500) = 0.5, and it
        // shows at 500 x 250.
        QCOMPARE(page->GetScale(), 0.5f);
        QCOMPARE(form.Toolbar()->ZoomSlider()->value(), 50);
        QCOMPARE(form.PageView()->pixmap(Qt::ReturnByValue).size(), QSize(500, 250));
        QCOMPARE(form.PageView()->GetSrcPixmap().size(), QSize(1000, 500));
        // 2000 units over 1000 pixels make 2; at half size each shown pixel covers twice as many,
        // 2 / 0.5 = 4.
        QCOMPARE(form.PageView()->GetSrcScale(), 2.0f);  // page units per picture pixel
        QCOMPARE(form.PageView()->GetScale(), 4.0f);     // page units per shown pixel
        QCOMPARE(form.GetCurrentDocID(), 7);

        // Actual size: the slider at 100 and the picture at its own size.
        form.Toolbar()->SetDocDisplayMode(1);
        // The mode is set on the toolbar and the slot is then called by hand, as a click on the
        // mode button would do both.
        form.slot_OnDocDisplayModeChange(1);
        QCOMPARE(form.Toolbar()->ZoomSlider()->value(), 100);
        QCOMPARE(page->GetScale(), 1.0f);
        QCOMPARE(form.PageView()->pixmap(Qt::ReturnByValue).size(), QSize(1000, 500));
        // A chosen scale keeps the mode.
        form.slot_OnScaleChanged(0.25f);
        QCOMPARE(form.PageView()->pixmap(Qt::ReturnByValue).size(), QSize(250, 125));
        QVERIFY(form.FindDoc(7)->IsNeedKeepScale());
        // A second picture for the page does not replace the first.
        form.OnDocPageData(3, Page(7, 1, 2000, 1000), Image(Png(10, 10)));
        // The 10 x 10 picture was ignored: the page already had valid data.
        QCOMPARE(form.PageView()->GetSrcPixmap().size(), QSize(1000, 500));
    }

    void AWhiteboardIsAWhitePageOfAFifthOfItsUnits() {
        Frm_Ds& form = *m_form;
        QSignalSpy switchPage(&form, &Frm_Ds::sgl_OnSwitchPage);
        form.OnNewDoc(5, 9, Name("Board"), 0, 1);
        form.OnDocNewPage(5, Page(9, 1, 1000, 600));
        CPageData* page = form.FindPage(9, 1, 0);
        // Scale 1 undoes any fitting, so the refresh shows the board at its natural size: 1000 / 5
        // by 600 / 5, or 200 x 120.
        page->SetScale(1.0f);
        form.RefreshDisplay(page, nullptr);
        QImage shown = form.PageView()->pixmap(Qt::ReturnByValue).toImage();
        QCOMPARE(shown.size(), QSize(200, 120));
        QCOMPARE(shown.pixelColor(0, 0), QColor(Qt::white));
        QCOMPARE(shown.pixelColor(199, 119), QColor(Qt::white));
        QCOMPARE(form.PageView()->GetScale(), 5.0f);

        // Shown by the library's page switch, fitted; without annotations it asks for them.
        form.OnSetCurrentPage(5, Page(9, 1));
        QCOMPARE(page->GetScale(), 2.5f);  // min(500 / 120, 500 / 200)
        // The board is 200 x 120 before scaling, and 2.5 times that is 500 x 300. The page switch
        // named the page without a size, so the size comes from the earlier new-page call.
        QCOMPARE(form.PageView()->pixmap(Qt::ReturnByValue).size(), QSize(500, 300));
        // The spy has been listening since the start, so this also shows that neither the new page
        // nor the refresh asked for anything.
        QCOMPARE(switchPage.count(), 1);
        QCOMPARE(switchPage[0][2].toInt(), 1);
    }

    void PicturesQtCannotDecodeShowWhite() {
        Frm_Ds& form = *m_form;
        form.OnNewDoc(6, 4, Name("Slides"), 0, 1);
        form.OnDocNewPage(6, Page(4, 1, 1000, 500));
        // An enhanced metafile's header record: Qt has no reader for it.
        QByteArray emf(108, '\0');
        emf[0] = 1;
        emf[40] = ' ';
        emf[41] = 'E';
        emf[42] = 'M';
        emf[43] = 'F';
        form.OnDocPageData(6, Page(4, 1, 1000, 500), Image(emf, 1));
        QImage shown = form.PageView()->pixmap(Qt::ReturnByValue).toImage();
        // There is no decoded picture to measure, so 1000 x 500 units are fitted into 500 x 500
        // pixels by their proportions.
        QCOMPARE(shown.size(), QSize(500, 250));  // fitted by the page's size
        QCOMPARE(shown.pixelColor(250, 125), QColor(Qt::white));

        // A placeable WMF picture likewise.
        form.OnNewDoc(3, 5, Name("Drawing"), 0, 1);
        form.OnDocNewPage(3, Page(5, 1, 500, 1000));
        QByteArray wmf(40, '\0');
        // The casts are needed because these values exceed 127 and do not fit a signed char.
        wmf[0] = char(0xD7);
        wmf[1] = char(0xCD);
        wmf[2] = char(0xC6);
        wmf[3] = char(0x9A);
        form.OnDocPageData(3, Page(5, 1, 500, 1000), Image(wmf, 6));
        shown = form.PageView()->pixmap(Qt::ReturnByValue).toImage();
        // Here the height decides: 1000 units become 500 pixels, and the width follows at 250.
        QCOMPARE(shown.size(), QSize(250, 500));
        QCOMPARE(shown.pixelColor(125, 250), QColor(Qt::white));
    }

    void AnnotationsShowOverThePageAndSaveAtItsResolution() {
        Frm_Ds& form = *m_form;
        form.OnNewDoc(3, 7, Name("Report"), 0, 1);
        form.OnDocNewPage(3, Page(7, 1, 1000, 500));
        form.OnDocPageData(3, Page(7, 1, 1000, 500), Image(Png(1000, 500)));
        form.OnCommendAnnotationAction(3, Page(7, 1), AddRect(100, 100, 300, 200, 0x1002C));
        QCOMPARE(form.FindPage(7, 1, 0)->GetAtnList()->size(), 1);
        // The label's pixmap holds the page alone, and the marks are drawn over it when it paints.
        // Grabbing the widget runs that painting, so the marks are in the image.
        QImage shown = form.PageView()->grab().toImage();
        // One unit is one picture pixel here, shown at 0.5. The left edge at 100 lands on x = 50,
        // and its rows 100 to 200 on 50 to 100, so 75 is in the middle. The next check, at (100,
        // 75), is inside the unfilled rectangle.
        QCOMPARE(shown.pixelColor(50, 75), kBlue);  // the left edge at half size
        QCOMPARE(shown.pixelColor(100, 75), QColor(200, 200, 200));

        QTemporaryDir folder;
        const QString path = folder.filePath("page.png");
        // Replaces the question for a file name, so that saving runs without a dialog waiting for
        // a user.
        form.m_askSaveFileName = [path] { return path; };
        form.slot_OnDocSave();
        QImage saved(path);
        // The file has the picture's 1000 x 500 pixels, not the 500 x 250 on screen, so the edges
        // are found at their unscaled places, 100 and 300.
        QCOMPARE(saved.size(), QSize(1000, 500));
        QCOMPARE(saved.pixelColor(100, 150), kBlue);
        QCOMPARE(saved.pixelColor(300, 150), kBlue);
        QCOMPARE(saved.pixelColor(200, 150), QColor(200, 200, 200));
        SaveScreenshot(&form, "ds_view_offscreen");

        // Removing it takes it off the page at the next paint.
        auto* remove = new CAnt_Action{ANT_ACTION_REMOVE, 0x1002C};
        // A remove action carries the annotation's id in the field where an add action carries an
        // address.
        form.OnCommendAnnotationAction(3, Page(7, 1), remove);
        shown = form.PageView()->grab().toImage();
        QCOMPARE(shown.pixelColor(50, 75), QColor(200, 200, 200));
    }

    void MarksOfAnotherPageStayOffThePageOnShow() {
        Frm_Ds& form = *m_form;
        form.OnNewDoc(3, 7, Name("Report"), 0, 2);
        form.OnDocNewPage(3, Page(7, 1, 1000, 500));
        form.OnDocNewPage(3, Page(7, 2, 1000, 500));
        form.OnDocPageData(3, Page(7, 1, 1000, 500), Image(Png(1000, 500)));
        QList<CBrenAntBase*>* shown = form.FindPage(7, 1, 0)->GetAtnList();
        // The label refers to the page's own list and does not copy it, so comparing addresses
        // tells which page's marks it will paint.
        QCOMPARE(form.PageView()->GetAtn(), shown);
        form.OnCommendAnnotationAction(3, Page(7, 2), AddRect(100, 100, 300, 200, 5));
        QCOMPARE(form.FindPage(7, 2, 0)->GetAtnList()->size(), 1);
        // Page 2 got its mark in its own list while the label stayed with the list of page 1.
        QCOMPARE(form.PageView()->GetAtn(), shown);
    }

    // A panel docked over the view's lower left, as the little-video window is: the page is
    // fitted into the room right of it and shows whole there with its marks; hidden, away from
    // the view or floating, the panel leaves the page the whole view.
    void APageShowsWholeBesideAPanelDockedOverIt() {
        QWidget window;
        auto* form = new Frm_Ds(&window);
        auto* panel = new QWidget(&window);
        panel->setAutoFillBackground(true);
        panel->setPalette(QPalette(Qt::black));
        const QRect docked(15, 300, 180, 146);
        // Also used to bring the panel back after each case. Changing a widget's parent hides it,
        // so it has to be shown again explicitly.
        const auto dock = [&] {
            panel->setParent(&window);
            panel->setGeometry(docked);
            panel->show();
        };
        dock();
        form->KeepClearOf(panel);
        const int frame = form->ScrollArea()->frameWidth();
        // QRect::right() is the last column inside, 15 + 180 - 1 = 194, so the free room starts at
        // 195. The window is made just wide enough to leave 800 pixels of viewport there.
        window.resize(docked.right() + 1 + 800 + 2 * frame, 600);  // 800 pixels beside the panel
        form->setGeometry(window.rect());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        form->OnNewDoc(3, 7, Name("Report"), 0, 1);
        form->OnDocNewPage(3, Page(7, 1, 1000, 500));
        form->OnDocPageData(3, Page(7, 1, 1000, 500), Image(Png(1000, 500)));
        form->OnCommendAnnotationAction(3, Page(7, 1), AddRect(100, 100, 300, 200, 0x1002C));
        CMyDocViewLabel* label = form->PageView();
        const auto shownPage = [&] {
            return QRect(label->mapTo(&window, QPoint()), label->pixmap(Qt::ReturnByValue).size());
        };
        // The page is 1000 x 500 and the room 800 wide, so the scale is 0.8 and the page shows at
        // 800 x 400. Its rows overlap the panel's, which start at 300, so the sideways shift alone
        // keeps them apart.
        const QRect beside(docked.right() + 1 + frame, frame, 800, 400);
        QCOMPARE(shownPage(), beside);
        QVERIFY(!shownPage().intersects(panel->geometry()));
        const QImage shown = window.grab().toImage();
        // The page's lower left corner is right beside the black panel, the first place to be
        // covered if the page were too far left.
        QCOMPARE(shown.pixelColor(beside.bottomLeft()), QColor(200, 200, 200));
        // At 0.8 the mark's left edge at 100 lands on 80, and its rows run from 80 to 160. The
        // check at 160 is 200 units, inside the rectangle.
        QCOMPARE(shown.pixelColor(beside.topLeft() + QPoint(80, 120)), kBlue);  // the mark's edge
        QCOMPARE(shown.pixelColor(beside.topLeft() + QPoint(160, 120)), QColor(200, 200, 200));
        SaveScreenshot(&window, "ds_view_beside_panel");

        const struct {
            const char* name;
            std::function<void()> undock;
        } cases[] = {
            {"hidden", [&] { panel->hide(); }},
            {"below the view", [&] { panel->move(docked.left(), window.height()); }},
            {"floating", [&] { panel->setParent(nullptr, Qt::Tool); }},
        };
        for (const auto& c : cases) {
            c.undock();
            // No events are processed between the change and this check, so the page must be
            // refitted during the call itself.
            QVERIFY2(shownPage().left() == frame, c.name);
            // Without the panel the page fills the whole viewport width, 195 + 800 = 995 pixels.
            // One pixel is allowed for rounding.
            QVERIFY2(qAbs(shownPage().width() - (beside.right() + 1 - frame)) <= 1, c.name);
            dock();
            // Docking again must restore the same place, which also gives the next case its
            // starting state.
            QVERIFY2(shownPage() == beside, c.name);
        }
    }

    void APageWithoutASizeKeepsItsScale() {
        Frm_Ds& form = *m_form;
        form.OnNewDoc(5, 9, Name("Board"), 0, 1);
        form.OnDocNewPage(5, Page(9, 1, 0, 0));
        form.OnSetCurrentPage(5, Page(9, 1));
        // A page of 0 x 0 has nothing to divide the viewport by, so no fit is worked out and the
        // scale stays at 1, shown as 100 on the slider.
        QCOMPARE(form.FindPage(9, 1, 0)->GetScale(), 1.0f);
        QCOMPARE(form.Toolbar()->ZoomSlider()->value(), 100);
    }

    void TheToolbarShowsWhileTheMouseIsOverThePanel() {
        Frm_Ds& form = *m_form;
        form.onMouseLeave();
        QVERIFY(form.ToolbarHolder()->isHidden());
        // With the toolbar hidden the scroll area takes all but one pixel of the height. Shown,
        // the toolbar costs 62, of which 52 are its own height.
        QCOMPARE(form.ScrollArea()->height(), form.height() - 1);
        form.onMouseEnter();
        QVERIFY(form.ToolbarHolder()->isVisible());
        QCOMPARE(form.ScrollArea()->height(), form.height() - 62);
        QCOMPARE(form.ToolbarHolder()->size(), QSize(800, 52));
        // The toolbar's own leave is the panel's to handle.
        QEvent leave(QEvent::Leave);
        // sendEvent delivers at once, so the event can live on the stack and the result can be
        // checked on the next line.
        QCoreApplication::sendEvent(form.Toolbar(), &leave);
        QVERIFY(form.ToolbarHolder()->isHidden());
        form.onMainToolbarEvent(true);
        QCOMPARE(form.ScrollArea()->height(), form.height() - 62);
        form.onMainToolbarEvent(false);
        QCOMPARE(form.ScrollArea()->height(), form.height() - 1);
        QSignalSpy screen(&form, &Frm_Ds::sgl_OnScreenModeChange);
        // The panel does not change the window itself: it passes the request on as a signal, and
        // the window's answer comes back through the slot below, which sets the button's state.
        form.slot_OnScreenModeChange(1);
        QCOMPARE(screen.count(), 1);
        form.slot_WindwosStateChangeByMainForm(1);
        QCOMPARE(form.Toolbar()->ScreenModeButton()->GetState(), 1);
    }

    void SavingIsRefusedWithoutAPage() {
        Frm_Ds& form = *m_form;
        bool asked = false;
        // Does nothing but record the question, so the test can tell that saving gave up before
        // asking for a name.
        form.m_askSaveFileName = [&asked] {
            asked = true;
            return QString();
        };
        form.slot_OnDocSave();
        QVERIFY(!asked);
    }

    void ClosingTheLastDocumentLeavesNothing() {
        Frm_Ds& form = *m_form;
        QSignalSpy noDoc(&form, &Frm_Ds::sgl_OnHaveNoDoc);
        QSignalSpy closeDoc(&form, &Frm_Ds::sgl_OnCloseDoc);
        form.OnNewDoc(3, 7, Name("a"), 0, 1);
        form.OnNewDoc(3, 7, Name("a again"), 0, 1);  // already open: no second tab
        form.OnNewDoc(5, 8, Name("b"), 0, 1);
        // The repeated document 7 added no tab: two arrows and two tabs are left.
        QCOMPARE(form.Toolbar()->Tabs()->GetButtonList().size(), 2 + 2);
        form.OnDocNewPage(3, Page(7, 1, 1000, 500));
        form.OnDocPageData(3, Page(7, 1, 1000, 500), Image(Png(100, 50)));
        form.OnCommendAnnotationAction(3, Page(7, 1), AddRect(0, 0, 10, 10, 1));
        form.OnCloseDoc(3, 7, 8);
        QCOMPARE(form.GetDocCount(), 1);
        QCOMPARE(noDoc.count(), 0);
        form.OnButtonClose(5, 8);
        // One report for two closings: closing by OnCloseDoc sends none, closing by the button
        // does. With no document left, its third argument is -1.
        QCOMPARE(closeDoc.count(), 1);
        QCOMPARE(closeDoc[0][2].toInt(), -1);
        QCOMPARE(noDoc.count(), 1);
        QVERIFY(form.PageView()->pixmap(Qt::ReturnByValue).isNull());
        QCOMPARE(form.PageView()->GetAtn(), static_cast<QList<CBrenAntBase*>*>(nullptr));
        // Paints immediately. The annotations went with their document, so a label still holding
        // the old list would read freed memory here.
        form.PageView()->repaint();
    }

    void StepsAreDroppedUnlessEnabled() {
        Frm_Ds& form = *m_form;
        form.OnNewDoc(6, 4, Name("Slides"), 0, 1);
        form.OnDocNewPage(6, Page(4, 1, 1000, 500));
        form.OnNewPageStep(6, 4, 1, 2, 500, 1000);
        form.OnDocPageStepData(6, 4, 1, 2, 500, 1000, false, Image(Png(100, 50)));
        // The step itself exists since OnNewPageStep, so it can be found, but its picture was
        // dropped while steps were disabled.
        QVERIFY(!form.FindPage(4, 1, 2)->IsPageDataValid());
        form.EnablePptStepData(true);
        // Sent again with a new image, since enabling steps does not bring back what was dropped.
        form.OnDocPageStepData(6, 4, 1, 2, 500, 1000, false, Image(Png(100, 50)));
        QVERIFY(form.FindPage(4, 1, 2)->IsPageDataValid());
        QCOMPARE(form.FindDoc(4)->GetCurrentPageStepID(), 2);
    }

    void CleanupForgetsEverything() {
        Frm_Ds& form = *m_form;
        form.OnNewDoc(3, 7, Name("a"), 0, 1);
        form.OnDocNewPage(3, Page(7, 1, 1000, 500));
        form.OnDocPageData(3, Page(7, 1, 1000, 500), Image(Png(100, 50)));
        form.OnCommendAnnotationAction(3, Page(7, 1), AddRect(0, 0, 10, 10, 1));
        form.Cleanup();
        QCOMPARE(form.GetDocCount(), 0);
        QCOMPARE(form.GetCurrentDocID(), 0);
        // The arrows go as well; they return with the next document, which makes the count of 3 at
        // the end.
        QCOMPARE(form.Toolbar()->Tabs()->GetButtonList().size(), 0);
        QCOMPARE(form.PageView()->GetAtn(), static_cast<QList<CBrenAntBase*>*>(nullptr));
        QVERIFY(form.PageView()->pixmap(Qt::ReturnByValue).isNull());
        form.PageView()->repaint();  // nothing left to point into
        form.OnNewDoc(3, 8, Name("b"), 0, 1);
        QCOMPARE(form.Toolbar()->Tabs()->GetButtonList().size(), 3);
    }

private:
    // Owned here and not on the test's stack, so that cleanup() destroys the panel even after a
    // failed check has returned from the test early.
    std::unique_ptr<Frm_Ds> m_form;
};

// Supplies main() with the application object that widgets need, then runs the private slots of
// the class.
QTEST_MAIN(FrmDsTest)
#include "Frm_Ds_test.moc"
