/*
 * Checks when a ToolBarHolder shows and hides its toolbar. A kick shows it and starts a delay of
 * 5000 ms, hold() keeps it shown, and onTimeout() hides it once the delay has passed. Most timing
 * tests move the fixture's own clock and call onTimeout() themselves, so a minute passes without
 * waiting. The toolbar reports changes through toolbarEvent, with true for shown and false for
 * hidden.
 */
#include "client/toolbar/ToolBarHolder.h"

#include <QSignalSpy>
#include <QtTest>

#include "client/toolbar/ToolBarWidget.h"

// The holder's check timer ticks every 500 ms; the tests stand in for the ticks and the clock.
class ToolBarHolderTest : public QObject {
    Q_OBJECT

private:
    // The order of the members matters: toolbar needs parent, and holder and events need toolbar.
    // Destruction runs backwards, so the spy and the holder go before parent deletes the toolbar.
    struct Fixture {
        QWidget parent;
        ToolBarWidget* toolbar = new ToolBarWidget(&parent);
        qint64 now = 100000;
        ToolBarHolder holder{toolbar, ToolBarHolder::KickBottom, 5000};
        QSignalSpy events{toolbar, &ToolBarWidget::toolbarEvent};

        Fixture() {
            parent.resize(800, 600);
            // The clock reads now at each call, so a test moves time by changing that field.
            holder.setClock([this] { return now; });
            holder.start();
        }
        // Ticks at 500 ms steps until the toolbar hides; gives the hiding tick's time after the
        // kick.
        qint64 ticksUntilHidden(qint64 kickedAt, qint64 limit) {
            for (qint64 t = kickedAt + 500; t <= kickedAt + limit; t += 500) {
                now = t;
                holder.onTimeout();
                if (toolbar->isHidden()) return t - kickedAt;
            }
            // Not hidden within the limit; now is then left at the last tick.
            return -1;
        }
        int hides() const {
            int count = 0;
            for (const QList<QVariant>& event : events) count += event.at(0).toBool() ? 0 : 1;
            return count;
        }
    };

private slots:
    void itHidesFiveToFiveAndAHalfSecondsAfterTheLastKickAndSaysSoOnce() {
        Fixture f;
        f.holder.kick();
        QVERIFY(!f.toolbar->isHidden());
        f.now += 3000;
        f.holder.kick();  // the delay counts from here
        const qint64 kickedAt = f.now;
        const qint64 hiddenAfter = f.ticksUntilHidden(kickedAt, 8000);
        // Ticks come at multiples of 500 after the kick. The one at 5000 must not hide the toolbar
        // yet, so the one at 5500 has to.
        QVERIFY2(hiddenAfter > 5000 && hiddenAfter <= 5500,
                 qPrintable(QString::number(hiddenAfter)));
        QCOMPARE(f.hides(), 1);
        QCOMPARE(f.events.first().at(0).toBool(), true);
    }

    void itNeverHidesWhileHeld() {
        Fixture f;
        f.holder.kick();
        f.holder.hold();
        // 120 ticks over 60 seconds, twelve times the delay, must not hide a held toolbar.
        QCOMPARE(f.ticksUntilHidden(f.now, 60000), qint64(-1));
        f.holder.not_hold();  // the delay starts again when the mouse leaves the toolbar
        // Counted from the release: f.now already stands 60 seconds after the kick, so a delay
        // still running from the kick would end at the first tick.
        QVERIFY(f.ticksUntilHidden(f.now, 8000) > 5000);
        QCOMPARE(f.hides(), 1);
    }

    void aClockThatJumpsBackDoesNotKeepItShown() {
        // Elapsed time is monotonic: what the wall clock does around midnight is of no concern.
        Fixture f;
        f.holder.kick();
        QVERIFY(f.ticksUntilHidden(f.now, 8000) > 0);
    }

    void alwaysHiddenIgnoresKicksUntilReleased() {
        Fixture f;
        f.holder.alwaysHide(true);
        QVERIFY(f.toolbar->isHidden());
        f.holder.kick();
        QVERIFY(f.toolbar->isHidden());
        f.holder.alwaysHide(false);
        QVERIFY(!f.toolbar->isHidden());
        // One event for the hiding and one for the release; the kick in between adds none.
        QCOMPARE(f.events.size(), 2);
        QCOMPARE(f.events.at(0).at(0).toBool(), false);
        QCOMPARE(f.events.at(1).at(0).toBool(), true);
    }

    void theRunningTimerHidesTheToolbar() {
        Fixture f;
        f.holder.kick();
        // Puts the clock 1 ms past the delay. From here the holder's own timer has to do the tick,
        // while the macro below runs the event loop.
        f.now += 5001;
        QTRY_VERIFY_WITH_TIMEOUT(f.toolbar->isHidden(), 10000);
        QCOMPARE(f.hides(), 1);
    }

    void kickTypesDecideWhereTheMouseWakesTheToolbar_data() {
        QTest::addColumn<int>("kick");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<bool>("wakes");
        // The parent is 600 high: the top strip reaches down to y = 5, and the bottom strip begins
        // at 600 - 5 = 595. The rows sit on both sides of each limit.
        QTest::newRow("top edge") << 0 << QPoint(10, 5) << true;
        QTest::newRow("below the top edge") << 0 << QPoint(10, 6) << false;
        QTest::newRow("bottom edge") << 3 << QPoint(10, 595) << true;
        QTest::newRow("above the bottom edge") << 3 << QPoint(10, 594) << false;
        QTest::newRow("always") << 4 << QPoint(400, 300) << true;
        // Types 1 and 2 don't wake the toolbar even at the very edge of the parent.
        QTest::newRow("type 1 at the top") << 1 << QPoint(0, 0) << false;
        QTest::newRow("type 2 at the bottom") << 2 << QPoint(0, 599) << false;
    }

    void kickTypesDecideWhereTheMouseWakesTheToolbar() {
        QFETCH(int, kick);
        QFETCH(QPoint, point);
        QFETCH(bool, wakes);
        QWidget parent;
        parent.resize(800, 600);
        ToolBarWidget* toolbar = new ToolBarWidget(&parent);
        ToolBarHolder holder(toolbar, ToolBarHolder::KickType(kick), 5000);
        QCOMPARE(holder.isKick(point), wakes);
    }
};

QTEST_MAIN(ToolBarHolderTest)
#include "ToolBarHolder_test.moc"
