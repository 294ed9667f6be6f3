#ifndef VOE_FILE_AUDIO_DEVICE_H
#define VOE_FILE_AUDIO_DEVICE_H

#include <memory>
#include <string>
#include <vector>

#include "conference/VoiceEngine/AudioDevice.h"
#include "conference/VoiceEngine/BlockPacer.h"
#include "conference/VoiceEngine/WavWriter.h"

namespace voe {

// A sound file as the microphone and a WAVE file as the speaker, paced block by block. The
// microphone file is read whole at construction (see WavReader) and is silent after its end;
// the speaker file is created at the first playout and holds every played block, made whole at
// each StopPlayout. Either path may be empty: no microphone file is silence, no speaker file
// discards.
class FileAudioDevice : public AudioDevice {
public:
    FileAudioDevice(const std::string& microphonePath, const std::string& speakerPath,
                    std::unique_ptr<BlockPacer> pacer);

    bool MicrophoneLoaded() const { return m_microphoneLoaded; }

    int RecordingDevices() override { return 1; }
    int PlayoutDevices() override { return 1; }
    bool RecordingDeviceName(int index, char name[kNameSize], char guid[kNameSize]) override;
    bool PlayoutDeviceName(int index, char name[kNameSize], char guid[kNameSize]) override;
    bool SetRecordingDevice(int index) override { return index == 0; }
    bool SetPlayoutDevice(int index) override { return index == 0; }

    bool StartRecording() override;
    bool ReadBlock(int16_t* block) override;
    void StopRecording() override;
    bool StartPlayout() override;
    bool AwaitPlayout() override;
    void WriteBlock(const int16_t* block) override;
    void StopPlayout() override;
    bool HasEchoPath() override { return false; }

private:
    std::string m_microphonePath;
    std::string m_speakerPath;
    std::unique_ptr<BlockPacer> m_pacer;
    std::vector<int16_t> m_microphone;
    bool m_microphoneLoaded = false;
    size_t m_readAt = 0;                   // capture thread
    std::unique_ptr<WavWriter> m_speaker;  // playout thread, and control while it is stopped
};

}  // namespace voe

#endif
