// The audio page's speaker and microphone tests through a real sound server: a PulseAudio
// server of the test's own whose null sink "spk" is the default speaker and whose monitor is
// the default microphone, so what the page plays can be recorded back and what the test plays
// is what the page's microphone hears.
#include <QAudioDeviceInfo>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "client/fakesdk/FakeMedia.h"
#include "client/fakesdk/FakeSdk.h"
#include "client/settings/Ui_audioDialog.h"
#include "client/settings/audioDialog.h"
#include "client/support/MonitorRecording.h"
#include "client/support/TempSettingsFolder.h"
#include "support/PulseServer.h"
#include "support/ToneAnalysis.h"

namespace {

constexpr int kRate = 16000;  // the page's format: 16 kHz mono signed 16-bit
constexpr int kPatienceMs = 20000;
constexpr int kQuiet = MonitorRecording::kQuiet;

}  // namespace

class AudioPagePulseTest : public QObject {
    Q_OBJECT

    std::unique_ptr<PulseServer> server;
    std::unique_ptr<TempSettingsFolder> folder;
    FakeAudio audio;

private slots:
    void initTestCase() {
        // Before anything asks Qt for an audio device: its sound-server connection is made
        // once, to the server of the runtime folder in use then.
        server = std::make_unique<PulseServer>();
        if (!server->Started())
            QSKIP(qPrintable("pulseaudio cannot start here: " +
                             QString::fromStdString(server->Reason())));
    }
    void cleanupTestCase() { server.reset(); }
    void init() {
        folder = std::make_unique<TempSettingsFolder>();
        folder->Open();
        FakeSdk::Reset();
        FakeSdk::SetAudio(&audio);
    }
    void cleanup() {
        FakeSdk::SetAudio(nullptr);
        folder.reset();
    }

    // "检测" plays the program's test sound, three rising notes of half a second each, to the
    // speaker: the server hears them in their order and at their pitch.
    void theSpeakerTestPlaysTheTestSoundToTheSpeaker() {
        QVERIFY(!QAudioDeviceInfo::availableDevices(QAudio::AudioOutput).isEmpty());
        audioDialog page(nullptr);
        MonitorRecording monitor;
        QVERIFY(monitor.Started());
        QVERIFY(monitor.Wait(0.2));
        const size_t before = monitor.Size();
        page.form()->btnTestAudio->click();
        QCOMPARE(page.form()->btnTestAudio->text(), QStringLiteral("停止"));
        QVERIFY2(monitor.WaitForSound(before, 2.0), "the speaker stayed silent");
        page.form()->btnTestAudio->click();
        QCOMPARE(page.form()->btnTestAudio->text(), QStringLiteral("检测"));
        const std::vector<int16_t> heard = monitor.Stop();

        // Each note fades in from silence: its start is where the sound first rises.
        const size_t first = Onset(heard, before, kQuiet);
        QVERIFY2(first + kRate * 3 / 2 <= heard.size(), "the speaker stayed silent");
        const double notes[] = {523.25, 659.25, 783.99};
        for (int n = 0; n < 3; ++n) {
            const size_t from = first + size_t(n) * kRate / 2 + kRate / 20;
            const double f = toneanalysis::Frequency(heard, from, kRate / 5, kRate, 450, 850);
            QVERIFY2(std::abs(f - notes[n]) < 3.0,
                     qPrintable(QString("note %1 heard at %2 Hz").arg(n).arg(f)));
        }
    }

    // "开始" records the microphone into the page's private file and "播放" plays the
    // recording back: a 1 kHz tone played into the microphone is in the file and comes back
    // out of the speaker.
    void theMicrophoneTestRecordsAToneAndPlaysItBack() {
        QVERIFY(!QAudioDeviceInfo::availableDevices(QAudio::AudioInput).isEmpty());
        soundfixtures::ScratchDir scratch;
        const std::string tone = scratch.File("tone.wav");
        QVERIFY(soundfixtures::MakeTone(tone, 1000, 1.0, kRate));
        audioDialog page(nullptr);
        const QString recording = audioDialog::RecordingPath();
        page.form()->btnInputTest->click();
        QCOMPARE(page.form()->btnInputTest->text(), QStringLiteral("播放"));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(recording).size() > kRate / 5, kPatienceMs);
        QProcess player;
        player.start("paplay", {"--device=spk", QString::fromStdString(tone)});
        QVERIFY(player.waitForFinished(kPatienceMs));
        QCOMPARE(player.exitCode(), 0);
        // Some silence after the tone, so that the file holds all of it.
        const qint64 afterTone = QFileInfo(recording).size();
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(recording).size() > afterTone + kRate / 2, kPatienceMs);

        MonitorRecording monitor;
        QVERIFY(monitor.Started());
        QVERIFY(monitor.Wait(0.2));
        const size_t before = monitor.Size();
        page.form()->btnInputTest->click();
        QCOMPARE(page.form()->btnInputTest->text(), QStringLiteral("停止"));

        QFile file(recording);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const std::vector<int16_t> recorded = Samples(file.readAll());
        const size_t start = Onset(recorded, 0, 1000);
        QVERIFY2(start + kRate * 3 / 4 <= recorded.size(), "the microphone heard no tone");
        const size_t middle = start + kRate / 8;
        const double f = toneanalysis::Frequency(recorded, middle, kRate / 2, kRate, 900, 1100);
        const double snr = toneanalysis::SnrDb(recorded, middle, kRate / 2, f, kRate);
        QVERIFY2(std::abs(f - 1000) < 2.0 && snr > 20,
                 qPrintable(QString("recorded %1 Hz, SNR %2 dB").arg(f).arg(snr)));

        // The playback plays the recording, its tone included, to the speaker.
        QVERIFY2(monitor.WaitForSound(before, 1.0), "the playback stayed silent");
        const std::vector<int16_t> heard = monitor.Stop();
        const size_t back = Onset(heard, before, kQuiet);
        QVERIFY2(back + kRate * 3 / 4 <= heard.size(), "the playback stayed silent");
        const double g =
            toneanalysis::Frequency(heard, back + kRate / 8, kRate / 2, kRate, 900, 1100);
        QVERIFY2(std::abs(g - 1000) < 2.0, qPrintable(QString("played back at %1 Hz").arg(g)));
        QTRY_COMPARE_WITH_TIMEOUT(page.form()->btnInputTest->text(), QStringLiteral("开始"),
                                  kPatienceMs);
    }
};

QTEST_MAIN(AudioPagePulseTest)
#include "audioDialog_pulse_test.moc"
