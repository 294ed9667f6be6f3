#ifndef VOE_VOICE_ENGINE_H
#define VOE_VOICE_ENGINE_H

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "conference/VoiceEngine/AudioDevice.h"
#include "conference/VoiceEngine/AudioMixer.h"
#include "conference/VoiceEngine/AudioProcessor.h"
#include "conference/VoiceEngine/CaptureThread.h"
#include "conference/VoiceEngine/CodecInst.h"
#include "conference/VoiceEngine/EngineTrace.h"
#include "conference/VoiceEngine/PlayoutThread.h"
#include "conference/VoiceEngine/Transport.h"
#include "conference/VoiceEngine/VoEMediaProcess.h"
#include "util/h/RtMutex.h"

namespace voe {

class Channel;

// The voice engine: channels with ids, one device, the capture path (device, processing, the
// sending channel's tap, encoder and transport) on the capture thread and the receive path
// (every playing channel's jitter buffer and decoder, the mixer, the device) on the playout
// thread. The sub-interfaces (VoEBase and its siblings) are its public face; results are 0
// for success and -1 for failure. Control calls may come from any thread and are serialised
// by the engine's lock; received packets may come from any thread at any time. A transport or
// tap callback must not call back into the engine's control calls.
class VoiceEngine {
public:
    static VoiceEngine* Create();
    // Terminates and deletes the engine; the pointer becomes null. False for a null engine.
    static bool Delete(VoiceEngine*& engine);

    int SetTraceFilter(unsigned filter);
    int SetTraceCallback(TraceCallback* callback);

    // What the sub-interfaces reach.
    int Init();
    int Terminate();
    int CreateChannel();
    int DeleteChannel(int channel);
    int StartSend(int channel);
    int StopSend(int channel);
    int StartPlayout(int channel);
    int StopPlayout(int channel);
    int SetSendCodec(int channel, const CodecInst& codec);
    int GetSendCodec(int channel, CodecInst& codec);
    int SetVad(int channel, bool enable, bool disableDtx);
    int GetVad(int channel, bool& enabled, bool& disabledDtx);
    int SetTransport(int channel, Transport* transport);
    int ReceivedRtp(int channel, const void* data, size_t length);
    int SetTap(int channel, VoEMediaProcess* tap);
    int RecordingDevices(int& count);
    int PlayoutDevices(int& count);
    int RecordingDeviceName(int index, char* name, char* guid);
    int PlayoutDeviceName(int index, char* name, char* guid);
    int SetRecordingDevice(int index);
    int SetPlayoutDevice(int index);
    int SetMicVolume(unsigned volume);
    int GetMicVolume(unsigned& volume);
    int SetSpeakerVolume(unsigned volume);
    int GetSpeakerVolume(unsigned& volume);
    AudioProcessor* Processor();  // null before Init
    EngineTrace& Trace() { return m_trace; }

private:
    VoiceEngine() = default;
    ~VoiceEngine();
    std::shared_ptr<Channel> Find(int channel) RT_REQUIRES(m_mutex);
    void StopCapture() RT_REQUIRES(m_mutex);
    void SetPlaying(const std::shared_ptr<Channel>& channel, bool playing) RT_REQUIRES(m_mutex);
    void OnCaptureBlock(int16_t* block);
    void OnPlayoutBlock(int16_t* block);

    static constexpr unsigned kMaxVolume = 255;
    static constexpr size_t kMaxMixedChannels = 64;

    EngineTrace m_trace;
    CRtMutexThread m_mutex;
    bool m_initialised RT_GUARDED_BY(m_mutex) = false;
    std::unique_ptr<AudioDevice> m_device RT_GUARDED_BY(m_mutex);
    std::unique_ptr<AudioProcessor> m_processor RT_GUARDED_BY(m_mutex);
    std::map<int, std::shared_ptr<Channel>> m_channels RT_GUARDED_BY(m_mutex);
    int m_nextChannel RT_GUARDED_BY(m_mutex) = 0;
    int m_sending RT_GUARDED_BY(m_mutex) = -1;
    int m_playingCount RT_GUARDED_BY(m_mutex) = 0;
    // The playing channels, for the playout thread, which must never wait for m_mutex: the
    // control calls hold it while they join that thread. Taken after m_mutex, never before.
    CRtMutexThread m_playingMutex;
    std::vector<std::shared_ptr<Channel>> m_playing RT_GUARDED_BY(m_playingMutex);
    std::atomic<unsigned> m_micVolume{kMaxVolume};
    std::atomic<unsigned> m_speakerVolume{kMaxVolume};

    // Set before the capture thread starts and cleared after it ends: that thread's own.
    std::shared_ptr<Channel> m_captureChannel;
    AudioProcessor* m_captureProcessor = nullptr;
    CaptureThread m_capture;

    // The playout thread's own.
    AudioMixer m_mixer;
    std::shared_ptr<Channel> m_mixed[kMaxMixedChannels];
    PlayChannel* m_mixedPlay[kMaxMixedChannels];
    AudioProcessor* m_playoutProcessor = nullptr;
    PlayoutThread m_playout;

    VoiceEngine(const VoiceEngine&) = delete;
    VoiceEngine& operator=(const VoiceEngine&) = delete;
};

}  // namespace voe

#endif
