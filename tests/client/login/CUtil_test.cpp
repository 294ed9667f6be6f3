/*
 * Checks the static helpers of CUtil: decoding two-byte text, translating font weights, heights
 * and face names, and looking up the system user's name. A function ending in _data fills a table,
 * and Qt Test runs the function of the same name without that ending once per row, so a new case
 * is usually just a new row. The tests share no state and need no window or fixture.
 */
#include "client/login/CUtil.h"

#include <pwd.h>
#include <unistd.h>

#include <QtTest>

class CUtilTest : public QObject {
    Q_OBJECT

private slots:
    void UnicodeBytesBecomeTextUpToTheFirstZeroUnit_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("text");
        // The length 8 is given because a QByteArray built from the bare literal would stop at its
        // first zero byte. The units are a, b, zero, c, so the c must not show up in the result.
        const QByteArray ab("a\0b\0\0\0c\0", 8);
        QTest::newRow("cut at the zero unit") << ab << 8 << QStringLiteral("ab");
        // One byte is less than a whole two-byte unit, so nothing is decoded.
        QTest::newRow("length 1 is empty") << ab << 1 << QString();
        QTest::newRow("length 0 is empty") << ab << 0 << QString();
        QTest::newRow("negative length is empty") << ab << -4 << QString();
        // Five bytes hold two whole units, x and y; the fifth is just the low half of z.
        QTest::newRow("odd length drops the last byte")
            << QByteArray("x\0y\0z\0", 6) << 5 << QStringLiteral("xy");
        // The bytes 2d 4e form the unit 0x4E2D and 87 65 form 0x6587, the two characters expected.
        QTest::newRow("low byte first")
            << QByteArray("\x2d\x4e\x87\x65", 4) << 4 << QStringLiteral("中文");
        QTest::newRow("surrogate pair kept")
            << QByteArray("\x3d\xd8\x00\xde", 4) << 4 << QString::fromUtf8("\xF0\x9F\x98\x80");
    }
    void UnicodeBytesBecomeTextUpToTheFirstZeroUnit() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, length);
        QFETCH(QString, text);
        QCOMPARE(CUtil::UnicodeToString(reinterpret_cast<const unsigned char*>(bytes.constData()),
                                        length),
                 text);
    }

    void WeightsAndHeightsMapByTableAndOthersPassUnchanged_data() {
        QTest::addColumn<bool>("isWeight");
        QTest::addColumn<int>("input");
        QTest::addColumn<int>("output");
        // 450 is not in the table: it must come back as it is, neither rounded to 400 or 500 nor
        // interpolated.
        const int weights[][2] = {{100, 0},  {200, 12}, {300, 25}, {400, 50}, {500, 57},
                                  {600, 63}, {700, 75}, {800, 81}, {900, 87}, {450, 450}};
        for (const auto& w : weights) {
            QTest::addRow("weight %d", w[0]) << true << w[0] << w[1];
        }
        // -40 lies between the entries -35 and -49 and still passes unchanged, as does the
        // positive 12, so the lookup is by exact value.
        const int heights[][2] = {{-35, 15},  {-49, 16},  {-56, 17},  {-63, 18},  {-70, 19},
                                  {-77, 20},  {-84, 21},  {-98, 22},  {-105, 23}, {-112, 24},
                                  {-127, 25}, {-141, 26}, {-155, 27}, {-169, 28}, {-183, 29},
                                  {-197, 30}, {-254, 31}, {-296, 32}, {-338, 33}, {-508, 34},
                                  {-40, -40}, {12, 12}};
        for (const auto& h : heights) {
            QTest::addRow("height %d", h[0]) << false << h[0] << h[1];
        }
    }
    void WeightsAndHeightsMapByTableAndOthersPassUnchanged() {
        QFETCH(bool, isWeight);
        QFETCH(int, input);
        QFETCH(int, output);
        QCOMPARE(isWeight ? CUtil::SdkWeightToQtWeight(input) : CUtil::SdkHeightToQtHeight(input),
                 output);
    }

    void FaceNamesMapExactlyAndOthersPassUnchanged_data() {
        QTest::addColumn<QString>("face");
        QTest::addColumn<QString>("family");
        QTest::newRow("song") << QStringLiteral("宋体") << QStringLiteral("SimSun");
        QTest::newRow("hei") << QStringLiteral("黑体") << QStringLiteral("HeiTi SC");
        QTest::newRow("yahei") << QStringLiteral("微软雅黑") << QStringLiteral("Microsoft YaHei");
        QTest::newRow("yuan") << QStringLiteral("幼圆") << QStringLiteral("Yuanti SC");
        QTest::newRow("xinsong") << QStringLiteral("新宋体") << QStringLiteral("SimSun_ExtB");
        // The trailing blank makes this a different name, which shows that the input is not
        // trimmed before the lookup.
        QTest::newRow("trailing blank") << QStringLiteral("宋体 ") << QStringLiteral("宋体 ");
        QTest::newRow("latin") << QStringLiteral("Arial") << QStringLiteral("Arial");
        QTest::newRow("empty") << QString() << QString();
    }
    void FaceNamesMapExactlyAndOthersPassUnchanged() {
        QFETCH(QString, face);
        QFETCH(QString, family);
        QCOMPARE(CUtil::SdkFontFaceNameToQtFontFaceName(face), family);
    }

    void SystemUserNameIsThePasswordEntryOfTheRealUser() {
        // Reads the expected name from the password database by user id, so the test holds under
        // whichever account runs it.
        const passwd* entry = getpwuid(getuid());
        QVERIFY(entry);
        QCOMPARE(CUtil::GetSystemUserName(), QString::fromUtf8(entry->pw_name));
        QVERIFY(!CUtil::DebugEnable());
    }
};

QTEST_GUILESS_MAIN(CUtilTest)
#include "CUtil_test.moc"
