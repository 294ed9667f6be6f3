/*
 * Paints a BubbleButton straight into an image for texts of zero to three characters, then tells
 * from pixels which bubble picture was used and whether the text was drawn. Solid red and blue
 * files serve as the two bubble pictures, so the colour of one pixel names its source. Size,
 * images and text are set directly before paint() runs; no window is shown.
 */
#include "client/toolbar/BubbleButton.h"

#include <QPainter>
#include <QtTest>

#include "client/support/SolidImageFiles.h"

// The button is painted at (0, 0) into an 82 x 60 picture; the bubble sits from x = 54, y = 8.
class BubbleButtonTest : public QObject {
    Q_OBJECT

private slots:
    void theTextLengthChoosesTheBubble_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("small");
        QTest::addColumn<bool>("big");
        QTest::addColumn<bool>("textDrawn");
        QTest::newRow("one character") << "7" << true << false << true;
        QTest::newRow("two characters") << "12" << false << true << true;
        // Three characters get neither bubble, yet the text is still painted on the bare ground.
        QTest::newRow("three characters") << "123" << false << false << true;
        QTest::newRow("empty") << "" << false << false << false;
    }

    void theTextLengthChoosesTheBubble() {
        QFETCH(QString, text);
        QFETCH(bool, small);
        QFETCH(bool, big);
        QFETCH(bool, textDrawn);
        SolidImageFiles images;
        const QColor smallColour(255, 0, 0), bigColour(0, 0, 255), empty(0, 0, 0);
        BubbleButton button;
        button.setSize(QSize(82, 60));
        button.m_smallBubble = images.make("small", smallColour);
        button.m_bigBubble = images.make("big", bigColour);
        button.m_bubbleText = text;
        QImage picture(82, 60, QImage::Format_RGB32);
        picture.fill(empty);
        {
            // The inner block ends the painter before the pixels are read.
            QPainter painter(&picture);
            button.paint(painter);
        }
        // (55, 17): inside both bubbles, below the text's glyphs; (70, 17): only in the big one.
        QCOMPARE(picture.pixelColor(55, 17), small ? smallColour : (big ? bigColour : empty));
        QCOMPARE(picture.pixelColor(70, 17), big ? bigColour : empty);
        bool anyWhite = false;
        // Red and green must both exceed 200: pure red lacks green and pure blue lacks both, so a
        // bubble alone doesn't count as text.
        for (int x = 56; x < 74; ++x)
            for (int y = 8; y < 18; ++y)
                anyWhite |= qRed(picture.pixel(x, y)) > 200 && qGreen(picture.pixel(x, y)) > 200;
        QCOMPARE(anyWhite, textDrawn);
    }
};

QTEST_MAIN(BubbleButtonTest)
#include "BubbleButton_test.moc"
