// Viewing another participant's shared desktop over the real library on 127.0.0.1: a sharer in
// a process of its own (the test program started again with "--sharer") streams a moving test
// picture through the test conference server; this process's library joins the sharing
// channel, decodes the stream and the client's viewer shows it. Then the viewer asks for
// control, is granted, sends a key and a mouse action and gives control back; the sharer stops
// and the viewer leaves the channel with its decoding thread ended.
#include <openssl/crypto.h>

#include <QApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <chrono>

#include "client/mainwindow/AsDlg.h"
#include "client/mainwindow/AsSinkimpl.h"
#include "client/support/Screenshot.h"
#include "conference/AS/CAS.h"
#include "conference/AS/CASBrowser.h"
#include "conference/AS/IASComponent.h"
#include "support/ControllerParticipant.h"
#include "support/FfmpegCli.h"
#include "support/RecordingAsSink.h"
#include "support/TestConfServer.h"
#include "support/TestConfServerSharing.h"
#include "support/TestHome.h"
#include "support/TestSharer.h"
#include "support/ThreadTestUtil.h"

namespace {

const int kPatienceMs = 30000;
const int kWidth = 318;  // short of a multiple of 4 by 2: the rows come padded
const int kHeight = 240;
const int kFrames = 30;

// The client's sink as the library sees it, recorded on the way: the calls, the decoding
// thread's kernel id and when the view stopped.
class ViewerSink : public IASSink {
public:
    explicit ViewerSink(AsSinkimpl& aClient) : m_client(aClient) {}

    RecordingAsSink record;
    std::atomic<pid_t> decodeThread{0};
    std::atomic<long long> stoppedAtUs{0};

    void OnStartDeskTop_Browser() override {
        record.OnStartDeskTop_Browser();
        m_client.OnStartDeskTop_Browser();
    }
    void OnStopDeskTop_Browser() override {
        stoppedAtUs = NowUs();
        record.OnStopDeskTop_Browser();
        m_client.OnStopDeskTop_Browser();
    }
    void OnInitialize_Browser(int aWidth, int aHeight) override {
        record.OnInitialize_Browser(aWidth, aHeight);
        m_client.OnInitialize_Browser(aWidth, aHeight);
    }
    void OnRecieveData_Browser(void* aData, int aLength, SendDataType aType) override {
        decodeThread = threadtest::KernelThreadId();
        // Handed on first: a picture counted has been posted to the viewer.
        m_client.OnRecieveData_Browser(aData, aLength, aType);
        record.OnRecieveData_Browser(aData, aLength, aType);
    }
    void OnApplyDeskTopControl(bool aGranted) override { record.OnApplyDeskTopControl(aGranted); }
    void OnApplyDeskTopControlRqst(unsigned int aUser) override {
        record.OnApplyDeskTopControlRqst(aUser);
    }
    void PushKeybMouseData2UI(_tagActionNode* aAction) override {
        record.PushKeybMouseData2UI(aAction);
    }
    void OnApplyDeskTopGrantCtrlRqst() override { record.OnApplyDeskTopGrantCtrlRqst(); }
    void OnCancleApplyDeskTopCtrlRqst() override { record.OnCancleApplyDeskTopCtrlRqst(); }
    void OnApplyCancleCtrl() override { record.OnApplyCancleCtrl(); }
    void OnAdmissionControl(int aValue) override { record.OnAdmissionControl(aValue); }
    void OnAsSharefailure(int aReason) override {
        record.OnAsSharefailure(aReason);
        m_client.OnAsSharefailure(aReason);
    }
    void OnDecodeMode_Browser(bool aDecoded) override {
        record.OnDecodeMode_Browser(aDecoded);
        m_client.OnDecodeMode_Browser(aDecoded);
    }

    static long long NowUs() {
        return std::chrono::duration_cast<std::chrono::microseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

private:
    AsSinkimpl& m_client;
};

// The rows compared: below the viewer's control bar, which may show over the picture.
const int kFirstRow = 64;

// The mean of each colour channel over packed RGB rows of the picture's width, from kFirstRow.
QVector<double> MeanOfRgb(const std::string& aRgb) {
    QVector<double> mean(3, 0.0);
    const size_t first = size_t(kFirstRow) * kWidth * 3;
    const size_t pixels = (aRgb.size() - first) / 3;
    for (size_t i = 0; i < pixels * 3; ++i)
        mean[i % 3] += static_cast<unsigned char>(aRgb[first + i]);
    for (double& m : mean) m /= pixels ? pixels : 1;
    return mean;
}

// Pixel by pixel: a whole-image conversion would run on Qt's thread pool.
QVector<double> MeanOfImage(const QImage& aImage) {
    std::string rgb;
    for (int y = 0; y < aImage.height(); ++y)
        for (int x = 0; x < aImage.width(); ++x) {
            const QRgb pixel = aImage.pixel(x, y);
            rgb += char(qRed(pixel));
            rgb += char(qGreen(pixel));
            rgb += char(qBlue(pixel));
        }
    return MeanOfRgb(rgb);
}

_tagActionNode Action(unsigned char aKind, unsigned char aCode) {
    _tagActionNode node = {};
    node.m_bytes[0] = aKind;
    node.m_bytes[1] = aCode;
    node.m_bytes[2] = 0x5A;
    node.m_bytes[3] = 0xA5;
    return node;
}

}  // namespace

class AppShareE2E : public QObject {
    Q_OBJECT

private slots:
    void aSharedDesktopIsViewedControlledAndLeft() {
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        const std::string stream = scratch.filePath("share.h264").toStdString();
        const std::string last = scratch.filePath("last.rgb").toStdString();
        const std::string size = std::to_string(kWidth) + "x" + std::to_string(kHeight);
        // A moving test picture as a sharer's encoder makes it: x264, one slice per picture,
        // no reordering, a key frame every 10 pictures.
        QCOMPARE(ffmpegcli::Run("ffmpeg -nostdin -y -v error -f lavfi -i testsrc2=size=" + size +
                                ":rate=25 -frames:v " + std::to_string(kFrames) +
                                " -c:v libx264 -profile:v baseline -bf 0 -g 10 -pix_fmt yuv420p "
                                "-x264-params slices=1 -f h264 '" +
                                stream + "'")
                     .status,
                 0);
        QCOMPARE(ffmpegcli::Run(
                     "ffmpeg -nostdin -y -v error -i '" + stream + "' -vf 'select=eq(n\\," +
                     std::to_string(kFrames - 1) +
                     "),scale=in_range=pc:out_range=pc' -vframes 1 -f rawvideo -pix_fmt rgb24 '" +
                     last + "'")
                     .status,
                 0);
        std::ifstream lastFile(last, std::ios::binary);
        const std::string lastRgb((std::istreambuf_iterator<char>(lastFile)),
                                  std::istreambuf_iterator<char>());
        QCOMPARE(int(lastRgb.size()), kWidth * kHeight * 3);

        TestConfServer server;
        QVERIFY(server.IsListening());
        // The components' singletons live on this thread until the process ends.
        static threadtest::TaskThread* main = new threadtest::TaskThread;
        AsDlg viewer(nullptr);
        viewer.resize(kWidth, kHeight);
        viewer.controlBar()->hide();
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        AsSinkimpl client;
        client.setAsDlg(&viewer);
        connect(&client, &AsSinkimpl::sgl_OnRecieveData, &viewer, &AsDlg::OnRecieveData_Browser);
        ViewerSink sink(client);
        ControllerParticipant self(*main);
        CAS* as = nullptr;
        self.Run([&] {
            IASComponent* component = self.Components().m_pAS;
            component->SetHardDecodeSuport(false);  // as the client's start-up sets it
            component->SetSink(&sink);
            as = component->GetAS();
        });
        QCOMPARE(self.Join(server.ControllerAddress().c_str(), "777", 801), 0);
        QTRY_VERIFY_WITH_TIMEOUT(self.Joined(), kPatienceMs);

        QProcess sharer;
        QString heard;
        connect(&sharer, &QProcess::readyReadStandardOutput,
                [&] { heard += QString::fromUtf8(sharer.readAllStandardOutput()); });
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":detect_leaks=0");
        sharer.setProcessEnvironment(environment);
        sharer.start(
            QCoreApplication::applicationFilePath(),
            {"--sharer", QString::fromStdString(server.ControllerAddress()), "777", "802",
             QString::fromStdString(stream), QString::number(kWidth), QString::number(kHeight)});
        QVERIFY(sharer.waitForStarted(kPatienceMs));
        QTRY_VERIFY2_WITH_TIMEOUT(
            heard.contains("sharing") || sharer.state() == QProcess::NotRunning, "no share",
            2 * kPatienceMs);
        QVERIFY2(
            sharer.state() == QProcess::Running,
            qPrintable(QStringLiteral("the sharer ended with %1: %2")
                           .arg(sharer.exitCode())
                           .arg(QString::fromUtf8(sharer.readAllStandardError().right(2000)))));

        // The start joins the sharing channel; the pictures come decoded, rows padded.
        QTRY_VERIFY_WITH_TIMEOUT(sink.record.Has("start"), kPatienceMs);
        QTRY_VERIFY_WITH_TIMEOUT(!TestConfServerSharing::JoinRequests().empty(), kPatienceMs);
        QCOMPARE(TestConfServerSharing::JoinRequests().front().second, 1);
        QTRY_VERIFY_WITH_TIMEOUT(heard.contains("sent " + QString::number(kFrames)), kPatienceMs);
        QTRY_COMPARE_WITH_TIMEOUT(sink.record.Pictures(), kFrames, kPatienceMs);
        const std::vector<std::string> calls = sink.record.Calls();
        QVERIFY(calls.size() >= 4);
        const int rowBytes = kWidth * 3 + 2;
        QCOMPARE(QString::fromStdString(calls[0]), QStringLiteral("start"));
        QCOMPARE(QString::fromStdString(calls[1]), QStringLiteral("initialize 318x240"));
        QCOMPARE(QString::fromStdString(calls[2]), QStringLiteral("decode mode rgb"));
        QCOMPARE(QString::fromStdString(calls[3]),
                 QStringLiteral("picture %1 type 2").arg(rowBytes * kHeight));

        // What the viewer shows is the last picture sent, in its colours (the source decoded
        // by ffmpeg with the range the library's conversion takes).
        QTRY_VERIFY_WITH_TIMEOUT(viewer.hasFrame(), kPatienceMs);
        QCoreApplication::processEvents();  // the pictures posted before the count
        const QImage shown = viewer.grab().toImage();
        shown.save(ScreenshotPath("e2e_shared_desktop"));
        const QVector<double> shownMean = MeanOfImage(shown);
        const QVector<double> sourceMean = MeanOfRgb(lastRgb);
        for (int c = 0; c < 3; ++c)
            QVERIFY2(qAbs(shownMean[c] - sourceMean[c]) < 12,
                     qPrintable(QStringLiteral("channel %1: shown %2, source %3")
                                    .arg(c)
                                    .arg(shownMean[c])
                                    .arg(sourceMean[c])));

        // Control: asked, granted, a key and a mouse action reach the sharer, given back.
        self.Run([&] { as->StartApplyControl(); });
        QTRY_VERIFY_WITH_TIMEOUT(heard.contains("control request"), kPatienceMs);
        QTRY_VERIFY_WITH_TIMEOUT(sink.record.Has("control granted"), kPatienceMs);
        self.Run([&] {
            as->SendKeyBoardOrMouseData(Action(1, 0x41));
            as->SendKeyBoardOrMouseData(Action(2, 0x07));
        });
        QTRY_VERIFY_WITH_TIMEOUT(heard.contains("action 01415aa5"), kPatienceMs);
        QTRY_VERIFY_WITH_TIMEOUT(heard.contains("action 02075aa5"), kPatienceMs);
        self.Run([&] { as->CancleApplyCtrlRqst(); });
        QTRY_VERIFY_WITH_TIMEOUT(heard.contains("control cancelled"), kPatienceMs);

        // The stop: the viewer leaves the channel and its decoding thread ends promptly.
        const pid_t decoder = sink.decodeThread;
        QVERIFY(decoder != 0 && threadtest::KernelThreadAlive(decoder));
        sharer.write("stop\n");
        QTRY_VERIFY_WITH_TIMEOUT(sink.record.Has("stop"), kPatienceMs);
        QTRY_VERIFY_WITH_TIMEOUT(!threadtest::KernelThreadAlive(decoder), kPatienceMs);
        const long long endedUs = ViewerSink::NowUs();
        QVERIFY2(endedUs - sink.stoppedAtUs < 200000,
                 qPrintable(QStringLiteral("%1 us").arg(endedUs - sink.stoppedAtUs)));
        QTRY_COMPARE_WITH_TIMEOUT(int(TestConfServerSharing::JoinRequests().size()), 2,
                                  kPatienceMs);
        QCOMPARE(TestConfServerSharing::JoinRequests().back().second, 0);
        bool freed = false;
        self.Run([&] { freed = as->Mgr().GetBrowser()->GetDecodeThread() == nullptr; });
        QVERIFY(freed);

        sharer.closeWriteChannel();
        QVERIFY(sharer.waitForFinished(kPatienceMs));
        QVERIFY2(sharer.exitCode() == 0, sharer.readAllStandardError().right(4000).constData());
        self.Run([&] { self.Components().m_pAS->SetSink(nullptr); });
        self.Exit();
    }
};

int main(int argc, char** argv) {
    TestHome home;
    OPENSSL_init_crypto(OPENSSL_INIT_LOAD_CONFIG, nullptr);
    if (argc == 8 && std::string(argv[1]) == "--sharer")
        return testsharer::Run(argv[2], argv[3], unsigned(std::stoul(argv[4])), argv[5],
                               std::stoi(argv[6]), std::stoi(argv[7]));
    QApplication app(argc, argv);
    AppShareE2E test;
    return QTest::qExec(&test, argc, argv);
}

#include "AppShare_xvfb_e2e.moc"
