// The document tabs and the view toolbar: four visible slots between the arrows, the window
// that follows the arrows and the selection, and the controls' reports.
#include <QSignalSpy>
#include <QSlider>
#include <QtTest>

#include "client/ds/CToolbar_Doc.h"
#include "client/ds/CToolbar_Ds.h"
#include "client/toolbar/CMyButton.h"

namespace {
// Drives the tab strip and the view toolbar by direct calls and simulated clicks, then checks
// positions, button states and signal counts. The strip keeps its two arrows in the same list as
// the tabs, under type -1, so buttons are looked up by type and id together. Which tabs show is
// read from the strip's own visible list, so tests of the window of four need no shown host, while
// tests that click show one first.
QList<int> VisibleIds(const CToolbar_Doc& tabs) {
    QList<int> ids;
    for (CToolbar_Doc::Entry* entry : tabs.GetVisibleList()) ids.append(entry->nDocID);
    return ids;
}

// The id alone is ambiguous: the next arrow is (-1, 1) and a tab can have id 1 too. An absent pair
// gives null.
CMyButton* ButtonOf(const CToolbar_Doc& tabs, int type, int id) {
    for (CToolbar_Doc::Entry* entry : tabs.GetButtonList())
        if (entry->nDocType == type && entry->nDocID == id) return entry->button;
    return nullptr;
}

// The point (5, 30) lies inside a 20-pixel arrow as well as an 80-pixel tab, so one helper serves
// both.
void Click(CMyButton* button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 30)); }
}  // namespace

class CToolbarTest : public QObject {
    Q_OBJECT

private slots:
    void TheFifthTabWaitsHiddenBehindTheNextArrow() {
        QWidget host;
        CToolbar_Doc tabs(&host, 4);
        // 360 is two 20-pixel arrows plus four 80-pixel slots.
        QCOMPARE(tabs.size(), QSize(360, 52));
        for (int id = 1; id <= 5; ++id) tabs.AddDoc(3, id, QString("doc %1").arg(id));
        host.show();
        CMyButton* fifth = ButtonOf(tabs, 3, 5);
        QCOMPARE(fifth->pos(), QPoint(0, 0));
        QVERIFY(fifth->isHidden());
        QCOMPARE(ButtonOf(tabs, 3, 4)->pos(), QPoint(20 + 3 * 80, 0));
        QCOMPARE(ButtonOf(tabs, -1, 1)->pos(), QPoint(340, 0));
        QCOMPARE(VisibleIds(tabs), QList<int>({1, 2, 3, 4}));

        Click(ButtonOf(tabs, -1, 1));  // next
        QCOMPARE(VisibleIds(tabs), QList<int>({2, 3, 4, 5}));
        QVERIFY(ButtonOf(tabs, 3, 1)->isHidden());
        QVERIFY(fifth->isVisible());
        // The last slot starts at 20 + 3 * 80 = 260, where tab 4 stood before the shift.
        QCOMPARE(fifth->pos(), QPoint(20 + 3 * 80, 0));
        Click(ButtonOf(tabs, -1, 0));  // previous
        QCOMPARE(VisibleIds(tabs), QList<int>({1, 2, 3, 4}));
        QVERIFY(!tabs.PrevDoc());
    }

    void SelectingAHiddenTabShowsFourAroundIt() {
        CToolbar_Doc tabs(nullptr, 4);
        for (int id = 1; id <= 7; ++id) tabs.AddDoc(id == 6 ? 5 : 3, id, QString::number(id));
        QSignalSpy clicked(&tabs, &CToolbar_Doc::sgl_OnClicked);
        tabs.SetCurrentDoc(5, 6);  // the second-to-last of seven
        // From 6 on there are just two tabs, so the window is pulled back to the last four. Tab 2
        // below has enough followers and comes first.
        QCOMPARE(VisibleIds(tabs), QList<int>({4, 5, 6, 7}));
        QCOMPARE(ButtonOf(tabs, 5, 6)->GetState(), 1);
        QCOMPARE(ButtonOf(tabs, 3, 1)->GetState(), 0);
        tabs.SetCurrentDoc(3, 2);
        QCOMPARE(VisibleIds(tabs), QList<int>({2, 3, 4, 5}));
        QCOMPARE(ButtonOf(tabs, 5, 6)->GetState(), 0);
        tabs.SetCurrentDoc(3, 99);  // unknown: nothing
        // Selecting from code must not look like a click, so the two successful calls leave the
        // count at zero as well.
        QCOMPARE(clicked.count(), 0);
    }

    void ClickingATabSelectsItAlone() {
        QWidget host;
        CToolbar_Doc tabs(&host, 4);
        tabs.AddDoc(3, 1, "a");
        tabs.AddDoc(5, 2, "b");
        host.show();
        QSignalSpy clicked(&tabs, &CToolbar_Doc::sgl_OnClicked);
        Click(ButtonOf(tabs, 5, 2));
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked[0][0].toInt(), 5);
        QCOMPARE(clicked[0][1].toInt(), 2);
        QCOMPARE(clicked[0][2].toBool(), true);
        Click(ButtonOf(tabs, 5, 2));  // back to state 0: nothing reported
        QCOMPARE(clicked.count(), 1);
    }

    void DeletingAVisibleTabPullsInAHiddenOne() {
        CToolbar_Doc tabs(nullptr, 4);
        for (int id = 1; id <= 6; ++id) tabs.AddDoc(3, id, QString::number(id));
        tabs.DeleteDoc(3, 2);
        // Tab 5 was waiting behind the next arrow and fills the gap.
        QCOMPARE(VisibleIds(tabs), QList<int>({1, 3, 4, 5}));
        tabs.SetCurrentDoc(3, 6);
        QCOMPARE(VisibleIds(tabs), QList<int>({3, 4, 5, 6}));
        tabs.DeleteDoc(3, 6);  // nothing follows: the previous one comes in
        QCOMPARE(VisibleIds(tabs), QList<int>({1, 3, 4, 5}));
        // Six tabs added and two deleted leave four, beside the two arrows.
        QCOMPARE(tabs.GetButtonList().size(), 2 + 4);
    }

    void AnUnknownTypeGetsANamedTabWithoutPictures() {
        CToolbar_Doc tabs(nullptr, 4);
        tabs.AddDoc(0, 1, "plain");
        tabs.AddDoc(3, 2, "doc");
        CMyButton* plain = ButtonOf(tabs, 0, 1);
        QCOMPARE(plain->toolTip(), QString("plain"));
        QVERIFY(plain->pixmap(Qt::ReturnByValue).isNull());
        QVERIFY(!ButtonOf(tabs, 3, 2)->pixmap(Qt::ReturnByValue).isNull());
        tabs.Cleanup();
        QCOMPARE(tabs.GetButtonList().size(), 0);
        tabs.AddDoc(3, 3, "again");  // the arrows come back first
        // Cleanup took the arrows away too, so the count is two new arrows plus the tab.
        QCOMPARE(tabs.GetButtonList().size(), 3);
        QCOMPARE(tabs.GetButtonList()[0]->nDocType, -1);
    }

    void ZoomShowsAPercentageWithoutReporting() {
        CToolbar_Ds bar(nullptr);
        QSignalSpy scale(&bar, &CToolbar_Ds::sgl_OnScaleChanged);
        // The slider counts in percent between 25 and 400: 5.0 would be 500 and is held at 400.
        bar.SetZoomValue(5.0f);
        QCOMPARE(bar.ZoomSlider()->value(), 400);
        bar.SetZoomValue(0.1f);
        QCOMPARE(bar.ZoomSlider()->value(), 25);
        bar.SetZoomValue(0.5f);
        QCOMPARE(bar.GetZoomValue(), 0.5f);
        QCOMPARE(scale.count(), 0);
        QCOMPARE(bar.GetDocDisplayMode(), 0);
        // Setting the value in code never releases the handle, so the release is emitted by hand.
        // It is the release that reports the scale and moves the display mode from 0 to 1.
        emit bar.ZoomSlider()->sliderReleased();
        QCOMPARE(scale.count(), 1);
        QCOMPARE(scale[0][0].toFloat(), 0.5f);
        QCOMPARE(bar.GetDocDisplayMode(), 1);
    }

    void ButtonsReportTheirNewStates() {
        QWidget host;
        CToolbar_Ds bar(&host);
        host.show();
        QSignalSpy mode(&bar, &CToolbar_Ds::sgl_OnDocDisplayModeChange);
        QSignalSpy screen(&bar, &CToolbar_Ds::sgl_OnScreenModeChange);
        QSignalSpy save(&bar, &CToolbar_Ds::sgl_OnDocSave);
        Click(bar.DisplayModeButton());
        Click(bar.DisplayModeButton());
        QCOMPARE(mode.count(), 2);
        QCOMPARE(mode[0][0].toInt(), 1);
        QCOMPARE(mode[1][0].toInt(), 0);
        Click(bar.ScreenModeButton());
        QCOMPARE(screen[0][0].toInt(), 1);
        // Window modes 2 and 3 both put the button in state 1, and 0 puts it back.
        bar.WindowModeChange(2);
        QCOMPARE(bar.ScreenModeButton()->GetState(), 1);
        bar.WindowModeChange(0);
        QCOMPARE(bar.ScreenModeButton()->GetState(), 0);
        bar.WindowModeChange(3);
        QCOMPARE(bar.ScreenModeButton()->GetState(), 1);
        Click(bar.SaveButton());
        QCOMPARE(save.count(), 1);

        QCOMPARE(bar.minimumSize(), QSize(745, 52));
        bar.ChangeSize(1000, 52);
        // The right pane starts 385 pixels before the right edge, here at 615. A width of 700
        // would give 315, so it stops at 360 instead; 360 + 385 is the minimum width of 745.
        QCOMPARE(bar.RightPane()->x(), 1000 - 385);
        bar.ChangeSize(700, 52);
        QCOMPARE(bar.RightPane()->x(), 360);
    }
};

QTEST_MAIN(CToolbarTest)
#include "CToolbar_test.moc"
