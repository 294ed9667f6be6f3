/*
 * Checks a button that steps through several functions, each with its own name and three image
 * paths. In most tests it sits in a ToolBarWidget, which receives the mouse events and reports a
 * click as buttonClicked with a name. Which function is shown is read from the name and the image
 * fields; paths such as "n0" need not exist, since only the strings are compared.
 */
#include "client/toolbar/MutiFunctionButton.h"

#include <QSignalSpy>
#include <QtTest>

#include "client/toolbar/ToolBarWidget.h"

namespace {

// The four lists run in parallel: entry i of each belongs to function i, and each holds as many
// entries as the count of 2 given to the constructor.
const QStringList kNames{"关闭音频", "打开音频"};
const QStringList kNormal{"n0", "n1"};
const QStringList kOn{"o0", "o1"};
const QStringList kDown{"d0", "d1"};

// The events go to the toolbar, not to the button. (5, 5) hits the button because the left group
// starts at x = 0 and the button is 82 wide.
void click(ToolBarWidget& toolbar) {
    QTest::mousePress(&toolbar, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseRelease(&toolbar, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
}

}  // namespace

class MutiFunctionButtonTest : public QObject {
    Q_OBJECT

private slots:
    void aClickReportsTheShownFunctionAndShowsTheNext() {
        ToolBarWidget toolbar(nullptr);
        toolbar.setSize(QSize(200, 40));
        auto* button = new MutiFunctionButton(2, kNames, kNormal, kOn, kDown, QString());
        toolbar.addButton(button, ToolBarWidget::AlignLeft, 82);
        QCOMPARE(button->name(), QString("关闭音频"));
        QCOMPARE(button->m_normalImage, QString("n0"));
        QSignalSpy clicks(&toolbar, &ToolBarWidget::buttonClicked);
        click(toolbar);
        // The signal names the function that was shown when the click began, although the images
        // have already moved on to function 1.
        QCOMPARE(clicks.takeFirst().at(0).toString(), QString("关闭音频"));
        QCOMPARE(button->m_normalImage, QString("n1"));
        QCOMPARE(button->m_onImage, QString("o1"));
        QCOMPARE(button->m_downImage, QString("d1"));
        click(toolbar);
        QCOMPARE(clicks.takeFirst().at(0).toString(), QString("打开音频"));
        // Two functions: the step after index 1 wraps back to 0.
        QCOMPARE(button->m_normalImage, QString("n0"));
    }

    void aCaptionLeavesTheNameEmptyOnlyUntilTheFirstPress() {
        ToolBarWidget toolbar(nullptr);
        toolbar.setSize(QSize(200, 40));
        // With a caption as the last argument the button starts without a name. The first press
        // fills in the name of function 0, so the click already reports it.
        auto* button = new MutiFunctionButton(2, kNames, kNormal, kOn, kDown, "音频");
        toolbar.addButton(button, ToolBarWidget::AlignLeft, 82);
        QCOMPARE(button->name(), QString());
        QSignalSpy clicks(&toolbar, &ToolBarWidget::buttonClicked);
        click(toolbar);
        QCOMPARE(clicks.takeFirst().at(0).toString(), QString("关闭音频"));
    }

    void listsNotHoldingCountEntriesGiveAButtonWithoutFunctions_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("normal");
        QTest::addColumn<QStringList>("on");
        QTest::addColumn<QStringList>("down");
        // Each row breaks exactly one of the four lists against the count of 2. A list that is too
        // long is refused just like one that is too short.
        QTest::newRow("names short") << QStringList{"a"} << kNormal << kOn << kDown;
        QTest::newRow("normal images short") << kNames << QStringList{"n0"} << kOn << kDown;
        QTest::newRow("on images short") << kNames << kNormal << QStringList{} << kDown;
        QTest::newRow("down images long") << kNames << kNormal << kOn << QStringList{"a", "b", "c"};
    }

    void listsNotHoldingCountEntriesGiveAButtonWithoutFunctions() {
        QFETCH(QStringList, names);
        QFETCH(QStringList, normal);
        QFETCH(QStringList, on);
        QFETCH(QStringList, down);
        ToolBarWidget toolbar(nullptr);
        toolbar.setSize(QSize(200, 40));
        auto* button = new MutiFunctionButton(2, names, normal, on, down, QString());
        toolbar.addButton(button, ToolBarWidget::AlignLeft, 82);
        QCOMPARE(button->name(), QString());
        QCOMPARE(button->m_normalImage, QString());
        QSignalSpy paints(button, &MyButton::repaint);
        QTest::mousePress(&toolbar, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        // Without functions a press has no effect: no repaint and no down look.
        QCOMPARE(paints.count(), 0);
        QCOMPARE(button->look(), int(MyButton::LookNormal));
        // Index 1 would be valid for a count of 2, but the refused lists left no function to
        // change to.
        button->changed2Function(1);
        QCOMPARE(button->m_normalImage, QString());
    }

    void changed2FunctionShowsAValidFunctionWithoutRenaming_data() {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("normal");
        QTest::newRow("1") << 1 << 1 << "n1";
        QTest::newRow("0") << 0 << 0 << "n0";
        // Valid indexes are 0 and 1. For 2 and -1 the call is ignored, and function 0 stays as set
        // by the constructor.
        QTest::newRow("count") << 2 << 0 << "n0";
        QTest::newRow("negative") << -1 << 0 << "n0";
    }

    void changed2FunctionShowsAValidFunctionWithoutRenaming() {
        QFETCH(int, n);
        QFETCH(int, current);
        QFETCH(QString, normal);
        MutiFunctionButton button(2, kNames, kNormal, kOn, kDown, QString());
        button.changed2Function(n);
        QCOMPARE(button.currentFunction(), current);
        QCOMPARE(button.m_normalImage, normal);
        // Changing the function this way swaps the images only; the name stays that of function 0,
        // even with function 1 shown.
        QCOMPARE(button.name(), QString("关闭音频"));
    }
};

QTEST_MAIN(MutiFunctionButtonTest)
#include "MutiFunctionButton_test.moc"
