#ifndef ECHO_AUDIO_DEVICE_H
#define ECHO_AUDIO_DEVICE_H

#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "conference/VoiceEngine/AudioDevice.h"
#include "support/SteppedPacer.h"

// A room in which the microphone hears the speaker: each captured block is the block played
// `delayBlocks` blocks before, at half the amplitude (-6 dB). Both lanes are stepped by the test.
class EchoAudioDevice : public voe::AudioDevice {
public:
    EchoAudioDevice(std::shared_ptr<SteppedPacer> pacer, size_t delayBlocks)
        : m_pacer(std::move(pacer)),
          m_played(delayBlocks, std::vector<int16_t>(160, 0)),
          m_delayBlocks(delayBlocks) {}

    int RecordingDevices() override { return 1; }
    int PlayoutDevices() override { return 1; }
    bool RecordingDeviceName(int, char name[kNameSize], char guid[kNameSize]) override {
        name[0] = guid[0] = '\0';
        return true;
    }
    bool PlayoutDeviceName(int, char name[kNameSize], char guid[kNameSize]) override {
        name[0] = guid[0] = '\0';
        return true;
    }
    bool SetRecordingDevice(int) override { return true; }
    bool SetPlayoutDevice(int) override { return true; }

    bool StartRecording() override {
        m_pacer->Start(voe::BlockPacer::kCapture);
        return true;
    }
    bool ReadBlock(int16_t* block) override {
        if (!m_pacer->Wait(voe::BlockPacer::kCapture)) return false;
        std::lock_guard<std::mutex> lock(m_mutex);
        const std::vector<int16_t>& heard = m_played.front();
        for (int i = 0; i < 160; ++i) block[i] = static_cast<int16_t>(heard[i] / 2);
        if (m_played.size() > m_delayBlocks) m_played.pop_front();
        return true;
    }
    void StopRecording() override { m_pacer->Stop(voe::BlockPacer::kCapture); }

    bool StartPlayout() override {
        m_pacer->Start(voe::BlockPacer::kPlayout);
        return true;
    }
    bool AwaitPlayout() override { return m_pacer->Wait(voe::BlockPacer::kPlayout); }
    void WriteBlock(const int16_t* block) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_played.emplace_back(block, block + 160);
    }
    void StopPlayout() override { m_pacer->Stop(voe::BlockPacer::kPlayout); }
    int EchoDelayMs() override { return static_cast<int>(m_delayBlocks * 10); }

private:
    std::shared_ptr<SteppedPacer> m_pacer;
    std::mutex m_mutex;
    std::deque<std::vector<int16_t>> m_played;
    size_t m_delayBlocks;
};

#endif
