#ifndef CVOE_IMP_H
#define CVOE_IMP_H

#include <atomic>
#include <map>

#include "conference/VoiceEngine/TraceCallback.h"
#include "conference/VoiceEngine/Transport.h"
#include "conference/VoiceEngine/VoEMediaProcess.h"
#include "conference/VoiceEngineWrapper/CCritSec.h"
#include "conference/VoiceEngineWrapper/IBVKVoiceEngine.h"

namespace voe {
class VoiceEngine;
class VoEBase;
class VoECodec;
class VoENetwork;
class VoEHardware;
class VoEVolumeControl;
class VoEAudioProcessing;
class VoEExternalMedia;
}  // namespace voe

class AudioChannel;
class CResampler;
class CSpeexTranscoder;

// The voice-engine wrapper: one send channel from Init on, a play channel per remote stream,
// the send packets handed to the sink with their speech level, codec 7 sent as speex. The
// audio component makes the interface calls; SendRtp and Process run on the engine's capture
// thread, Print on any engine thread. The lock guards the play-channel table and each
// channel's conversion; the level, codec and flag are atomics shared with the capture thread.
class CVoeImp : public IBVKVoiceEngine,
                public voe::Transport,
                public voe::TraceCallback,
                public voe::VoEMediaProcess {
public:
    CVoeImp();
    ~CVoeImp() override;

    bool Init(IBVKVoiceEngineSink* sink) override;
    void UnInit() override;
    bool GetRecordDeviceNum(int& count) override;
    bool GetRecordDeviceName(int index, char* name) override;
    bool SetRecordDevice(int index) override;
    bool GetPlayoutDeviceNum(int& count) override;
    bool GetPlayoutDeviceName(int index, char* name) override;
    bool SetPlayoutDevice(int index) override;
    bool StartSend(BVKVoeCodec codec, int unused, bool dropComfortNoise) override;
    void StopSend() override;
    bool CreatePlayChannel(int& channel) override;
    bool ReceivedRTPPacket(int channel, unsigned char* rtp, int length) override;
    void DestroyPlayChannel(int channel) override;
    bool StartPlay(int channel) override;
    void StopPlay(int channel) override;
    bool SetVolume(bool microphone, int volume) override;
    bool GetVolume(bool microphone, int& volume) override;
    bool SetAudioProcessStatus(BVKVoeAudioProcessType type, bool enable) override;
    bool GetAudioProcessStatus(BVKVoeAudioProcessType type, bool& enabled) override;

    bool SendRtp(const uint8_t* packet, size_t length, const voe::PacketOptions& options) override;
    bool SendRtcp(const uint8_t* packet, size_t length) override;
    void Print(voe::TraceLevel level, const char* message, int length) override;
    void Process(int channel, voe::ProcessingTypes type, int16_t* audio, size_t samplesPerChannel,
                 int sampleRateHz, bool stereo) override;

    // What the tests read back.
    BVKVoeCodec SendCodec() const { return m_sendCodec; }
    unsigned short Level() const { return m_level; }
    int SendChannel() const { return m_sendChannel; }

private:
    bool Fail();

    IBVKVoiceEngineSink* m_sink = nullptr;
    voe::VoiceEngine* m_engine = nullptr;
    voe::VoEBase* m_base = nullptr;
    voe::VoECodec* m_codec = nullptr;
    voe::VoENetwork* m_network = nullptr;
    voe::VoEHardware* m_hardware = nullptr;
    voe::VoEVolumeControl* m_volume = nullptr;
    voe::VoEAudioProcessing* m_processing = nullptr;
    voe::VoEExternalMedia* m_media = nullptr;
    int m_sendChannel = -1;
    std::atomic<BVKVoeCodec> m_sendCodec{0};
    std::atomic<bool> m_dropComfortNoise{false};
    std::atomic<unsigned short> m_level{0};
    CSpeexTranscoder* m_transcoder = nullptr;  // capture thread, until UnInit
    CResampler* m_resampler = nullptr;
    CCritSec m_lock;
    std::map<int, AudioChannel*> m_channels RT_GUARDED_BY(m_lock);

    CVoeImp(const CVoeImp&) = delete;
    CVoeImp& operator=(const CVoeImp&) = delete;
};

#endif
