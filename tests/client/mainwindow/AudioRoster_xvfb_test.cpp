// The conference window's audio as a user meets it, over the fake library under a virtual X
// server: the toolbar's microphone button, closed at the join, opens and closes the own
// microphone through IAudio and then shows what the library reports of it, the own row of the
// participant list follows it, and the others' microphone reports, which the library gives on
// its own thread, show in their rows who speaks.
#include <QScreen>
#include <QtTest>

#include "client/fakesdk/FakeConfClient.h"
#include "client/roster/CMyUserInfoListItem.h"
#include "client/roster/Frm_UserInfo.h"
#include "client/support/LibraryText.h"
#include "client/support/MainFormFixture.h"
#include "client/support/Screenshot.h"
#include "client/toolbar/CMyButton.h"
#include "client/toolbar/MutiFunctionButton.h"
#include "client/toolbar/ToolBarWidget.h"

namespace {

const unsigned long kSelf = 0x100, kSpeaker = 0x200, kSilent = 0x300, kNoDevice = 0x400;

QStringList callsNamed(const char* prefix) {
    QStringList calls;
    for (const std::string& call : FakeSdk::CallsNamed(prefix))
        calls << QString::fromStdString(call);
    return calls;
}

CMyUserInfoListItem* rowOf(Frm_UserInfo* list, unsigned long user) {
    for (CMyUserInfoListItem* row : list->findChildren<CMyUserInfoListItem*>())
        if (row->UserId() == user) return row;
    return nullptr;
}

// The speaker button's state in a row: 0 and 1 no microphone open, 2 and 3 an open one.
int speakerState(Frm_UserInfo* list, unsigned long user) {
    CMyUserInfoListItem* row = rowOf(list, user);
    return row && row->SpeakerButton() && !row->SpeakerButton()->isHidden()
               ? row->SpeakerButton()->GetState()
               : -1;
}

// The microphone button's face: the pictures of the function that closes an open microphone,
// or of the one that opens a closed one.
bool showsMicrophone(MutiFunctionButton* button, bool open) {
    return button->m_normalImage.endsWith(open ? "normal/gbyp.png" : "normal/dkyp.png") &&
           button->m_onImage.endsWith(open ? "on/gbyp.png" : "on/dkyp.png");
}

}  // namespace

class AudioRosterXvfbTest : public QObject {
    Q_OBJECT

private slots:
    void MicrophoneButtonAndTheOthersReportsShowWhoSpeaks() {
        FakeConfClient client;
        client.SetSelfId(kSelf);
        FakeSdk::SetConfClient(&client);
        {
            MainFormFixture fixture;
            fixture.Join(QStringLiteral("张三"));
            MainForm& form = *fixture.form;
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            // The roster arrives from the library's thread, as the conference gives it.
            FakeSdk::Post([&form] {
                const struct {
                    unsigned long id;
                    const char* name;
                } users[] = {{kSelf, "张三"},
                             {kSpeaker, "李四 speaks"},
                             {kSilent, "王五 listens"},
                             {kNoDevice, "赵六 no microphone"}};
                for (const auto& user : users) {
                    const QByteArray name = LibraryText(QString::fromUtf8(user.name));
                    form.userInfo().OnRosterInfoUpdate(UpdateRosterInfoType(0), user.id,
                                                       name.constData(), name.size(), 0);
                }
            });
            QTRY_COMPARE(form.userCount(), 4);
            form.onToorBarButtonClicked(QStringLiteral("人员列表"));
            Frm_UserInfo* list = form.participantList();
            QVERIFY(list && list->isVisible());
            // The list below the window and whole on the screen: its rows' buttons sit at its
            // right.
            const QRect screen = QGuiApplication::primaryScreen()->geometry();
            form.move(0, 0);
            form.resize(1000, 600);
            list->move(screen.width() - list->frameGeometry().width(),
                       std::min(620, screen.height() - list->frameGeometry().height()));
            QVERIFY(QTest::qWaitForWindowExposed(list));

            // The others' microphones, reported on the library's thread.
            FakeSdk::Post([&form] {
                IAudioSink& sink = form.audioSink();
                sink.OnUpdateDeviceStatus(kSpeaker, true, true);
                sink.OnUpdateDeviceStatus(kSilent, true, false);
                sink.OnUpdateDeviceStatus(kNoDevice, false, false);
            });
            QTRY_VERIFY(speakerState(list, kSpeaker) >= 2);
            QTRY_VERIFY(speakerState(list, kSilent) == 0 || speakerState(list, kSilent) == 1);
            QTRY_COMPARE(speakerState(list, kNoDevice), -1);

            // The own microphone, closed at the join whatever the others' do: the button opens
            // it, then closes it again.
            ToolBarWidget* toolbar = form.toolBar();
            MutiFunctionButton* button = form.audioButton();
            QVERIFY(showsMicrophone(button, false));
            QVERIFY(SaveScreenPicture("audio_button_closed_at_join", {&form}));
            FakeSdk::ClearCalls();
            QTest::mouseClick(toolbar, Qt::LeftButton, Qt::NoModifier, button->rect().center());
            QCOMPARE(callsNamed("OpenAudio"), QStringList({"OpenAudio(1)"}));
            QVERIFY(showsMicrophone(button, true));
            QTRY_VERIFY(speakerState(list, kSelf) >= 2);
            QTest::mouseClick(toolbar, Qt::LeftButton, Qt::NoModifier, button->rect().center());
            QCOMPARE(callsNamed("OpenAudio"), QStringList({"OpenAudio(1)", "OpenAudio(0)"}));
            QVERIFY(showsMicrophone(button, false));
            QTRY_VERIFY(speakerState(list, kSelf) == 1);

            // The library's reports of the own microphone, from its thread, set the button: the
            // server passed the floor (another way than this button), then took it back.
            FakeSdk::Post([&form] { form.audioSink().OnUpdateDeviceStatus(kSelf, true, true); });
            QTRY_VERIFY(showsMicrophone(button, true));
            QTRY_VERIFY(speakerState(list, kSelf) >= 2);
            QCoreApplication::processEvents();
            QVERIFY(SaveScreenPicture("audio_button_open_as_reported", {&form, list}));
            QTest::mouseClick(toolbar, Qt::LeftButton, Qt::NoModifier, button->rect().center());
            QCOMPARE(callsNamed("OpenAudio").back(), QString("OpenAudio(0)"));
            FakeSdk::Post([&form] { form.audioSink().OnUpdateDeviceStatus(kSelf, true, true); });
            QTRY_VERIFY(showsMicrophone(button, true));
            FakeSdk::Post([&form] { form.audioSink().OnUpdateDeviceStatus(kSelf, true, false); });
            QTRY_VERIFY(showsMicrophone(button, false));
            QTRY_VERIFY(speakerState(list, kSelf) == 1);

            // The speaker stops: its row shows it at once.
            FakeSdk::Post(
                [&form] { form.audioSink().OnUpdateDeviceStatus(kSpeaker, true, false); });
            QTRY_VERIFY(speakerState(list, kSpeaker) == 0 || speakerState(list, kSpeaker) == 1);
            FakeSdk::Post([&form] { form.audioSink().OnUpdateDeviceStatus(kSpeaker, true, true); });
            QTRY_VERIFY(speakerState(list, kSpeaker) >= 2);
            // Only the own reports move the button.
            QVERIFY(showsMicrophone(button, false));

            QCoreApplication::processEvents();  // the last changes painted before the picture
            QVERIFY(SaveScreenPicture("audio_roster_fake_library", {&form, list}));
            form.hide();
        }
        FakeSdk::SetConfClient(nullptr);
    }
};

QTEST_MAIN(AudioRosterXvfbTest)
#include "AudioRoster_xvfb_test.moc"
