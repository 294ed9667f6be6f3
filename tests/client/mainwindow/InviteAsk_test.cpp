/*
 * Builds the invitation dialog from a settings map and a scripted site name, then compares its
 * text, join link, colours and buttons with what a user should see. The fixture fills both sources
 * before a test creates the dialog, since the text is composed from the values of that moment.
 * Tests that vary one value copy the standard conference and change a single key.
 */
#include "client/mainwindow/InviteAsk.h"

#include <QClipboard>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>
#include <QtTest>

#include "client/fakesdk/FakeSdk.h"
#include "client/support/Screenshot.h"
#include "client/support/TempSettingsFolder.h"

using Settings = QMap<QString, QString>;
Q_DECLARE_METATYPE(Settings)

namespace {

// Each value here turns up in the expected lines of the first test, so a change to one of them has
// to be repeated there.
const Settings kConference{{"username", "张三"},
                           {"confName", "周会"},
                           {"startTime", "2026-12-31 09:00"},
                           {"endTime", "2026-12-31 10:00"},
                           {"site", "meet.example.com"},
                           {"confId", "12345678"},
                           {"confPwd", "8888"}};

// The settings of the moment, and the library with the site it knows.
struct Fixture {
    TempSettingsFolder folder;
    explicit Fixture(const Settings& settings, const std::string& siteName = "演示站点") {
        folder.Open()->configMap = settings;
        // The site name is scripted after the reset and before initSDK, so the library already
        // knows it when it starts. The destructor body runs before the members go, so the library
        // is released while the settings folder still exists.
        FakeSdk::Reset();
        FakeSdk::Script().siteName = siteName;
        initSDK();
    }
    ~Fixture() { releaseSDK(); }
};

// value(n) yields an empty string when the text has fewer lines, so a short invitation fails a
// comparison instead of reading out of range.
QString line(const InviteAsk& dialog, int n) { return dialog.text().split('\n').value(n); }

// find() selects the match and charFormat() describes the character before the cursor, which is
// the last one of the match. Text that is not found gives a null cursor and therefore the default
// black.
QColor colourAt(QTextEdit* edit, const QString& text) {
    QTextCursor cursor = edit->document()->find(text);
    return cursor.charFormat().foreground().color();
}

}  // namespace

class InviteAskTest : public QObject {
    Q_OBJECT

private slots:
    void theInvitationHoldsTheConferenceLineByLine() {
        Fixture f(kConference);
        InviteAsk dialog(nullptr);
        // The site name is not ASCII, so the link carries it as percent-encoded UTF-8 while the
        // visible lines keep their characters.
        const QString link =
            "http://meet.example.com/meeting/app/attendeeJoin/index.action?confKey=12345678&site=" +
            QString::fromLatin1(QUrl::toPercentEncoding("演示站点"));
        const QStringList expected{
            "张三邀请您参加\"周会\"",
            "会议时间: 2026-12-31 09:00-2026-12-31 10:00",
            "会议链接: " + link,
            "站点名: http://meet.example.com",
            "会议号: 12345678\t会议密码: 8888",
            "移动端请使用app加入",
            "添加附言:",
            "",
        };
        QCOMPARE(dialog.text().split('\n'), expected);
        QCOMPARE(dialog.windowTitle(), QString("邀请联系人"));
        QCOMPARE(dialog.size(), QSize(529, 292));
        // Equal minimum and maximum sizes mean that the user cannot resize the dialog.
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        QTextEdit* edit = dialog.findChild<QTextEdit*>("askInvi");
        QCOMPARE(colourAt(edit, "添加附言"), QColor(80, 161, 255));
        QVERIFY(colourAt(edit, "会议号") != QColor(80, 161, 255));
        // textColor() is the colour the next typed character gets: the prompt is blue, but the
        // user's own note starts in dark grey.
        QCOMPARE(edit->textColor(), QColor(43, 43, 43));
        dialog.show();
        QVERIFY(SaveScreenshot(&dialog, "invitation"));
    }

    void theSiteGetsASchemeOnlyWhenItHasNone_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("none") << "meet.example.com"
                              << "http://meet.example.com";
        QTest::newRow("upper case") << "HTTP://meet.example.com"
                                    << "HTTP://meet.example.com";
        QTest::newRow("https") << "https://meet.example.com"
                               << "https://meet.example.com";
        QTest::newRow("mixed case") << "Http://meet.example.com"
                                    << "Http://meet.example.com";
    }

    void theSiteGetsASchemeOnlyWhenItHasNone() {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        Settings settings = kConference;
        settings["site"] = stored;
        Fixture f(settings);
        InviteAsk dialog(nullptr);
        QCOMPARE(line(dialog, 3), "站点名: " + shown);
        QVERIFY(dialog.joinLink().startsWith(shown +
                                             "/meeting/app/attendeeJoin/index.action?confKey="));
    }

    void theLinkEncodesTheNumberAndTheSiteName_data() {
        QTest::addColumn<QString>("confId");
        QTest::addColumn<QString>("siteName");
        QTest::addColumn<QString>("query");
        QTest::newRow("plain") << "12345678"
                               << "demo"
                               << "confKey=12345678&site=demo";
        // The & and = inside the number become %26 and %3D, so "1&site=evil" stays one value of
        // confKey and adds no second site parameter.
        QTest::newRow("parameters smuggled in the number") << "1&site=evil"
                                                           << "demo"
                                                           << "confKey=1%26site%3Devil&site=demo";
        QTest::newRow("spaces and a hash in the site name") << "1"
                                                            << "a b#c"
                                                            << "confKey=1&site=a%20b%23c";
        QTest::newRow("no site known") << "1"
                                       << ""
                                       << "confKey=1&site=";
    }

    void theLinkEncodesTheNumberAndTheSiteName() {
        QFETCH(QString, confId);
        QFETCH(QString, siteName);
        QFETCH(QString, query);
        Settings settings = kConference;
        settings["confId"] = confId;
        Fixture f(settings, siteName.toStdString());
        InviteAsk dialog(nullptr);
        QCOMPARE(dialog.joinLink(),
                 "http://meet.example.com/meeting/app/attendeeJoin/index.action?" + query);
        const QUrlQuery parsed(QUrl(dialog.joinLink()));
        QCOMPARE(parsed.allQueryItemValues("site").size(), 1);
        // Decoding has to return the number exactly as stored, which shows that the encoding loses
        // nothing.
        QCOMPARE(parsed.queryItemValue("confKey", QUrl::FullyDecoded), confId);
    }

    void missingSettingsLeaveEmptyPartsAndAddNoKeys() {
        Fixture f(Settings{});
        releaseSDK();  // no manager: no site name either
        InviteAsk dialog(nullptr);
        QCOMPARE(line(dialog, 0), QString("邀请您参加\"\""));
        QCOMPARE(line(dialog, 4), QString("会议号: \t会议密码: "));
        QVERIFY(dialog.joinLink().endsWith("confKey=&site="));
        // The non-const operator[] of QMap inserts a missing key, so building the dialog must read
        // its settings in a way that leaves the map empty.
        QCOMPARE(g_pAppConfig->configMap.keys(), QStringList());
        // Brings the manager back so that the fixture's destructor has one to release.
        initSDK();
    }

    void aSiteNameFillingTheWholeBufferIsReadNoFurther() {
        // 300 characters are offered and 256 arrive in the link. A name this long leaves no
        // terminator in the buffer, so the reader has to stop at the buffer's size and not look
        // for one.
        Fixture f(kConference, std::string(300, 'a'));
        InviteAsk dialog(nullptr);
        QVERIFY(dialog.joinLink().endsWith("&site=" + QString(256, 'a')));
    }

    void copyingTakesTheUsersNoteToo() {
        Fixture f(kConference);
        InviteAsk dialog(nullptr);
        QTextEdit* edit = dialog.findChild<QTextEdit*>("askInvi");
        QTest::keyClicks(edit, "note");  // where the text cursor was left, after the prompt
        QTest::mouseClick(dialog.findChild<QPushButton*>("pushButton_2"), Qt::LeftButton);
        const QString copied = QApplication::clipboard()->text();
        QVERIFY(copied.startsWith("张三邀请您参加"));
        QVERIFY(copied.endsWith("添加附言:\nnote"));
        QCOMPARE(colourAt(edit, "note"), QColor(43, 43, 43));
        QVERIFY(edit->textCursor().hasSelection());
    }

    void cancelClosesTheDialog() {
        Fixture f(kConference);
        InviteAsk dialog(nullptr);
        // A dialog that was never shown also counts as hidden, so it must be shown first for the
        // last check to mean anything.
        dialog.show();
        QTest::mouseClick(dialog.findChild<QPushButton*>("pushButton"), Qt::LeftButton);
        QVERIFY(dialog.isHidden());
    }
};

QTEST_MAIN(InviteAskTest)
#include "InviteAsk_test.moc"
