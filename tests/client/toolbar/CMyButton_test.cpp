/*
 * Drives CMyButton with simulated clicks and checks its state cycle, its close box, its state
 * records and its caption. Each test builds the button in a parent widget on the stack and reads
 * the outcome from signal spies, GetState() or GetStateInfo(). The click tests use pictures from
 * the resources; the record test uses invented names, because it compares only the stored strings.
 */
#include "client/toolbar/CMyButton.h"

#include <QSignalSpy>
#include <QtTest>

#include "client/support/QtMessageLog.h"

namespace {

const char kNormal[] = ":/src/skin/userinfo/btn_userinfo_camera_notreceive_notopen_normal.png";
const char kHover[] = ":/src/skin/userinfo/btn_userinfo_camera_receive_open_normal.png";

// The point is in the button's own coordinates, so moving the button inside its parent doesn't
// change what is hit.
void ClickAt(QWidget* button, QPoint at) {
    QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, at);
}

// The picture on screen, as an image, so that two pictures can be compared.
QImage Shown(const QLabel* label) { return label->pixmap(Qt::ReturnByValue).toImage(); }

}  // namespace

class CMyButtonTest : public QObject {
    Q_OBJECT
private slots:
    void ClicksAdvanceThroughTheStatesOrOnlyReport_data();
    void ClicksAdvanceThroughTheStatesOrOnlyReport();
    void CloseBoxTakesReleasesInItsTopRightCorner_data();
    void CloseBoxTakesReleasesInItsTopRightCorner();
    void IdIsTheCountSoAfterADeleteTheFirstOfTwoSharedIdsWins();
    void CaptionIsElidedToSixtyPixelsAndWholeInTheToolTip();
};

void CMyButtonTest::ClicksAdvanceThroughTheStatesOrOnlyReport_data() {
    QTest::addColumn<int>("states");
    QTest::addColumn<bool>("switching");
    QTest::addColumn<QList<int>>("reported");
    // The signal carries the state after the click: starting from 0, four clicks give 1, 2, 3 and
    // then wrap to 0.
    QTest::newRow("four states, switching on") << 4 << true << QList<int>{1, 2, 3, 0};
    // With switching off a click is still reported, but the state stays at 0.
    QTest::newRow("four states, switching off") << 4 << false << QList<int>{0, 0, 0, 0};
    QTest::newRow("no states left") << 0 << true << QList<int>{0, 0};
}

void CMyButtonTest::ClicksAdvanceThroughTheStatesOrOnlyReport() {
    QFETCH(int, states);
    QFETCH(bool, switching);
    QFETCH(QList<int>, reported);
    QWidget parent;
    CMyButton button(&parent, QRect(0, 0, 100, 30), kNormal, kHover, kNormal, "cam", false);
    // The constructor already brings state 0, so four states need three additions. For states == 0
    // the loop does nothing and the next line removes the constructor's record.
    for (int i = 1; i < states; ++i) button.AddStateIcon(kNormal, kHover, kNormal, "", false);
    if (states == 0) button.DeletStateIcon(0);
    button.EnableStateSwitch(switching);
    QSignalSpy clicked(&button, &CMyButton::sgl_OnClicked);
    QList<int> seen;
    for (int i = 0; i < reported.size(); ++i) {
        ClickAt(&button, QPoint(10, 10));
        QCOMPARE(clicked.size(), i + 1);
        // Argument 0 is the button that was clicked, argument 1 its state.
        QCOMPARE(clicked.last().at(0).value<CMyButton*>(), &button);
        seen.append(clicked.last().at(1).toInt());
    }
    QCOMPARE(seen, reported);
    QCOMPARE(button.GetState(), reported.last());
    if (states > 0) {
        // After a click the hover picture stays until the mouse leaves.
        QCOMPARE(Shown(&button), QPixmap(kHover).toImage());
    }
}

void CMyButtonTest::CloseBoxTakesReleasesInItsTopRightCorner_data() {
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("closes");
    // For a button 100 wide the rows put the box's left edge at x = 75 and its lower edge at y =
    // 25, both still inside; 74 and 26 are just outside.
    QTest::newRow("(76, 10) inside the box") << QPoint(76, 10) << true;
    QTest::newRow("(75, 25) its corner") << QPoint(75, 25) << true;
    QTest::newRow("(74, 10) left of it") << QPoint(74, 10) << false;
    QTest::newRow("(90, 26) below it") << QPoint(90, 26) << false;
}

void CMyButtonTest::CloseBoxTakesReleasesInItsTopRightCorner() {
    QFETCH(QPoint, at);
    QFETCH(bool, closes);
    QWidget parent;
    CMyButton button(&parent, QRect(5, 5, 100, 30), kNormal, kHover, kNormal, "doc", true);
    // The second state makes the two outcomes differ: an ordinary click moves on to state 1, while
    // a close leaves the state at 0. Both states have the close box, as the last argument says.
    button.AddStateIcon(kNormal, kHover, kNormal, "", true);
    QSignalSpy clicked(&button, &CMyButton::sgl_OnClicked);
    QSignalSpy closed(&button, &CMyButton::sgl_OnClose);
    QtMessageLog log;
    ClickAt(&button, at);
    QCOMPARE(closed.size(), closes ? 1 : 0);
    QCOMPARE(clicked.size(), closes ? 0 : 1);
    QCOMPARE(button.GetState(), closes ? 0 : 1);
    QCOMPARE(log.Contains("CMyButton close"), closes);
    QCOMPARE(log.Contains("CMyButton clicked"), !closes);
}

void CMyButtonTest::IdIsTheCountSoAfterADeleteTheFirstOfTwoSharedIdsWins() {
    QWidget parent;
    CMyButton button(&parent, QRect(0, 0, 24, 23), "a0", "", "", "", false);
    // The returned id is the number of records before the addition: one record gives 1, two give
    // 2.
    QCOMPARE(button.AddStateIcon("a1", "", "", "", false), 1);
    QCOMPARE(button.AddStateIcon("a2", "", "", "", false), 2);
    button.DeletStateIcon(1);
    QVERIFY(!button.GetStateInfo(1));
    // Records 0 and 2 are left after the delete, so the count is 2 again and the new record shares
    // its id with "a2".
    QCOMPARE(button.AddStateIcon("b2", "", "", "", false), 2);
    // The lookup stops at the first match, so "b2" can't be reached by its id while "a2" exists;
    // the change below lands on the same first record.
    QCOMPARE(button.GetStateInfo(2)->normal, QString("a2"));
    button.ChangeIconByStateID(2, "c2", "h", "p", "t", true);
    QCOMPARE(button.GetStateInfo(2)->normal, QString("c2"));
    QCOMPARE(button.GetStateInfo(2)->closeBox, true);
    button.ChangeIconByStateID(7, "x", "x", "x", "x", false);  // no such state: nothing
    // Setting a state without a record keeps the number and shows nothing new.
    button.SetState(5);
    QCOMPARE(button.GetState(), 5);
    QVERIFY(!button.GetStateInfo(5));
}

void CMyButtonTest::CaptionIsElidedToSixtyPixelsAndWholeInTheToolTip() {
    QWidget parent;
    const QString caption = "a caption far longer than sixty pixels of the default font";
    CMyButton button(&parent, QRect(0, 0, 120, 60), kNormal, kHover, kNormal, caption, false);
    QCOMPARE(button.toolTip(), caption);
    QLabel* shown = nullptr;
    // The caption sits in a child label; labels without text are passed over.
    for (QLabel* label : button.findChildren<QLabel*>()) {
        if (!label->text().isEmpty()) shown = label;
    }
    QVERIFY(shown);
    QVERIFY(shown->text() != caption);
    // U+2026 is the ellipsis character that marks the shortened text.
    QVERIFY(shown->text().contains(QChar(0x2026)));
    QVERIFY(QFontMetrics(QFont()).horizontalAdvance(shown->text()) <= 60);
    QCOMPARE(shown->palette().color(QPalette::Inactive, QPalette::WindowText), QColor(Qt::white));
    // A caption that is too long must not widen or move the button: the geometry given to the
    // constructor stays.
    QCOMPARE(button.size(), QSize(120, 60));
    QCOMPARE(button.pos(), QPoint(0, 0));
}

QTEST_MAIN(CMyButtonTest)
#include "CMyButton_test.moc"
