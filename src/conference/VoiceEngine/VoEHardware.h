#ifndef VOE_VOEHARDWARE_H
#define VOE_VOEHARDWARE_H

namespace voe {

class VoiceEngine;

enum StereoChannel { kStereoLeft = 0, kStereoRight, kStereoBoth };

// The device lists and the choice of microphone and speaker. Names are UTF-8 in buffers of
// 128 bytes.
class VoEHardware {
public:
    static VoEHardware* GetInterface(VoiceEngine* engine);
    int Release();

    int GetNumOfRecordingDevices(int& devices);
    int GetNumOfPlayoutDevices(int& devices);
    int GetRecordingDeviceName(int index, char name[128], char guid[128]);
    int GetPlayoutDeviceName(int index, char name[128], char guid[128]);
    // The capture is mono, so every channel choice records the same.
    int SetRecordingDevice(int index, StereoChannel channel = kStereoBoth);
    int SetPlayoutDevice(int index);

private:
    explicit VoEHardware(VoiceEngine& engine) : m_engine(engine) {}
    VoiceEngine& m_engine;
};

}  // namespace voe

#endif
