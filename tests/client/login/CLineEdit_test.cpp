/*
 * Checks the context menu and the placeholder colours of CLineEdit on real widgets. The menu tests
 * go through openMenu, which raises the field's menu request and inspects the menu from a timer
 * while it is open. The entries depend on the system clipboard, which the tests share, so those
 * that rely on its content set or clear it first.
 */
#include "client/login/CLineEdit.h"

#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QtTest>

// Opens the field's menu and, while it runs, reads which entries are enabled and then either
// triggers the entry named pick or closes the menu.
struct MenuVisit {
    QStringList enabled;
    // Position of the menu while it was open; stays (0,0) if it was never seen visible.
    QPoint at;
};

// Works only if the handler of the signal does not return until the menu closes: the timer then
// fires inside the menu's event loop and fills visit before the emit comes back. The lambda may
// hold references to the locals for the same reason.
static MenuVisit openMenu(CLineEdit& edit, const QString& pick = QString()) {
    MenuVisit visit;
    QMenu* menu = edit.findChild<QMenu*>();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!menu->isVisible()) {
            return;
        }
        // Stopped first, so that a triggered action that runs an event loop cannot enter this
        // handler again.
        poll.stop();
        visit.at = menu->pos();
        for (QAction* action : menu->actions()) {
            if (action->isEnabled()) {
                visit.enabled << action->text();
            }
            // The default pick is empty and matches none of the three entries, so the menu is only
            // read and closed.
            if (action->text() == pick) {
                action->trigger();
            }
        }
        menu->close();
    });
    poll.start(5);
    emit edit.customContextMenuRequested(QPoint(1, 1));
    return visit;
}

class CLineEditTest : public QObject {
    Q_OBJECT

private slots:
    void TheMenuHasCutCopyPasteInOrder() {
        CLineEdit edit(nullptr);
        QMenu* menu = edit.findChild<QMenu*>();
        QVERIFY(menu);
        QStringList texts;
        for (QAction* action : menu->actions()) {
            texts << action->text();
        }
        QCOMPARE(texts, (QStringList{"剪切", "复制", "粘贴"}));
        QCOMPARE(edit.contextMenuPolicy(), Qt::CustomContextMenu);
    }

    void EntriesFollowTheClipboardAndTheSelection_data() {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<bool>("select");
        QTest::addColumn<QStringList>("enabled");
        QTest::newRow("nothing") << QString() << false << QStringList{};
        QTest::newRow("clipboard text") << "x" << false << QStringList{"粘贴"};
        QTest::newRow("selection") << QString() << true << QStringList{"剪切", "复制"};
        QTest::newRow("both") << "x" << true << QStringList{"剪切", "复制", "粘贴"};
    }
    void EntriesFollowTheClipboardAndTheSelection() {
        QFETCH(QString, clipboard);
        QFETCH(bool, select);
        QFETCH(QStringList, enabled);
        QApplication::clipboard()->setText(clipboard);
        CLineEdit edit(nullptr);
        edit.setText("meeting");
        if (select) {
            edit.selectAll();
        } else {
            edit.deselect();
        }
        QCOMPARE(openMenu(edit).enabled, enabled);
    }

    void CutMovesTheSelectionToTheClipboard() {
        // Emptied so that the text found at the end can only come from the cut.
        QApplication::clipboard()->clear();
        CLineEdit edit(nullptr);
        edit.setText("meeting");
        // Selects the first four characters, "meet", which leaves "ing" in the field.
        edit.setSelection(0, 4);
        openMenu(edit, "剪切");
        QCOMPARE(edit.text(), QStringLiteral("ing"));
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("meet"));
    }

    void TheMenuOpensAtThePointer() {
        CLineEdit edit(nullptr);
        QCursor::setPos(300, 200);
        // Read back instead of assumed, as the platform may not place the pointer exactly at 300,
        // 200. openMenu sends (1,1) with the signal, so a menu placed by that argument would fail
        // here.
        const QPoint pointer = QCursor::pos();
        QCOMPARE(openMenu(edit).at, pointer);
    }

    // A value filled in must not read as a hint: the placeholder is drawn lighter than the
    // text, or in red while it asks for what is missing, also once the style sheet is applied.
    void ThePlaceholderIsLighterThanTheTextOrRedWhenAlerting() {
        CLineEdit field;
        field.setPlaceholderText("hint");
        field.show();
        // The palette is read only once the window is exposed, when the style has been applied.
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        const QColor text = field.palette().color(QPalette::Text);
        QColor hint = field.palette().color(QPalette::PlaceholderText);
        // Lightness runs from 0 to 255; with black text at 0 the hint needs at least 40.
        QVERIFY2(hint.lightness() >= text.lightness() + 40,
                 qPrintable(hint.name() + " against " + text.name()));
        field.setPlaceholderAlert(true);
        hint = field.palette().color(QPalette::PlaceholderText);
        QVERIFY(hint.red() > 200 && hint.green() < 50 && hint.blue() < 50);
        // Ending the alert must bring the lighter hint back, not leave the red in place.
        field.setPlaceholderAlert(false);
        QVERIFY(field.palette().color(QPalette::PlaceholderText).lightness() >=
                text.lightness() + 40);
    }
};

QTEST_MAIN(CLineEditTest)
#include "CLineEdit_test.moc"
