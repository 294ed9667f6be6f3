#ifndef VOE_AUDIO_DEVICE_H
#define VOE_AUDIO_DEVICE_H

#include <cstdint>

namespace voe {

// Capture and playout in 10 ms blocks of 16 kHz mono, whatever the hardware's own format.
// ReadBlock runs on the capture thread and blocks until its block has been captured;
// AwaitPlayout runs on the playout thread and blocks until the device wants the next block,
// which WriteBlock then hands over. Stop... wakes and ends them from the control thread, after
// which they answer false until the next Start... Device names are UTF-8 of at most 127 bytes
// plus the terminating NUL.
class AudioDevice {
public:
    static constexpr int kNameSize = 128;

    virtual ~AudioDevice() {}

    virtual int RecordingDevices() = 0;
    virtual int PlayoutDevices() = 0;
    virtual bool RecordingDeviceName(int index, char name[kNameSize], char guid[kNameSize]) = 0;
    virtual bool PlayoutDeviceName(int index, char name[kNameSize], char guid[kNameSize]) = 0;
    virtual bool SetRecordingDevice(int index) = 0;
    virtual bool SetPlayoutDevice(int index) = 0;

    virtual bool StartRecording() = 0;
    virtual bool ReadBlock(int16_t* block) = 0;
    virtual void StopRecording() = 0;

    virtual bool StartPlayout() = 0;
    virtual bool AwaitPlayout() = 0;
    virtual void WriteBlock(const int16_t* block) = 0;
    virtual void StopPlayout() = 0;

    // The device's own delay from a played sample to its echo's capture, for the echo canceller.
    virtual int EchoDelayMs() { return 0; }
    // Whether what the speaker plays can reach the microphone, as in a room. Where it cannot
    // (a file, nothing) there is no echo, and a canceller would only eat into the local voice
    // whenever the others talk.
    virtual bool HasEchoPath() { return true; }
};

}  // namespace voe

#endif
