/*
 * Builds the two notices that end a meeting, one for a removed participant and one for a meeting
 * that is over, and checks their fixed look and how they close. The look is checked by one
 * data-driven test that handles both through QDialog. The closing tests run exec and act from a
 * zero timer inside its loop, with a signal spy on the removal notice to tell confirming from
 * merely closing.
 */
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "client/dialogs/OutConf.h"
#include "client/dialogs/OverConf.h"
#include "client/support/QtMessageLog.h"

class NoticesTest : public QObject {
    Q_OBJECT

private slots:
    void BothNoticesAreFixedAndHaveNoMinimiseOrMaximise_data() {
        QTest::addColumn<bool>("removed");
        QTest::addColumn<QString>("heading");
        QTest::newRow("removed") << true << QStringLiteral("您已被请出会议");
        QTest::newRow("ended") << false << QStringLiteral("会议已结束");
    }
    void BothNoticesAreFixedAndHaveNoMinimiseOrMaximise() {
        QFETCH(bool, removed);
        QFETCH(QString, heading);
        // The log must exist before the notice, because Qt prints its warning about an on_ slot
        // without a signal while the constructor connects slots by name.
        QtMessageLog log;
        // The cast gives both branches the common type QDialog pointer, which the conditional
        // operator needs.
        QScopedPointer<QDialog> notice(removed ? static_cast<QDialog*>(new OutConf(nullptr))
                                               : new OverConf(nullptr));
        QVERIFY2(log.Count("No matching signal") == 0, qPrintable(log.Lines().join('\n')));
        QCOMPARE(notice->objectName(),
                 removed ? QStringLiteral("OutConf") : QStringLiteral("OverConf"));
        QCOMPARE(notice->windowTitle(), QStringLiteral("离开会议"));
        QCOMPARE(notice->minimumSize(), QSize(400, 168));
        QCOMPARE(notice->maximumSize(), QSize(400, 168));
        QVERIFY(!(notice->windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(notice->windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(notice->findChild<QLabel*>("label")->text(), heading);
        QCOMPARE(notice->findChild<QPushButton*>("okbtn")->text(), QStringLiteral("确定"));
    }

    void ConfirmOnTheRemovalNoticeSignalsOnceAndCloses() {
        OutConf notice(nullptr);
        QSignalSpy confirmed(&notice, &OutConf::chooseConfirm);
        QTimer::singleShot(0, &notice, [&notice] {
            QTest::mouseClick(notice.findChild<QPushButton*>("okbtn"), Qt::LeftButton);
        });
        notice.exec();
        // Exactly one: a button connected twice would give 2 here.
        QCOMPARE(confirmed.count(), 1);
        QVERIFY(!notice.isVisible());
    }

    void ConfirmOnTheEndedNoticeCloses() {
        OverConf notice(nullptr);
        QTimer::singleShot(0, &notice, [&notice] {
            QTest::mouseClick(notice.findChild<QPushButton*>("okbtn"), Qt::LeftButton);
        });
        notice.exec();
        QVERIFY(!notice.isVisible());
    }

    void TheCloseBoxClosesTheRemovalNoticeWithoutConfirming() {
        OutConf notice(nullptr);
        QSignalSpy confirmed(&notice, &OutConf::chooseConfirm);
        // close leaves the loop as the button does, so only the spy can tell the two apart.
        QTimer::singleShot(0, &notice, [&notice] { notice.close(); });
        notice.exec();
        QCOMPARE(confirmed.count(), 0);
    }
};

QTEST_MAIN(NoticesTest)
#include "Notices_test.moc"
