#include <QComboBox>
#include <QPushButton>
#include <QScreen>
#include <QtTest>
#include <thread>

#include "client/fakesdk/FakeConfClient.h"
#include "client/mainwindow/MyselfVideoHolder.h"
#include "client/mainwindow/VideoWidget.h"
#include "client/roster/CMyUserInfoListItem.h"
#include "client/roster/Frm_UserInfo.h"
#include "client/settings/SetDialog.h"
#include "client/settings/VideoDialog.h"
#include "client/support/FakeCameraSource.h"
#include "client/support/LibraryText.h"
#include "client/support/MainFormFixture.h"
#include "client/support/Screenshot.h"
#include "client/toolbar/CMyButton.h"
#include "client/toolbar/MutiFunctionButton.h"
#include "client/toolbar/ToolBarWidget.h"
#include "client/video/MyselfVideoPanel.h"
#include "client/video/VideoPanel.h"

namespace {

constexpr unsigned long kSelf = 1;
constexpr unsigned long kOwnChannel = 10;
const QString kOpenVideo = QStringLiteral("打开视频");
const QString kCloseVideo = QStringLiteral("关闭视频");
// The functions of the video button; a click reports the one it shows.
const int kOffersClose = 0;
const int kOffersOpen = 1;
const QString kNoCamera = QStringLiteral("未检测到摄像头");

void Click(MainForm& form) {
    QTest::mouseClick(form.toolBar(), Qt::LeftButton, Qt::NoModifier,
                      form.videoButton()->rect().center());
}

// The own row of the participant list as it shows (the list keeps hidden data rows too).
CMyUserInfoListItem* OwnRow(MainForm& form) {
    for (CMyUserInfoListItem* row : form.participantList()->findChildren<CMyUserInfoListItem*>())
        if (row->ListItem() && row->UserId() == kSelf) return row;
    return nullptr;
}

bool ShowsCamera(CMyUserInfoListItem* row) {
    return row->CameraButton() && row->CameraButton()->isVisibleTo(row);
}

// Some pixels of the tile's middle band are drawn in the notice's light grey: the text is
// there, not only the dark background. A tile without a picture paints the same each time, so
// it is drawn anew here.
bool ShowsText(VideoPanel* tile) {
    const QImage band = tile->grab(QRect(0, tile->height() / 2 - 12, tile->width(), 24)).toImage();
    int light = 0;
    for (int y = 0; y < band.height(); ++y)
        for (int x = 0; x < band.width(); ++x) light += qGray(band.pixel(x, y)) > 120;
    return light > 20;
}

// The tile's name, top left, is drawn light on the dark background.
bool ShowsName(VideoPanel* tile) {
    const QImage band = tile->grab(QRect(0, 0, tile->width() / 2, 32)).toImage();
    int light = 0;
    for (int y = 0; y < band.height(); ++y)
        for (int x = 0; x < band.width(); ++x) light += qGray(band.pixel(x, y)) > 150;
    return light > 20;
}

// A participant of the conference as the window joins it: the own user and the roster row.
struct Joined {
    explicit Joined(const QMap<QString, QString>& settings) : fixture(settings) {
        client.SetSelfId(kSelf);
        FakeSdk::SetConfClient(&client);
        fixture.Join(QStringLiteral("本人"));
        fixture.form->resize(1280, 720);
        const QByteArray name = LibraryText(QStringLiteral("本人"));
        fixture.form->userInfo().OnRosterInfoUpdate(UPDATE_ROSTER_ADD, kSelf, name.constData(),
                                                    name.size(), 0);
        fixture.form->onToorBarButtonClicked(QStringLiteral("人员列表"));
    }
    ~Joined() { FakeSdk::SetConfClient(nullptr); }
    MainForm& form() { return *fixture.form; }

    FakeConfClient client;
    MainFormFixture fixture;
};

}  // namespace

// The own video as a participant meets it: the toolbar button first offers to open the video;
// without a camera the own tile and the settings' camera page say that there is none and the
// participant list shows no camera; with one, the list shows the camera open only while it is.
class VideoWithoutCameraXvfbTest : public QObject {
    Q_OBJECT

private slots:
    void withoutACameraTheOwnTileAndTheSettingsSaySo() {
        // A file camera whose file is missing lists no camera, whatever the machine has.
        Joined joined({{"confId", "12345678"}, {"cameraFile", "/nonexistent/none.y4m"}});
        MainForm& form = joined.form();
        QVERIFY(MyselfVideoHolder::_self->cameras.isEmpty());
        QCOMPARE(form.videoButton()->currentFunction(), kOffersOpen);
        QVERIFY(form.videoButton()->m_normalImage.endsWith("maintoolbar/normal/dksp.png"));
        QTRY_VERIFY(OwnRow(form));
        QVERIFY(!ShowsCamera(OwnRow(form)));

        Click(form);
        QCOMPARE(form.videoButton()->name(), kOpenVideo);
        QCOMPARE(FakeSdk::CallsNamed("OpenMyVideo").size(), size_t(1));
        QCOMPARE(form.videoButton()->currentFunction(), kOffersClose);
        VideoWidget* area = form.videoArea();
        QCOMPARE(area->tiles().size(), size_t(1));
        VideoPanel* own = area->tiles().begin()->second;
        QVERIFY(qobject_cast<MyselfVideoPanel*>(own));
        QCOMPARE(own->notice(), kNoCamera);
        QTRY_VERIFY(own->isVisible());
        QTRY_VERIFY(ShowsText(own));
        QCOMPARE(own->name(), QStringLiteral("本人"));
        QVERIFY(ShowsName(own));
        QVERIFY(SaveScreenshot(&form, "video_no_camera_own_tile"));
        QVERIFY(!ShowsCamera(OwnRow(form)));
        QVERIFY(SaveScreenshot(form.participantList(), "video_no_camera_participants"));

        // The settings' camera page: the chooser and the preview both say it.
        form.participantList()->close();
        form.onToorBarButtonClicked(QStringLiteral("设置"));
        SetDialog* settings = form.settingsDialog();
        QVERIFY(QTest::qWaitForWindowExposed(settings));
        QTest::mouseClick(settings->findChild<QPushButton*>("videoSet"), Qt::LeftButton);
        VideoDialog* page = settings->videoPage();
        QTRY_VERIFY(page->isVisible());
        auto* chooser = page->findChild<QComboBox*>("comCamera");
        QVERIFY(!chooser->isEnabled());
        QCOMPARE(chooser->count(), 1);
        QCOMPARE(chooser->currentText(), kNoCamera);
        auto* preview = page->findChild<MyselfVideoPanel*>();
        QCOMPARE(preview->notice(), kNoCamera);
        QTRY_VERIFY(ShowsText(preview));
        QVERIFY(SaveScreenshot(settings, "video_no_camera_settings"));
        settings->close();

        // Closing takes the tile away and the button offers to open again.
        Click(form);
        QCOMPARE(form.videoButton()->name(), kCloseVideo);
        QCOMPARE(form.videoButton()->currentFunction(), kOffersOpen);
        QTRY_VERIFY(area->tiles().empty());
    }

    void withACameraTheOwnRowShowsItOpenOnlyWhileItSends() {
        FakeCameraSource::Install();
        Joined joined({{"confId", "12345678"}});
        MainForm& form = joined.form();
        // The camera is listed and the library gives the own channel, but nothing opened yet.
        MyselfVideoHolder::_self->onNewCamera("/dev/video9", "Test camera");
        std::thread session([&] { form.videoSink().OnDeviceUpdate(kSelf, kOwnChannel, 0); });
        session.join();
        QTRY_COMPARE(form.userInfo().GetChannelId(kSelf), kOwnChannel);
        QTRY_VERIFY(OwnRow(form) && ShowsCamera(OwnRow(form)));
        QVERIFY(!OwnRow(form)->VideoOpen());
        QCOMPARE(form.videoButton()->currentFunction(), kOffersOpen);

        Click(form);
        QCOMPARE(form.videoButton()->name(), kOpenVideo);
        QTRY_VERIFY(MyselfVideoHolder::_self->opened);
        QVERIFY(FakeCameraSource::Last() && FakeCameraSource::Last()->started());
        QCOMPARE(form.videoButton()->currentFunction(), kOffersClose);
        QVERIFY(form.videoArea()->tiles().count(kOwnChannel));
        QCOMPARE(form.videoArea()->tiles().at(kOwnChannel)->notice(), QString());
        QTRY_VERIFY(OwnRow(form)->VideoOpen());
        QVERIFY(ShowsCamera(OwnRow(form)));
        QVERIFY(SaveScreenshot(form.participantList(), "video_camera_participants"));

        Click(form);
        QCOMPARE(form.videoButton()->name(), kCloseVideo);
        QTRY_VERIFY(!OwnRow(form)->VideoOpen());
    }
};

QTEST_MAIN(VideoWithoutCameraXvfbTest)
#include "VideoWithoutCamera_xvfb_test.moc"
