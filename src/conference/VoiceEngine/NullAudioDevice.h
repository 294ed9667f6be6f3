/*
 * Declares an audio device with one entry in each direction, index 0, whose capture reads and
 * playout waits are timed by a BlockPacer it owns.
 */
#ifndef VOE_NULL_AUDIO_DEVICE_H
#define VOE_NULL_AUDIO_DEVICE_H

#include <memory>

#include "conference/VoiceEngine/AudioDevice.h"
#include "conference/VoiceEngine/BlockPacer.h"

namespace voe {

// One silent microphone and one speaker that hears nothing, both keeping real time: for
// machines without sound.
class NullAudioDevice : public AudioDevice {
public:
    explicit NullAudioDevice(std::unique_ptr<BlockPacer> pacer);

    int RecordingDevices() override { return 1; }
    int PlayoutDevices() override { return 1; }
    bool RecordingDeviceName(int index, char name[kNameSize], char guid[kNameSize]) override;
    bool PlayoutDeviceName(int index, char name[kNameSize], char guid[kNameSize]) override;
    // Nothing is stored, as there is nothing to choose between; every index but 0 is refused, -1
    // included.
    bool SetRecordingDevice(int index) override { return index == 0; }
    bool SetPlayoutDevice(int index) override { return index == 0; }

    bool StartRecording() override;
    bool ReadBlock(int16_t* block) override;
    void StopRecording() override;
    bool StartPlayout() override;
    bool AwaitPlayout() override;
    void WriteBlock(const int16_t* block) override;
    void StopPlayout() override;
    // Capture is zeros whatever is played, so playout cannot come back through the microphone.
    bool HasEchoPath() override { return false; }

private:
    std::unique_ptr<BlockPacer> m_pacer;
};

}  // namespace voe

#endif
