/*
 * Plays and captures through a PulseAudio server, converting between the server's rate and the
 * engine's 16 kHz. A threaded main loop runs the callbacks; its lock guards the streams and device
 * lists, and waiting on the loop releases that lock until a callback signals. Captured sound goes
 * from OnRead through a resampler into a ring under a separate mutex, where ReadBlock takes it in
 * 10 ms blocks. For playout, AwaitPlayout waits for room and WriteBlock resamples and hands over
 * the block.
 */
#include "conference/VoiceEngine/PulseAudioDevice.h"

#include <pulse/pulseaudio.h>

#include <algorithm>

#include "conference/VoiceEngine/DeviceName.h"
#include "conference/VoiceEngine/VoeTypes.h"

namespace voe {

namespace {

// Half a second of 16 kHz capture waits at most; older samples give way.
constexpr size_t kRingSamples = kEngineRateHz / 2;
// Samples in 10 ms at 192000 Hz, the highest rate taken from the server, plus 16 spare: 1936.
constexpr int kDeviceBlockMax = 192000 / 100 + 16;

// Holds the main loop's lock for a scope. Callbacks run on the loop's thread with the lock already
// held, so they must not use this.
class LoopLock {
public:
    explicit LoopLock(pa_threaded_mainloop* loop) : m_loop(loop) {
        pa_threaded_mainloop_lock(loop);
    }
    ~LoopLock() { pa_threaded_mainloop_unlock(m_loop); }

private:
    pa_threaded_mainloop* m_loop;
};

// Only wakes the waiter in Open, which reads the new state for itself.
void OnContextState(pa_context*, void* loop) {
    pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0);
}

// Lives on the stack of RefreshLists, which must wait for the operation to end before it returns.
struct ListRequest {
    pa_threaded_mainloop* loop;
    std::vector<PulseAudioDevice::Entry>* entries;
};

// Called once for each source and then once more with eol set, at the end or on an error; that
// last call wakes WaitFor.
void OnSource(pa_context*, const pa_source_info* info, int eol, void* data) {
    ListRequest* request = static_cast<ListRequest*>(data);
    if (eol || !info) {
        pa_threaded_mainloop_signal(request->loop, 0);
        return;
    }
    request->entries->push_back(
        {info->name ? info->name : "", info->description ? info->description : ""});
}

void OnSink(pa_context*, const pa_sink_info* info, int eol, void* data) {
    ListRequest* request = static_cast<ListRequest*>(data);
    if (eol || !info) {
        pa_threaded_mainloop_signal(request->loop, 0);
        return;
    }
    request->entries->push_back(
        {info->name ? info->name : "", info->description ? info->description : ""});
}

struct RateRequest {
    pa_threaded_mainloop* loop;
    unsigned rate;
};

void OnServerInfo(pa_context*, const pa_server_info* info, void* data) {
    RateRequest* request = static_cast<RateRequest*>(data);
    // A rate outside this range, or no answer, leaves the rate the request came with. The bounds
    // matter to the buffers sized by kDeviceBlockMax.
    if (info && info->sample_spec.rate >= 8000 && info->sample_spec.rate <= 192000)
        request->rate = info->sample_spec.rate;
    pa_threaded_mainloop_signal(request->loop, 0);
}

void OnStreamState(pa_stream*, void* loop) {
    pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0);
}

}  // namespace

std::unique_ptr<PulseAudioDevice> PulseAudioDevice::Connect() {
    std::unique_ptr<PulseAudioDevice> device(new PulseAudioDevice());
    // On failure the destructor releases whatever Open had set up by then.
    if (!device->Open()) return nullptr;
    return device;
}

bool PulseAudioDevice::Open() {
    m_loop = pa_threaded_mainloop_new();
    if (!m_loop) return false;
    m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), "confdesk");
    if (!m_context) return false;
    pa_context_set_state_callback(m_context, OnContextState, m_loop);
    // The flag keeps the client library from starting a server where none is running.
    if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) return false;
    if (pa_threaded_mainloop_start(m_loop) < 0) return false;
    // Held while the state is checked, so a change cannot slip in between the check and the wait.
    LoopLock lock(m_loop);
    for (;;) {
        pa_context_state_t state = pa_context_get_state(m_context);
        if (state == PA_CONTEXT_READY) break;
        if (!PA_CONTEXT_IS_GOOD(state)) return false;
        pa_threaded_mainloop_wait(m_loop);
    }
    RateRequest request{m_loop, m_rate};
    WaitFor(pa_context_get_server_info(m_context, OnServerInfo, &request));
    m_rate = request.rate;
    return true;
}

PulseAudioDevice::~PulseAudioDevice() {
    if (m_loop) {
        {
            // The lock must be given up before the loop is stopped: stopping waits for the loop's
            // thread, which needs the lock to finish.
            LoopLock lock(m_loop);
            CloseStream(m_record);
            CloseStream(m_play);
            if (m_context) pa_context_disconnect(m_context);
        }
        pa_threaded_mainloop_stop(m_loop);
    }
    if (m_context) pa_context_unref(m_context);
    if (m_loop) pa_threaded_mainloop_free(m_loop);
}

// Call with the loop lock held. A signal wakes waiters for any reason, so the operation's state is
// checked again after each one.
void PulseAudioDevice::WaitFor(pa_operation* operation) {
    if (!operation) return;
    while (pa_operation_get_state(operation) == PA_OPERATION_RUNNING)
        pa_threaded_mainloop_wait(m_loop);
    pa_operation_unref(operation);
}

// Call with the loop lock held. Waiting releases it, so the lists are filled aside and swapped in
// at the end; other threads never see one half filled.
void PulseAudioDevice::RefreshLists() {
    std::vector<Entry> sources, sinks;
    ListRequest sourceRequest{m_loop, &sources};
    ListRequest sinkRequest{m_loop, &sinks};
    WaitFor(pa_context_get_source_info_list(m_context, OnSource, &sourceRequest));
    WaitFor(pa_context_get_sink_info_list(m_context, OnSink, &sinkRequest));
    m_sources.swap(sources);
    m_sinks.swap(sinks);
}

int PulseAudioDevice::RecordingDevices() {
    LoopLock lock(m_loop);
    RefreshLists();
    return static_cast<int>(m_sources.size());
}

int PulseAudioDevice::PlayoutDevices() {
    LoopLock lock(m_loop);
    RefreshLists();
    return static_cast<int>(m_sinks.size());
}

// The index refers to the lists as last fetched by RecordingDevices or PlayoutDevices; before
// either has run, every index is refused.
bool PulseAudioDevice::RecordingDeviceName(int index, char name[kNameSize], char guid[kNameSize]) {
    LoopLock lock(m_loop);
    if (index < 0 || static_cast<size_t>(index) >= m_sources.size()) return false;
    // People see the description; the guid is the server's own name for the source, the one
    // OpenStream connects by.
    CopyDeviceName(m_sources[index].description.c_str(), name, kNameSize);
    CopyDeviceName(m_sources[index].name.c_str(), guid, kNameSize);
    return true;
}

bool PulseAudioDevice::PlayoutDeviceName(int index, char name[kNameSize], char guid[kNameSize]) {
    LoopLock lock(m_loop);
    if (index < 0 || static_cast<size_t>(index) >= m_sinks.size()) return false;
    CopyDeviceName(m_sinks[index].description.c_str(), name, kNameSize);
    CopyDeviceName(m_sinks[index].name.c_str(), guid, kNameSize);
    return true;
}

bool PulseAudioDevice::SetRecordingDevice(int index) {
    LoopLock lock(m_loop);
    // An empty name makes OpenStream pass null, which lets the server pick its default. The choice
    // counts from the next stream opened; a running one is not moved.
    if (index == -1) {
        m_source.clear();
        return true;
    }
    if (index < 0 || static_cast<size_t>(index) >= m_sources.size()) return false;
    m_source = m_sources[index].name;
    return true;
}

bool PulseAudioDevice::SetPlayoutDevice(int index) {
    LoopLock lock(m_loop);
    if (index == -1) {
        m_sink.clear();
        return true;
    }
    if (index < 0 || static_cast<size_t>(index) >= m_sinks.size()) return false;
    m_sink = m_sinks[index].name;
    return true;
}

// Call with the loop lock held. Connects a mono 16-bit stream and waits until it is ready; a null
// result means it failed and has been released.
pa_stream* PulseAudioDevice::OpenStream(bool record, const std::string& device) {
    pa_sample_spec spec;
    spec.format = PA_SAMPLE_S16LE;
    spec.rate = m_rate;
    spec.channels = 1;
    pa_stream* stream = pa_stream_new(m_context, record ? "capture" : "playout", &spec, nullptr);
    if (!stream) return nullptr;
    pa_stream_set_state_callback(stream, OnStreamState, m_loop);
    // 10 ms in bytes: at 48000 Hz that is 480 samples, so 960 bytes, and the playout target of
    // four blocks is 3840 bytes or 40 ms.
    uint32_t blockBytes = static_cast<uint32_t>(pa_usec_to_bytes(10000, &spec));
    pa_buffer_attr attr;
    attr.maxlength = static_cast<uint32_t>(-1);
    attr.prebuf = static_cast<uint32_t>(-1);
    attr.minreq = blockBytes;
    attr.tlength = 4 * blockBytes;
    attr.fragsize = blockBytes;
    const char* name = device.empty() ? nullptr : device.c_str();
    int result;
    if (record) {
        pa_stream_set_read_callback(stream, OnRead, this);
        result = pa_stream_connect_record(stream, name, &attr, PA_STREAM_ADJUST_LATENCY);
    } else {
        pa_stream_set_write_callback(stream, OnSignal, this);
        result = pa_stream_connect_playback(stream, name, &attr, PA_STREAM_ADJUST_LATENCY, nullptr,
                                            nullptr);
    }
    if (result < 0) {
        pa_stream_unref(stream);
        return nullptr;
    }
    for (;;) {
        pa_stream_state_t state = pa_stream_get_state(stream);
        if (state == PA_STREAM_READY) return stream;
        if (!PA_STREAM_IS_GOOD(state)) {
            pa_stream_unref(stream);
            return nullptr;
        }
        pa_threaded_mainloop_wait(m_loop);
    }
}

// Call with the loop lock held. Callbacks are taken off first, so that none runs for this stream
// while it is being shut down. The caller's pointer is cleared, which makes a second call
// harmless.
void PulseAudioDevice::CloseStream(pa_stream*& stream) {
    if (!stream) return;
    pa_stream_set_read_callback(stream, nullptr, nullptr);
    pa_stream_set_write_callback(stream, nullptr, nullptr);
    pa_stream_set_state_callback(stream, nullptr, nullptr);
    pa_stream_disconnect(stream);
    pa_stream_unref(stream);
    stream = nullptr;
}

void PulseAudioDevice::OnRead(pa_stream* stream, size_t, void* data) {
    PulseAudioDevice* self = static_cast<PulseAudioDevice*>(data);
    const void* bytes = nullptr;
    size_t length = 0;
    if (pa_stream_peek(stream, &bytes, &length) < 0) return;
    // Nothing was peeked, so there is nothing to drop.
    if (length == 0) return;
    // Null bytes with a length mean a hole in the recording; it adds nothing to the ring but must
    // still be dropped below.
    if (bytes && self->m_fromDevice) {
        const int16_t* samples = static_cast<const int16_t*>(bytes);
        size_t count = length / 2;
        int16_t converted[kDeviceBlockMax];
        std::lock_guard<std::mutex> lock(self->m_captureMutex);
        while (count > 0) {
            // Half the output size, because the lowest rate taken from the server, 8000 Hz,
            // doubles in samples on the way to 16000: 968 in, about 1936 out.
            size_t step = std::min<size_t>(count, kDeviceBlockMax / 2);
            size_t got = self->m_fromDevice->Process(samples, step, converted, kDeviceBlockMax);
            for (size_t i = 0; i < got; ++i) {
                // A full ring loses its oldest sample, so a slow reader hears recent sound and
                // this callback never waits for it.
                if (self->m_ringCount == kRingSamples) {
                    self->m_ringStart = (self->m_ringStart + 1) % kRingSamples;
                    --self->m_ringCount;
                }
                self->m_ring[(self->m_ringStart + self->m_ringCount++) % kRingSamples] =
                    converted[i];
            }
            samples += step;
            count -= step;
        }
        self->m_captured.notify_all();
    }
    pa_stream_drop(stream);
}

// The server has room for more playout, so AwaitPlayout is woken to measure it again.
void PulseAudioDevice::OnSignal(pa_stream*, size_t, void* data) {
    pa_threaded_mainloop_signal(static_cast<PulseAudioDevice*>(data)->m_loop, 0);
}

bool PulseAudioDevice::StartRecording() {
    {
        // This mutex is released before the loop lock is taken. OnRead takes them the other way
        // round, loop lock first, so holding both here could deadlock.
        std::lock_guard<std::mutex> lock(m_captureMutex);
        m_ring.assign(kRingSamples, 0);
        m_ringStart = m_ringCount = 0;
        m_recording = true;
    }
    LoopLock lock(m_loop);
    if (m_record) return true;
    // Must exist before the stream opens, since OnRead can run as soon as OpenStream waits.
    m_fromDevice = std::make_unique<Resampler>(static_cast<int>(m_rate), kEngineRateHz);
    m_record = OpenStream(true, m_source);
    return m_record != nullptr;
}

// Blocks until 10 ms are in the ring or recording stops. The loop lock is not taken, so OnRead can
// go on filling the ring.
bool PulseAudioDevice::ReadBlock(int16_t* block) {
    std::unique_lock<std::mutex> lock(m_captureMutex);
    m_captured.wait(lock, [this] { return !m_recording || m_ringCount >= kBlockSamples; });
    if (!m_recording) return false;
    for (int i = 0; i < kBlockSamples; ++i) {
        block[i] = m_ring[m_ringStart];
        m_ringStart = (m_ringStart + 1) % kRingSamples;
    }
    m_ringCount -= kBlockSamples;
    return true;
}

void PulseAudioDevice::StopRecording() {
    {
        // Wakes a blocked ReadBlock, which then returns false; the scope ends before the loop lock
        // is taken, as in StartRecording.
        std::lock_guard<std::mutex> lock(m_captureMutex);
        m_recording = false;
        m_captured.notify_all();
    }
    LoopLock lock(m_loop);
    CloseStream(m_record);
}

bool PulseAudioDevice::StartPlayout() {
    LoopLock lock(m_loop);
    if (m_play) return true;
    m_toDevice = std::make_unique<Resampler>(kEngineRateHz, static_cast<int>(m_rate));
    m_play = OpenStream(false, m_sink);
    m_playing = m_play != nullptr;
    return m_playing;
}

bool PulseAudioDevice::AwaitPlayout() {
    LoopLock lock(m_loop);
    // One block in bytes at the device's rate, two per sample: 960 at 48000 Hz.
    size_t bytes = m_rate / 100 * 2;
    // The server asks for more as it plays, so waiting for room paces this thread.
    while (m_playing && m_play && pa_stream_writable_size(m_play) < bytes &&
           PA_STREAM_IS_GOOD(pa_stream_get_state(m_play)))
        pa_threaded_mainloop_wait(m_loop);
    // Checked again because the wait may have ended through StopPlayout or a failed stream; false
    // ends the playout thread's loop.
    return m_playing && m_play && PA_STREAM_IS_GOOD(pa_stream_get_state(m_play));
}

void PulseAudioDevice::WriteBlock(const int16_t* block) {
    int16_t converted[kDeviceBlockMax];
    // Converted before the lock is taken, so that the loop is not held up by the resampling.
    size_t count = m_toDevice->Process(block, kBlockSamples, converted, kDeviceBlockMax);
    LoopLock lock(m_loop);
    // Playout may have stopped since AwaitPlayout returned. With no free function given, the
    // library copies the samples, so the stack buffer may go.
    if (m_playing && m_play)
        pa_stream_write(m_play, converted, count * 2, nullptr, 0, PA_SEEK_RELATIVE);
}

void PulseAudioDevice::StopPlayout() {
    LoopLock lock(m_loop);
    m_playing = false;
    // AwaitPlayout can only go on once this lock is released, and by then it finds m_playing false
    // and m_play null.
    pa_threaded_mainloop_signal(m_loop, 0);
    CloseStream(m_play);
}

}  // namespace voe
