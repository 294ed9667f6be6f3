/*
 * Opens a popup menu from a toolbar button and follows it until it is gone. A press sent to the
 * toolbar reaches the button, which calls m_menuCreator to build the menu; a click on an entry
 * comes back as menuAction with the entry's text. An entry click or a WindowDeactivate event
 * closes and frees the menu, which the tests see when the fixture's QPointer turns null.
 */
#include "client/toolbar/PopupMenuButton.h"

#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

#include "client/toolbar/PopupMenu.h"
#include "client/toolbar/PopupMenuItem.h"
#include "client/toolbar/PopupMenuQWidget.h"
#include "client/toolbar/ToolBarWidget.h"

class PopupMenuButtonTest : public QObject {
    Q_OBJECT

private:
    struct Fixture {
        ToolBarWidget toolbar{nullptr};
        PopupMenuButton* button = new PopupMenuButton(&toolbar);
        QPointer<PopupMenu> menu;
        QPointer<QWidget> row;

        explicit Fixture(const QStringList& entries) {
            toolbar.setSize(QSize(400, 60));
            toolbar.move(100, 500);
            toolbar.addButton(button, ToolBarWidget::AlignLeft, 82);
            // The creator runs at the press, so menu and row are null until then. It captures the
            // fixture's address, so the fixture must stay where it was built.
            button->m_menuCreator = [this, entries](PopupMenuButton* owner) {
                auto* made = new PopupMenu(owner);
                for (const QString& text : entries) {
                    auto* widget = new PopupMenuQWidget(text, nullptr);
                    // Keeps the first row only; that is the one the tests click or move over.
                    if (!row) row = widget;
                    made->addItem(new PopupMenuItem(text, widget));
                }
                menu = made;
                return made;
            };
            toolbar.show();
        }
        void press() {
            QTest::mousePress(&toolbar, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        }
    };

private slots:
    void aOneEntryMenuIs120By48AndSitsAboveTheButton() {
        Fixture f({"邀请"});
        f.press();
        QVERIFY(f.menu);
        QCOMPARE(f.menu->size(), QSize(120, 48));
        const QPoint corner = f.toolbar.mapToGlobal(QPoint(0, 0));
        // The menu's lower edge lies 5 pixels above the toolbar: with the toolbar's top at 500,
        // the menu starts at 500 - 48 - 5 = 447.
        QCOMPARE(f.menu->geometry(), QRect(corner.x(), corner.y() - 48 - 5, 120, 48));
        QCOMPARE(f.button->look(), int(MyButton::LookDown));
    }

    void anEntryClickReportsItsTextOnceAndClosesTheMenu() {
        Fixture f({"邀请", "其他"});
        QSignalSpy actions(f.button, &PopupMenuButton::menuAction);
        f.press();
        QVERIFY(f.row);
        QTest::mouseClick(f.row, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
        QCOMPARE(actions.count(), 1);
        QCOMPARE(actions.at(0).at(0).toString(), QString("邀请"));
        // The menu need not be freed within the click itself, so the check runs the event loop
        // until the pointer is null.
        QTRY_VERIFY(f.menu.isNull());  // closed and freed
    }

    void losingTheActiveStateClosesWithoutAnAction() {
        Fixture f({"邀请"});
        QSignalSpy actions(f.button, &PopupMenuButton::menuAction);
        f.press();
        QVERIFY(f.menu);
        QEvent deactivate(QEvent::WindowDeactivate);
        QApplication::sendEvent(f.menu, &deactivate);
        QTRY_VERIFY(f.menu.isNull());
        QCOMPARE(actions.count(), 0);
    }

    void theMouseInTheMenuKeepsTheToolbarActive() {
        Fixture f({"邀请"});
        QSignalSpy actives(&f.toolbar, &ToolBarWidget::active);
        f.press();
        QMouseEvent move(QEvent::MouseMove, QPoint(30, 10), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        // The move goes to the menu's row, not to the toolbar, yet the toolbar must emit active
        // for it.
        QApplication::sendEvent(f.row, &move);
        QCOMPARE(actives.count(), 1);
    }

    void aPressOutsideTheButtonOrWithoutACreatorMakesNoMenu() {
        Fixture f({"邀请"});
        // x = 200 is on the toolbar but past the button, which ends at 82.
        QTest::mousePress(&f.toolbar, Qt::LeftButton, Qt::NoModifier, QPoint(200, 10));
        QVERIFY(f.menu.isNull());
        f.button->m_menuCreator = nullptr;
        f.press();
        QVERIFY(f.menu.isNull());
        // Without a creator the press doesn't leave the button in its down look either.
        QCOMPARE(f.button->look(), int(MyButton::LookNormal));
    }
};

QTEST_MAIN(PopupMenuButtonTest)
#include "PopupMenuButton_test.moc"
