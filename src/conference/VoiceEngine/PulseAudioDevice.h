#ifndef VOE_PULSE_AUDIO_DEVICE_H
#define VOE_PULSE_AUDIO_DEVICE_H

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "conference/VoiceEngine/AudioDevice.h"
#include "conference/VoiceEngine/Resampler.h"

struct pa_context;
struct pa_operation;
struct pa_stream;
struct pa_threaded_mainloop;

namespace voe {

// Capture and playout through a PulseAudio server (PipeWire's too) with the asynchronous API
// on the library's own main loop thread. The device lists are the server's sources and sinks,
// named by their descriptions; streams run at the server's default rate and are converted to
// and from the engine's 16 kHz here. Index -1 is the server's default device.
class PulseAudioDevice : public AudioDevice {
public:
    // Null when no server answers.
    static std::unique_ptr<PulseAudioDevice> Connect();
    ~PulseAudioDevice() override;

    int RecordingDevices() override;
    int PlayoutDevices() override;
    bool RecordingDeviceName(int index, char name[kNameSize], char guid[kNameSize]) override;
    bool PlayoutDeviceName(int index, char name[kNameSize], char guid[kNameSize]) override;
    bool SetRecordingDevice(int index) override;
    bool SetPlayoutDevice(int index) override;

    bool StartRecording() override;
    bool ReadBlock(int16_t* block) override;
    void StopRecording() override;
    bool StartPlayout() override;
    bool AwaitPlayout() override;
    void WriteBlock(const int16_t* block) override;
    void StopPlayout() override;

    struct Entry {
        std::string name;
        std::string description;
    };

private:
    PulseAudioDevice() = default;
    bool Open();
    void RefreshLists();
    void WaitFor(pa_operation* operation);
    pa_stream* OpenStream(bool record, const std::string& device);
    void CloseStream(pa_stream*& stream);
    static void OnRead(pa_stream* stream, size_t bytes, void* self);
    static void OnSignal(pa_stream* stream, size_t bytes, void* self);

    pa_threaded_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
    unsigned m_rate = 48000;
    // Written under the main loop's lock.
    std::vector<Entry> m_sources;
    std::vector<Entry> m_sinks;
    std::string m_source;  // empty: the default
    std::string m_sink;
    pa_stream* m_record = nullptr;
    pa_stream* m_play = nullptr;
    bool m_playing = false;
    std::unique_ptr<Resampler> m_toDevice;    // playout thread
    std::unique_ptr<Resampler> m_fromDevice;  // main loop thread

    // Captured 16 kHz samples waiting for the capture thread.
    std::mutex m_captureMutex;
    std::condition_variable m_captured;
    std::vector<int16_t> m_ring;
    size_t m_ringStart = 0;
    size_t m_ringCount = 0;
    bool m_recording = false;
};

}  // namespace voe

#endif
