/*
 * Gives a MyselfVideoHolder cameras, frames and settings and checks what it hands on to the fake
 * library. init() connects the fakes and makes a new holder for each test; cleanup() takes them
 * away in reverse order. Frames come from the fake camera after open(), or straight through
 * sendData(). Sending goes on apart from the caller, so checks on frames poll, while checks on
 * cameras and channels read the result at once.
 */
#include "client/mainwindow/MyselfVideoHolder.h"

#include <QSignalSpy>
#include <QtTest>
#include <string>
#include <vector>

#include "client/fakesdk/FakeConfClient.h"
#include "client/fakesdk/FakeMedia.h"
#include "client/fakesdk/FakeSdk.h"
#include "client/roster/CUserInfo.h"
#include "client/support/FakeCameraSource.h"
#include "client/support/LibraryText.h"

using Calls = std::vector<std::string>;

// The local camera's owner: what reaches the library, the preview and the camera list.
class MyselfVideoHolderTest : public QObject {
    Q_OBJECT

    FakeVideo video;
    FakeConfClient client;
    // Made and destroyed around each test, while the fakes above live as long as the test object
    // and so outlast it.
    std::unique_ptr<MyselfVideoHolder> holder;

private slots:
    void init() {
        FakeCameraSource::Install();
        FakeSdk::Reset();
        // The same id under which the roster test below adds the person.
        client.SetSelfId(1);
        FakeSdk::SetConfClient(&client);
        FakeSdk::SetVideo(&video);
        // Made last, so the client and the video are in place from its constructor on.
        holder = std::make_unique<MyselfVideoHolder>();
    }
    void cleanup() {
        // A failed check leaves its test early, perhaps with sends still held; they are let go
        // before the holder and its sender are taken down.
        video.HoldSends(false);
        holder.reset();
        FakeSdk::SetVideo(nullptr);
        FakeSdk::SetConfClient(nullptr);
    }

    void eachPictureGoesToTheLibraryAndThePreview() {
        holder->onNewCamera(QStringLiteral("/dev/video0"), QStringLiteral("Fake camera"));
        // Atomic, because the preview need not be called on the test's thread.
        std::atomic<int> previews{0};
        holder->addLocalDelegate(this, [&](const unsigned char*, unsigned int length) {
            if (length == 320 * 240 * 3) ++previews;
        });
        QSignalSpy sizes(holder.get(), &MyselfVideoHolder::resolutionChanged);
        QVERIFY(holder->open(QString(), 640, 480));
        QVERIFY(holder->opened);
        FakeCameraSource::Last()->deliver(FakeCameraSource::Halves(320, 240, Qt::red, Qt::blue));
        // The library gets 1.5 bytes a pixel, 320 * 240 * 3 / 2 = 115200, and the preview three,
        // 230400. Both follow the delivered picture, not the 640 x 480 asked for.
        QTRY_COMPARE(FakeSdk::CallsNamed("SendMyVideoData"),
                     Calls{"SendMyVideoData(115200,320,240)"});
        QTRY_COMPARE(previews.load(), 1);
        QTRY_COMPARE(sizes.count(), 1);
        QCOMPARE(sizes.at(0), (QVariantList{320, 240}));
        // The delegate holds a reference to a local variable, and the holder lives on until
        // cleanup().
        holder->removeLocalDelegate(this);
        holder->close();
        QVERIFY(!holder->opened);
        QVERIFY(!FakeCameraSource::Last());
    }

    // With the sender stuck in the library, a sixth waiting frame flushes the five before it.
    void aStalledSenderKeepsOnlyTheNewestFrame() {
        video.HoldSends(true);
        std::vector<unsigned char> frame(64 * 48 * 3 / 2, 0x80);
        holder->sendData(frame.data(), uint(frame.size()), 64, 48);
        // The first frame must have left the queue for the library before the others come, or the
        // count below would be off.
        QTRY_COMPARE(FakeSdk::CallsNamed("SendMyVideoData").size(), size_t(1));
        for (int i = 0; i < 6; ++i) holder->sendData(frame.data(), uint(frame.size()), 64, 48);
        QCOMPARE(holder->queuedFrames(), size_t(1));
        video.HoldSends(false);
        // Of seven frames two are sent: the one that was stuck and the newest.
        QTRY_COMPARE(FakeSdk::CallsNamed("SendMyVideoData").size(), size_t(2));
    }

    void theLocalChannelFollowsTheCameraListWhileEnrolled() {
        CUserInfo roster;
        const QByteArray name = LibraryText(QStringLiteral("本人"));
        roster.OnRosterInfoUpdate(UPDATE_ROSTER_ADD, 1, name.constData(), name.size(), 0);
        roster.AddNewVideo(1, 33);
        // Points to a local object, so it is set back to null at the end, before the roster goes
        // out of scope.
        holder->userInfo = &roster;
        holder->onNewCamera(QStringLiteral("/dev/video0"), QStringLiteral("A"));
        QVERIFY(FakeSdk::CallsNamed("CreateLocalChannel").empty());
        holder->onEnrollCompleted();
        QCOMPARE(FakeSdk::CallsNamed("CreateLocalChannel"), Calls{"CreateLocalChannel(1)"});
        holder->onNewCamera(QStringLiteral("/dev/video1"), QStringLiteral("B"));
        // One channel serves the whole list; a second camera adds none.
        QCOMPARE(FakeSdk::CallsNamed("CreateLocalChannel").size(), size_t(1));
        QCOMPARE(holder->cameras, (QStringList{"A", "B"}));

        // Removing the camera in use closes it even while another remains.
        holder->current = QStringLiteral("B");
        QVERIFY(holder->open(QString()));
        holder->onRemoveCamera(QStringLiteral("/dev/video1"), QStringLiteral("B"));
        QVERIFY(!holder->opened);
        QVERIFY(holder->current.isEmpty());
        // Camera A is still listed, so the channel stays; it goes with the last camera, under the
        // number 33 from the roster.
        QVERIFY(FakeSdk::CallsNamed("RemoveLocalChannel").empty());
        holder->onRemoveCamera(QStringLiteral("/dev/video0"), QStringLiteral("A"));
        QCOMPARE(FakeSdk::CallsNamed("RemoveLocalChannel"), Calls{"RemoveLocalChannel(33)"});
        holder->userInfo = nullptr;
    }

    void openingFollowsTheListAndTheStartWithoutVideoSetting() {
        QVERIFY(!holder->open(QString()));
        holder->onNewCamera(QStringLiteral("/dev/video0"), QStringLiteral("A"));
        holder->onDisableDevice(2);
        // With the setting on, open() reports success though the camera stays closed; with an
        // empty list it failed.
        QVERIFY(holder->open(QString()));
        QVERIFY(!holder->opened);
        // Closing a closed camera does nothing, so the setting holds until it is cleared.
        holder->close();
        QVERIFY(holder->disabled);
        holder->onDisableDevice(0);
        QVERIFY(holder->open(QString()));
        QVERIFY(holder->opened);
        holder->close();
        QVERIFY(!holder->disabled);
    }
};

QTEST_MAIN(MyselfVideoHolderTest)
#include "MyselfVideoHolder_test.moc"
