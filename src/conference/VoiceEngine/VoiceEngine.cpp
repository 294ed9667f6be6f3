#include "conference/VoiceEngine/VoiceEngine.h"

#include "conference/VoiceEngine/AudioDeviceFactory.h"
#include "conference/VoiceEngine/Channel.h"

namespace voe {

namespace {
typedef CRtMutexGuardT<CRtMutexThread> Guard;

void ApplyGain(int16_t* block, unsigned volume) {
    if (volume >= 255) return;
    for (int i = 0; i < kBlockSamples; ++i)
        block[i] = static_cast<int16_t>(block[i] * static_cast<int>(volume) / 255);
}
}  // namespace

VoiceEngine* VoiceEngine::Create() { return new VoiceEngine(); }

bool VoiceEngine::Delete(VoiceEngine*& engine) {
    if (!engine) return false;
    engine->Terminate();
    delete engine;
    engine = nullptr;
    return true;
}

VoiceEngine::~VoiceEngine() { Terminate(); }

int VoiceEngine::SetTraceFilter(unsigned filter) {
    m_trace.SetFilter(filter);
    return 0;
}

int VoiceEngine::SetTraceCallback(TraceCallback* callback) {
    m_trace.SetCallback(callback);
    return 0;
}

int VoiceEngine::Init() {
    Guard guard(m_mutex);
    if (m_initialised) return 0;
    m_processor = std::make_unique<AudioProcessor>();
    if (!m_processor->IsValid()) {
        m_trace.Write(kTraceError, "VoiceEngine::Init: the audio processing cannot start");
        m_processor.reset();
        return -1;
    }
    m_device = AudioDeviceFactory::Create(m_trace);
    if (!m_device) {
        m_processor.reset();
        return -1;
    }
    m_processor->SetEchoPath(m_device->HasEchoPath());
    m_initialised = true;
    return 0;
}

int VoiceEngine::Terminate() {
    Guard guard(m_mutex);
    if (!m_initialised) return 0;
    StopCapture();
    if (m_playout.Running()) {
        m_device->StopPlayout();
        m_playout.Join();
    }
    m_playingCount = 0;
    {
        Guard playingGuard(m_playingMutex);
        m_playing.clear();
    }
    m_channels.clear();
    m_device.reset();
    m_processor.reset();
    m_initialised = false;
    return 0;
}

std::shared_ptr<Channel> VoiceEngine::Find(int channel) {
    auto it = m_channels.find(channel);
    return it == m_channels.end() ? nullptr : it->second;
}

int VoiceEngine::CreateChannel() {
    Guard guard(m_mutex);
    if (!m_initialised) return -1;
    int id = m_nextChannel++;
    m_channels[id] = std::make_shared<Channel>(id, m_trace);
    return id;
}

int VoiceEngine::DeleteChannel(int channel) {
    Guard guard(m_mutex);
    std::shared_ptr<Channel> found = Find(channel);
    if (!found) return -1;
    if (m_sending == channel) StopCapture();
    if (found->playing) SetPlaying(found, false);
    m_channels.erase(channel);
    if (m_playingCount == 0 && m_playout.Running()) {
        m_device->StopPlayout();
        m_playout.Join();
    }
    return 0;
}

void VoiceEngine::StopCapture() {
    if (m_sending < 0) return;
    m_device->StopRecording();
    m_capture.Join();
    m_captureChannel.reset();
    m_sending = -1;
}

int VoiceEngine::StartSend(int channel) {
    Guard guard(m_mutex);
    std::shared_ptr<Channel> found = Find(channel);
    if (!found) return -1;
    if (m_sending == channel) return 0;
    CodecInst codec;
    if (m_sending >= 0 || !found->send.GetSendCodec(codec) || !found->send.HasTransport())
        return -1;
    if (!m_device->StartRecording()) {
        m_trace.Write(kTraceError, "VoiceEngine::StartSend: the microphone cannot start");
        m_device->StopRecording();
        return -1;
    }
    m_processor->SetEchoDelayMs(m_device->EchoDelayMs());
    m_captureChannel = found;
    m_captureProcessor = m_processor.get();
    m_sending = channel;
    m_capture.Start(*m_device, [this](int16_t* block) { OnCaptureBlock(block); });
    return 0;
}

int VoiceEngine::StopSend(int channel) {
    Guard guard(m_mutex);
    if (!Find(channel)) return -1;
    if (m_sending == channel) StopCapture();
    return 0;
}

void VoiceEngine::OnCaptureBlock(int16_t* block) {
    ApplyGain(block, m_micVolume.load(std::memory_order_relaxed));
    bool voice = true;
    m_captureProcessor->ProcessCapture(block, voice);
    m_captureChannel->send.ProcessBlock(block, voice);
}

int VoiceEngine::StartPlayout(int channel) {
    Guard guard(m_mutex);
    std::shared_ptr<Channel> found = Find(channel);
    if (!found) return -1;
    if (found->playing) return 0;
    if (!m_playout.Running()) {
        if (!m_device->StartPlayout()) {
            m_trace.Write(kTraceError, "VoiceEngine::StartPlayout: the speaker cannot start");
            m_device->StopPlayout();
            return -1;
        }
        m_playoutProcessor = m_processor.get();
        m_playout.Start(*m_device, [this](int16_t* block) { OnPlayoutBlock(block); });
    }
    SetPlaying(found, true);
    return 0;
}

int VoiceEngine::StopPlayout(int channel) {
    Guard guard(m_mutex);
    std::shared_ptr<Channel> found = Find(channel);
    if (!found) return -1;
    if (!found->playing) return 0;
    SetPlaying(found, false);
    if (m_playingCount == 0) {
        m_device->StopPlayout();
        m_playout.Join();
    }
    return 0;
}

void VoiceEngine::SetPlaying(const std::shared_ptr<Channel>& channel, bool playing) {
    channel->playing = playing;
    m_playingCount += playing ? 1 : -1;
    Guard guard(m_playingMutex);
    if (playing) {
        m_playing.push_back(channel);
        return;
    }
    for (auto it = m_playing.begin(); it != m_playing.end(); ++it) {
        if (*it == channel) {
            m_playing.erase(it);
            break;
        }
    }
}

void VoiceEngine::OnPlayoutBlock(int16_t* block) {
    size_t count = 0;
    {
        Guard guard(m_playingMutex);
        for (auto& channel : m_playing) {
            if (count == kMaxMixedChannels) break;
            m_mixed[count] = channel;
            m_mixedPlay[count] = &channel->play;
            ++count;
        }
    }
    unsigned volume = m_speakerVolume.load(std::memory_order_relaxed);
    m_mixer.Mix(m_mixedPlay, count, static_cast<int>(volume * 256 / kMaxVolume), block);
    for (size_t i = 0; i < count; ++i) m_mixed[i].reset();
    m_playoutProcessor->AnalyzeRender(block);
}

int VoiceEngine::SetSendCodec(int channel, const CodecInst& codec) {
    Guard guard(m_mutex);
    std::shared_ptr<Channel> found = Find(channel);
    if (!found) return -1;
    return found->send.SetSendCodec(codec) ? 0 : -1;
}

int VoiceEngine::GetSendCodec(int channel, CodecInst& codec) {
    Guard guard(m_mutex);
    std::shared_ptr<Channel> found = Find(channel);
    return found && found->send.GetSendCodec(codec) ? 0 : -1;
}

int VoiceEngine::SetVad(int channel, bool enable, bool disableDtx) {
    Guard guard(m_mutex);
    std::shared_ptr<Channel> found = Find(channel);
    if (!found || !m_processor->SetVadStatus(enable)) return -1;
    found->send.SetVad(enable && !disableDtx);
    return 0;
}

int VoiceEngine::GetVad(int channel, bool& enabled, bool& disabledDtx) {
    Guard guard(m_mutex);
    std::shared_ptr<Channel> found = Find(channel);
    if (!found) return -1;
    enabled = m_processor->VadStatus();
    disabledDtx = !found->send.Vad();
    return 0;
}

int VoiceEngine::SetTransport(int channel, Transport* transport) {
    Guard guard(m_mutex);
    std::shared_ptr<Channel> found = Find(channel);
    if (!found) return -1;
    found->send.SetTransport(transport);
    return 0;
}

int VoiceEngine::ReceivedRtp(int channel, const void* data, size_t length) {
    std::shared_ptr<Channel> found;
    {
        Guard guard(m_mutex);
        found = Find(channel);
    }
    if (!found) return -1;
    return found->play.ReceivePacket(static_cast<const uint8_t*>(data), length) ? 0 : -1;
}

int VoiceEngine::SetTap(int channel, VoEMediaProcess* tap) {
    Guard guard(m_mutex);
    std::shared_ptr<Channel> found = Find(channel);
    if (!found) return -1;
    found->send.SetMediaProcess(tap);
    return 0;
}

int VoiceEngine::RecordingDevices(int& count) {
    Guard guard(m_mutex);
    if (!m_device) return -1;
    count = m_device->RecordingDevices();
    return 0;
}

int VoiceEngine::PlayoutDevices(int& count) {
    Guard guard(m_mutex);
    if (!m_device) return -1;
    count = m_device->PlayoutDevices();
    return 0;
}

int VoiceEngine::RecordingDeviceName(int index, char* name, char* guid) {
    Guard guard(m_mutex);
    if (!m_device || !name || !guid) return -1;
    return m_device->RecordingDeviceName(index, name, guid) ? 0 : -1;
}

int VoiceEngine::PlayoutDeviceName(int index, char* name, char* guid) {
    Guard guard(m_mutex);
    if (!m_device || !name || !guid) return -1;
    return m_device->PlayoutDeviceName(index, name, guid) ? 0 : -1;
}

// A device chosen while it runs takes over at once: the thread stops, the choice is made and
// the thread starts again on the new device.
int VoiceEngine::SetRecordingDevice(int index) {
    Guard guard(m_mutex);
    if (!m_device) return -1;
    bool running = m_capture.Running();
    if (running) {
        m_device->StopRecording();
        m_capture.Join();
    }
    bool chosen = m_device->SetRecordingDevice(index);
    if (running) {
        if (m_device->StartRecording()) {
            m_capture.Start(*m_device, [this](int16_t* block) { OnCaptureBlock(block); });
        } else {
            m_trace.Write(kTraceError, "VoiceEngine::SetRecordingDevice: the microphone stopped");
            m_device->StopRecording();
            m_captureChannel.reset();
            m_sending = -1;
        }
    }
    return chosen ? 0 : -1;
}

int VoiceEngine::SetPlayoutDevice(int index) {
    Guard guard(m_mutex);
    if (!m_device) return -1;
    bool running = m_playout.Running();
    if (running) {
        m_device->StopPlayout();
        m_playout.Join();
    }
    bool chosen = m_device->SetPlayoutDevice(index);
    if (running) {
        if (m_device->StartPlayout()) {
            m_playout.Start(*m_device, [this](int16_t* block) { OnPlayoutBlock(block); });
        } else {
            m_trace.Write(kTraceError, "VoiceEngine::SetPlayoutDevice: the speaker stopped");
            m_device->StopPlayout();
        }
    }
    return chosen ? 0 : -1;
}

int VoiceEngine::SetMicVolume(unsigned volume) {
    if (volume > kMaxVolume) return -1;
    m_micVolume = volume;
    return 0;
}

int VoiceEngine::GetMicVolume(unsigned& volume) {
    Guard guard(m_mutex);
    if (!m_initialised) return -1;
    volume = m_micVolume;
    return 0;
}

int VoiceEngine::SetSpeakerVolume(unsigned volume) {
    if (volume > kMaxVolume) return -1;
    m_speakerVolume = volume;
    return 0;
}

int VoiceEngine::GetSpeakerVolume(unsigned& volume) {
    Guard guard(m_mutex);
    if (!m_initialised) return -1;
    volume = m_speakerVolume;
    return 0;
}

AudioProcessor* VoiceEngine::Processor() {
    Guard guard(m_mutex);
    return m_processor.get();
}

}  // namespace voe
