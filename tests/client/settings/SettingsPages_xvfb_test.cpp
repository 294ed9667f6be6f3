/*
 * Puts the settings windows on screen and measures their laid-out widgets. The first test clicks
 * through four pages of the main dialog, then shows two separate dialogs, each time collecting
 * complaints about texts that are cut off, leave their parent or overlap a neighbour; an empty
 * list is a pass. The second compares the logo's label with the picture itself. Both open a
 * temporary settings folder before building a dialog and wait for exposure before measuring.
 */
#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTextDocument>
#include <QtTest>
#include <memory>

#include "client/fakesdk/FakeMedia.h"
#include "client/fakesdk/FakeSdk.h"
#include "client/settings/LimitDialog.h"
#include "client/settings/RecordDialog.h"
#include "client/settings/SetDialog.h"
#include "client/settings/Ui_SetDialog.h"
#include "client/support/RectText.h"
#include "client/support/Screenshot.h"
#include "client/support/TempSettingsFolder.h"

namespace {
// Whether every visible text of the page fits the box it is drawn in, in the font it has.
QStringList ClippedTexts(QWidget* page) {
    QStringList clipped;
    for (QWidget* widget : page->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(page)) continue;
        QString text;
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            // Font metrics would count the markup as characters, so a rich label is judged by its
            // size hint, and by width alone.
            if (Qt::mightBeRichText(label->text())) {
                if (label->sizeHint().width() > label->width()) clipped << label->objectName();
                continue;
            }
            text = label->text();
        } else if (auto* box = qobject_cast<QCheckBox*>(widget)) {
            // The size hint includes the tick box and its gap, which the width of the text alone
            // would miss.
            if (box->sizeHint().width() > box->width() ||
                QFontMetrics(box->font()).height() > box->height())
                clipped << box->objectName();
            continue;
        } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
            text = button->text();
        }
        if (text.isEmpty()) continue;
        const QFontMetrics metrics(widget->font());
        // The text is measured as a single line: 120 pixels of text in a label with 100 pixels of
        // contents width is reported, even if the label wraps.
        if (metrics.horizontalAdvance(text) > widget->contentsRect().width() ||
            metrics.height() > widget->contentsRect().height())
            clipped << widget->objectName() + ": " + text;
    }
    // A text box that grew must still lie inside its parent and off its neighbours.
    for (QWidget* widget : page->findChildren<QWidget*>()) {
        // A child that is a window has its position in screen coordinates, which can't be compared
        // with its parent's rectangle.
        if (!widget->isVisibleTo(page) || widget->isWindow()) continue;
        auto* label = qobject_cast<QLabel*>(widget);
        auto* button = qobject_cast<QAbstractButton*>(widget);
        if (!(label && !label->text().isEmpty()) && !(button && !button->text().isEmpty()))
            continue;
        if (QWidget* parent = widget->parentWidget()) {
            if (auto* box = qobject_cast<QGroupBox*>(parent)) {
                // Inside the box's frame, not over its border.
                QStyleOptionGroupBox option;
                option.initFrom(box);
                // initFrom() doesn't fill in the title or the parts to draw; the style needs them
                // to leave room for the title when it works out the contents rectangle.
                option.text = box->title();
                option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
                const QRect inside = box->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                                  QStyle::SC_GroupBoxContents, box);
                if (!inside.contains(widget->geometry()))
                    clipped << widget->objectName() + " runs into the border of " +
                                   box->objectName() + ": " + RectText(widget->geometry()) +
                                   " in " + RectText(inside);
            }
            // Both rectangles are in the parent's coordinates: a widget at x 90 and 20 wide in a
            // parent 100 wide reaches 110 and is reported.
            if (!parent->rect().contains(widget->geometry()))
                clipped << widget->objectName() + " leaves its parent " +
                               QString("%1,%2 %3x%4 in %5x%6")
                                   .arg(widget->x())
                                   .arg(widget->y())
                                   .arg(widget->width())
                                   .arg(widget->height())
                                   .arg(parent->width())
                                   .arg(parent->height());
            for (QWidget* sibling :
                 parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
                if (sibling == widget || !sibling->isVisibleTo(page)) continue;
                if (sibling->geometry() == parent->rect()) continue;  // a background
                // Touching edges don't count: a widget at x 0 and 50 wide ends at pixel 49, clear
                // of a neighbour at 50. Two texts that partly overlap give two entries, one from
                // each side.
                if (widget->geometry().intersects(sibling->geometry()) &&
                    widget->geometry() != sibling->geometry())
                    clipped << widget->objectName() + " overlaps " + sibling->objectName();
            }
        }
    }
    clipped.removeDuplicates();
    return clipped;
}
}  // namespace

// Every settings page as a user opens it, in a real window: each text whole.
class SettingsPagesXvfbTest : public QObject {
    Q_OBJECT

private slots:
    void everyPageShowsItsTextsWhole() {
        TempSettingsFolder folder;
        folder.Open();
        FakeAudio audio;
        audio.speakers = {"内置扬声器"};
        audio.microphones = {"内置麦克风"};
        // Set before the dialog is built, so that a lookup during construction already finds one
        // speaker and one microphone.
        FakeSdk::SetAudio(&audio);
        SetDialog dialog(nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        struct Page {
            QPushButton* button;
            const char* name;
        };
        for (Page page : {Page{dialog.form()->audioSet, "settings_audio"},
                          Page{dialog.form()->videoSet, "settings_video"},
                          Page{dialog.form()->documentSet, "settings_document"},
                          Page{dialog.form()->aboutSet, "settings_about"}}) {
            QTest::mouseClick(page.button, Qt::LeftButton);
            // Lets layout and paint events queued by the click run, so that the screenshot and the
            // measurements see the new page.
            QCoreApplication::processEvents();
            QVERIFY(SaveScreenshot(&dialog, page.name));
            const QStringList clipped = ClippedTexts(&dialog);
            QVERIFY2(clipped.isEmpty(), qPrintable(page.name + (": " + clipped.join(", "))));
        }
        dialog.close();
        // The list type is spelled out because the two pointers have different types. Neither
        // dialog has a parent, so the loop deletes each one itself.
        for (QDialog* page :
             std::initializer_list<QDialog*>{new LimitDialog(nullptr), new RecordDialog(nullptr)}) {
            page->setWindowFlags(Qt::Window);
            page->show();
            QVERIFY(QTest::qWaitForWindowExposed(page));
            QVERIFY(SaveScreenshot(page, "settings_" + page->objectName()));
            const QStringList clipped = ClippedTexts(page);
            QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(", ")));
            delete page;
        }
        // audio is a local of this method, so the pointer to it is withdrawn before it goes away.
        FakeSdk::SetAudio(nullptr);
    }

    void TheAboutPageShowsTheWholeLogoAndNoMadeUpAddress() {
        TempSettingsFolder folder;
        folder.Open();
        SetDialog dialog(nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::mouseClick(dialog.form()->aboutSet, Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY(SaveScreenshot(&dialog, "settings_about_logo"));
        // A missing resource gives a 0 x 0 pixmap, which any label would be large enough for; the
        // check for an empty size keeps that from passing.
        const QSize logo = QPixmap(":/src/skin/set/logo.png").size();
        QVERIFY(!logo.isEmpty());
        QLabel* mark = dialog.findChild<QLabel*>("logo");
        QVERIFY(mark && mark->isVisible());
        QVERIFY2(mark->width() >= logo.width() && mark->height() >= logo.height(),
                 qPrintable(QStringLiteral("a %1 x %2 logo in a %3 x %4 box")
                                .arg(logo.width())
                                .arg(logo.height())
                                .arg(mark->width())
                                .arg(mark->height())));
        // findChildren() also returns labels on hidden pages, so the text check covers the whole
        // dialog. Geometry is relative to the parent, so overlap with the logo counts only among
        // labels that share its parent.
        for (QLabel* label : dialog.findChildren<QLabel*>()) {
            QVERIFY2(!label->text().contains("example"), qPrintable(label->text()));
            QVERIFY2(label == mark || !label->geometry().intersects(mark->geometry()) ||
                         label->parentWidget() != mark->parentWidget(),
                     qPrintable(label->objectName() + " over the logo"));
        }
    }
};

QTEST_MAIN(SettingsPagesXvfbTest)
#include "SettingsPages_xvfb_test.moc"
