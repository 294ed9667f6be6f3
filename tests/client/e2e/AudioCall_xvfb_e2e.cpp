// The client's audio through the real library and the test conference server on 127.0.0.1:
// this client, joined through its login dialog, its voice engine on the file device (a 440 Hz
// tone in bursts as its microphone, a WAVE file as its speaker), and a participant in a process
// of its own (audio_peer) that speaks a 660 Hz tone. The participant list shows the other
// speaking; the toolbar's microphone button closes and opens the client's microphone, which the
// other hears reported; the client plays the other's tone.
#include <openssl/crypto.h>
#include <sys/stat.h>

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QtTest>
#include <fstream>
#include <string>

#include "client/login/CLineEdit.h"
#include "client/login/LoginConfig.h"
#include "client/mainwindow/MainForm.h"
#include "client/roster/CMyUserInfoListItem.h"
#include "client/roster/Frm_UserInfo.h"
#include "client/support/LeaveDialogAnswer.h"
#include "client/support/LoopbackSiteReplies.h"
#include "client/support/Screenshot.h"
#include "client/support/TempSettingsFolder.h"
#include "client/toolbar/CMyButton.h"
#include "client/toolbar/MutiFunctionButton.h"
#include "client/toolbar/ToolBarWidget.h"
#include "support/AudioPeer.h"
#include "support/SoundFixtures.h"
#include "support/TestConfServer.h"
#include "support/TestConfSite.h"
#include "support/TestHome.h"
#include "support/ToneAnalysis.h"

namespace {

const int kPatienceMs = 40000;
const std::chrono::milliseconds kGlance(10);  // one look at the other's output

std::string g_heard;  // the client's speaker file

// The library reads its settings at its start: the file device, from files in its home.
bool UseFileDevice(const std::string& aHome) {
    const std::string microphone = aHome + "/client-mic.wav";
    g_heard = aHome + "/client-heard.wav";
    if (!soundfixtures::MakeBursts(microphone, 440, 80)) return false;
    if (mkdir((aHome + "/conf").c_str(), 0700) != 0) return false;
    std::ofstream ini(aHome + "/conf/brvk.ini");
    ini << "[VOICE_ENGINE]\nDEVICE=file\nMIC_FILE=" << microphone << "\nSPEAKER_FILE=" << g_heard
        << "\n";
    return bool(ini);
}

int speakerState(Frm_UserInfo* list, unsigned long user) {
    for (CMyUserInfoListItem* row : list->findChildren<CMyUserInfoListItem*>())
        if (row->UserId() == user && row->SpeakerButton() && !row->SpeakerButton()->isHidden())
            return row->SpeakerButton()->GetState();
    return -1;
}

}  // namespace

class AudioCallE2E : public QObject {
    Q_OBJECT

private slots:
    void theClientAndAnotherParticipantHearEachOther() {
        TestConfServer server;
        QVERIFY(server.IsListening());
        TestConfSite site(loopbacksite::SiteFor(server));
        QVERIFY(site.Started());
        site.SetNext("getConfInfo", loopbacksite::ConfInfo("", false));
        TempSettingsFolder settings;
        settings.Open();

        LoginConfig dialog(nullptr);
        dialog.setJoinPause(0);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.findChild<CLineEdit*>("siteEdit")
            ->setText(QStringLiteral("127.0.0.1:%1").arg(site.Port()));
        dialog.findChild<CLineEdit*>("confIdEdit")->setText("123456");
        dialog.findChild<CLineEdit*>("nickEdit")->setText("Nick");
        QTest::mouseClick(dialog.findChild<QPushButton*>("Confirm"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(dialog.mainWindow()->isVisible(), kPatienceMs);
        MainForm* window = dialog.mainWindow();
        window->move(0, 0);
        window->resize(1000, 600);

        soundfixtures::ScratchDir dir;
        QVERIFY(soundfixtures::MakeBursts(dir.File("other.wav"), 660, 80));
        audiopeer::AudioPeer other(server, "123456", 802,
                                   {dir.File("other.wav"), dir.File("other-heard.wav")},
                                   "../audio_peer");
        QTRY_VERIFY_WITH_TIMEOUT(other.Joined(kGlance) != 0, kPatienceMs);
        QTRY_COMPARE_WITH_TIMEOUT(window->userCount(), 2, kPatienceMs);
        window->onToorBarButtonClicked(QStringLiteral("人员列表"));
        Frm_UserInfo* list = window->participantList();
        QVERIFY(list && list->isVisible());
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        list->move(screen.width() - list->frameGeometry().width(),
                   std::min(620, screen.height() - list->frameGeometry().height()));

        // The other speaks: its row shows an open microphone.
        other.Send("open");
        QTRY_VERIFY_WITH_TIMEOUT(speakerState(list, other.Node()) >= 2, kPatienceMs);

        // The client's microphone, closed at the join: the button opens it and later closes
        // it; the other hears both reported.
        unsigned int self = 0;
        ConfComponents().getConfClient()->GetSelfID(&self);
        const unsigned long node = self & ~0xFFu;
        ToolBarWidget* toolbar = window->toolBar();
        MutiFunctionButton* button = window->audioButton();
        QVERIFY(button->m_normalImage.endsWith("normal/dkyp.png"));
        QTest::mouseClick(toolbar, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        QVERIFY(button->m_normalImage.endsWith("normal/gbyp.png"));
        QTRY_VERIFY_WITH_TIMEOUT(other.SawMicrophone(node, true, kGlance), kPatienceMs);
        QTRY_VERIFY_WITH_TIMEOUT(speakerState(list, node) >= 2, kPatienceMs);
        // Two seconds of each other's voice.
        QTRY_VERIFY_WITH_TIMEOUT(
            audiopeer::PlayoutFile(g_heard).Seconds() >= 2.0 && other.Playout().Seconds() >= 2.0,
            kPatienceMs);
        QVERIFY(SaveScreenPicture("e2e_audio_call", {window, list}));

        QTest::mouseClick(toolbar, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        QTRY_VERIFY_WITH_TIMEOUT(other.SawMicrophone(node, false, kGlance), kPatienceMs);
        QVERIFY(other.Leave());
        {
            LeaveDialogAnswer confirm(true, kPatienceMs);
            window->onToorBarButtonClicked(QStringLiteral("退出"));
        }
        QTRY_VERIFY_WITH_TIMEOUT(dialog.isVisible(), kPatienceMs);
        window->hide();
        releaseSDK();
        delete window;

        // Each played the other's tone.
        for (const auto& row :
             {std::make_pair(g_heard, 660.0), std::make_pair(other.SpeakerPath(), 440.0)}) {
            const std::vector<int16_t> heard = soundfixtures::Read(row.first);
            QVERIFY2(heard.size() > size_t(2 * audiopeer::kRate), row.first.c_str());
            double best = 0, bestPower = -1;
            for (size_t at = 0; at + size_t(audiopeer::kRate) <= heard.size();
                 at += size_t(audiopeer::kRate) / 10) {
                const double power = toneanalysis::PowerAt(heard, at, size_t(audiopeer::kRate),
                                                           row.second, audiopeer::kRate);
                if (power > bestPower) bestPower = power, best = double(at);
            }
            const double peak = toneanalysis::Frequency(
                heard, size_t(best), size_t(audiopeer::kRate), audiopeer::kRate, 300, 800);
            QVERIFY2(std::abs(peak - row.second) < 3, row.first.c_str());
        }
    }
};

int main(int argc, char** argv) {
    TestHome home;
    if (!UseFileDevice(home.Path())) return 1;
    OPENSSL_init_crypto(OPENSSL_INIT_LOAD_CONFIG, nullptr);
    QApplication app(argc, argv);
    AudioCallE2E test;
    return QTest::qExec(&test, argc, argv);
}

#include "AudioCall_xvfb_e2e.moc"
