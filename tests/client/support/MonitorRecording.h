#ifndef MONITOR_RECORDING_H
#define MONITOR_RECORDING_H

#include <QByteArray>
#include <QDeadlineTimer>
#include <QObject>
#include <QProcess>
#include <QtTest>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

// 16-bit samples from the bytes of a raw recording.
inline std::vector<int16_t> Samples(const QByteArray& aBytes) {
    std::vector<int16_t> samples(size_t(aBytes.size()) / 2);
    if (!samples.empty()) std::memcpy(samples.data(), aBytes.constData(), samples.size() * 2);
    return samples;
}

// The first sample from `aFrom` on louder than `aLevel`, or the end.
inline size_t Onset(const std::vector<int16_t>& aSamples, size_t aFrom, int aLevel) {
    for (size_t i = aFrom; i < aSamples.size(); ++i)
        if (std::abs(int(aSamples[i])) > aLevel) return i;
    return aSamples.size();
}

// What the sound server's null sink "spk" plays (the test's own server, PulseServer), as its
// monitor hears it, 16 kHz mono signed 16-bit, from the start until it is stopped: the recorder
// runs as the server's own client program, parec.
class MonitorRecording {
public:
    static constexpr int kRate = 16000;
    static constexpr int kQuiet = 300;  // louder than this is the start of a sound

    explicit MonitorRecording(int aPatienceMs = 20000) : m_patienceMs(aPatienceMs) {
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput,
                         [this] { m_bytes += m_process.readAllStandardOutput(); });
        m_process.start("parec", {"--device=spk.monitor", "--rate=16000", "--channels=1",
                                  "--format=s16le", "--raw", "--latency-msec=20"});
    }
    ~MonitorRecording() { Stop(); }
    bool Started() { return m_process.waitForStarted(m_patienceMs); }
    // Waits until `aSeconds` of sound have arrived.
    bool Wait(double aSeconds) {
        const int wanted = int(aSeconds * kRate) * 2;
        QDeadlineTimer deadline(m_patienceMs);
        while (m_bytes.size() < wanted && !deadline.hasExpired()) QTest::qWait(10);
        return m_bytes.size() >= wanted;
    }
    // Waits until `aSeconds` have arrived from the first sound after sample `aFrom` on. The
    // start counts from that sound, not from the click: opening an output asks the machine for
    // its devices on the GUI thread, which takes seconds where the program runs slowly, and the
    // recording's samples of that time arrive only once the click returns.
    bool WaitForSound(size_t aFrom, double aSeconds) {
        const size_t wanted = size_t(aSeconds * kRate);
        auto heard = [&] {
            const std::vector<int16_t> samples = Heard();
            const size_t first = Onset(samples, aFrom, kQuiet);
            return first < samples.size() && samples.size() - first >= wanted;
        };
        QDeadlineTimer deadline(m_patienceMs);
        while (!heard() && !deadline.hasExpired()) QTest::qWait(10);
        return heard();
    }
    // What has arrived so far; the recording goes on.
    std::vector<int16_t> Heard() const { return Samples(m_bytes); }
    std::vector<int16_t> Stop() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(m_patienceMs)) m_process.kill();
            m_process.waitForFinished(m_patienceMs);
        }
        m_bytes += m_process.readAllStandardOutput();
        return Samples(m_bytes);
    }
    size_t Size() const { return size_t(m_bytes.size()) / 2; }

private:
    int m_patienceMs;
    QProcess m_process;
    QByteArray m_bytes;
};

#endif
