/*
 * Loads the login pictures by resource path and checks their pixel sizes, then checks that the
 * loading picture has its eight frames. A picture left out of the resources, moved or swapped for
 * one of another size fails here.
 */
#include <QImage>
#include <QMovie>
#include <QtTest>

// The login pictures are compiled into every program that links the client.
class SkinTest : public QObject {
    Q_OBJECT

private slots:
    void LoginPicturesLoadAtTheirResourcePaths_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        QTest::newRow("site help") << ":/src/skin/login/siteget.png" << QSize(201, 41);
        QTest::newRow("guide") << ":/src/skin/login/guide.png" << QSize(16, 16);
        QTest::newRow("logo") << ":/src/skin/set/logo.png" << QSize(101, 51);
        QTest::newRow("remind") << ":/src/skin/login/remind.gif" << QSize(51, 51);
        QTest::newRow("loading") << ":/src/skin/login/loading.gif" << QSize(40, 40);
    }
    void LoginPicturesLoadAtTheirResourcePaths() {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        const QImage image(path);
        // Checked before the size so that a failed load names its path instead of reporting an
        // empty size.
        QVERIFY2(!image.isNull(), qPrintable(path));
        QCOMPARE(image.size(), size);
    }

    void TheLoadingPictureIsAnimated() {
        QMovie movie(":/src/skin/login/loading.gif");
        QVERIFY(movie.isValid());
        // A single still image would be valid too; the frame count is what proves the animation.
        QCOMPARE(movie.frameCount(), 8);
    }
};

QTEST_GUILESS_MAIN(SkinTest)
#include "Skin_test.moc"
