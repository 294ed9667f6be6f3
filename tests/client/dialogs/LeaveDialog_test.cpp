/*
 * Runs the leave dialog modally and checks what it has signalled by the time exec returns. A data
 * table pairs each way out with the signals it must give, and one recorder hears both signals, so
 * comparing its list checks kind, number and order at once. A last test holds the window to one
 * size.
 */
#include "client/dialogs/LeaveDialog.h"

#include <QCloseEvent>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

namespace {

// Records the dialog's signals in the order they come.
struct Choices : QObject {
    explicit Choices(LeaveDialog* dialog) {
        // The recorder is the context object, so the connection ends when the recorder is
        // destroyed, before the dialog declared ahead of it.
        connect(dialog, &LeaveDialog::chooseConfirm, this, [this] { seen.append("confirm"); });
        connect(dialog, &LeaveDialog::chooseCancel, this, [this] { seen.append("cancel"); });
    }
    QStringList seen;
};

}  // namespace

class LeaveDialogTest : public QObject {
    Q_OBJECT
private slots:
    void EachWayOutReportsItsOneChoiceBeforeExecReturns_data();
    void EachWayOutReportsItsOneChoiceBeforeExecReturns();
    void SizeIsFixedAt488By234();
};

void LeaveDialogTest::EachWayOutReportsItsOneChoiceBeforeExecReturns_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<QStringList>("seen");
    QTest::newRow("confirm") << "confirm" << QStringList{"confirm"};
    QTest::newRow("cancel") << "cancel" << QStringList{"cancel"};
    QTest::newRow("close box") << "close" << QStringList{"cancel"};
}

void LeaveDialogTest::EachWayOutReportsItsOneChoiceBeforeExecReturns() {
    QFETCH(QString, way);
    QFETCH(QStringList, seen);
    LeaveDialog dialog;
    Choices choices(&dialog);
    // Twice: a dialog run again reports the new showing's choice just the same.
    for (int run = 0; run < 2; ++run) {
        // Without this the second run would compare two entries, such as confirm twice, against
        // one.
        choices.seen.clear();
        // exec blocks, so the click is queued first and runs inside exec's own event loop.
        QTimer::singleShot(0, &dialog, [&] {
            if (way == "confirm") {
                QTest::mouseClick(dialog.form().confirmbtn, Qt::LeftButton);
            } else if (way == "cancel") {
                QTest::mouseClick(dialog.form().canclebtn, Qt::LeftButton);
            } else {
                dialog.close();
            }
        });
        dialog.exec();
        QCOMPARE(choices.seen, seen);
        QVERIFY(!dialog.isVisible());
    }
}

void LeaveDialogTest::SizeIsFixedAt488By234() {
    LeaveDialog dialog;
    dialog.show();
    // Equal minimum and maximum sizes clamp the request, so 800 by 600 comes back as 488 by 234.
    dialog.resize(800, 600);
    QCOMPARE(dialog.size(), QSize(488, 234));
    QCOMPARE(dialog.minimumSize(), QSize(488, 234));
    QCOMPARE(dialog.maximumSize(), QSize(488, 234));
    QCOMPARE(dialog.windowTitle(), QString::fromUtf8("离开会议"));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowMaximizeButtonHint));
}

QTEST_MAIN(LeaveDialogTest)
#include "LeaveDialog_test.moc"
