/*
 * Sits between the audio component and the voice engine, holding one send channel and a table of
 * play channels. Init fetches the engine's interfaces and must succeed before sending or playing
 * can work; UnInit gives them back and nulls the members, so later calls stop at their checks.
 * While sending, Process stores a level taken from the recorded audio, and SendRtp passes that
 * level to the sink with the next packet and clears it. Received packets go the other way, through
 * the channel's AudioChannel into the engine.
 */
#include "conference/VoiceEngineWrapper/CVoeImp.h"

#include <cmath>
#include <cstring>

#include "conference/VoiceEngine/CodecInst.h"
#include "conference/VoiceEngine/VoEAudioProcessing.h"
#include "conference/VoiceEngine/VoEBase.h"
#include "conference/VoiceEngine/VoECodec.h"
#include "conference/VoiceEngine/VoEExternalMedia.h"
#include "conference/VoiceEngine/VoEHardware.h"
#include "conference/VoiceEngine/VoENetwork.h"
#include "conference/VoiceEngine/VoEVolumeControl.h"
#include "conference/VoiceEngine/VoiceEngine.h"
#include "conference/VoiceEngineWrapper/AudioChannel.h"
#include "conference/VoiceEngineWrapper/BVKVOELog.h"
#include "conference/VoiceEngineWrapper/CAutoLock.h"
#include "conference/VoiceEngineWrapper/CResampler.h"
#include "conference/VoiceEngineWrapper/CSpeexTranscoder.h"

namespace {

// Payload types by send codec; -1 selects nothing. Codec 7 sends as codec 3 (L16).
const int s_PayLoadList[8] = {-1, 0, 8, 108, 103, 102, 120, -1};
// 13 is the static RTP payload type for comfort noise. The other three lie in the dynamic range,
// so they have to agree with the numbers the engine gives its own codecs.
const unsigned char s_CNList[4] = {13, 98, 99, 100};

constexpr BVKVoeCodec kSpeexCodec = 7;
constexpr int kL16Index = 3;
constexpr unsigned kWarningsAndErrors = 6;
constexpr int kRtpHeader = 12;

bool IsComfortNoise(int payloadType) {
    for (unsigned char type : s_CNList)
        if (payloadType == type) return true;
    return false;
}

void LogCodec(IBVKVoiceEngineSink* sink, const char* prefix, const voe::CodecInst& codec) {
    BVKVOELog(sink, "%spltype = %d, plname = %s, freq = %d, pacsize = %d, channel = %d, rate = %d",
              prefix, codec.pltype, codec.plname, codec.plfreq, codec.pacsize,
              static_cast<int>(codec.channels), codec.rate);
}

// Takes the pointer by reference so that the member itself becomes null and a second UnInit finds
// nothing to release.
template <class Interface>
void ReleaseInterface(Interface*& which) {
    if (which) which->Release();
    which = nullptr;
}

}  // namespace

bool CreateBVKVoiceEngine(IBVKVoiceEngine*& engine) {
    if (engine) return false;
    engine = new CVoeImp();
    return true;
}

void DestroyBVKVoiceEngine(IBVKVoiceEngine* engine) { delete engine; }

CVoeImp::CVoeImp() = default;

// UnInit leaves the play-channel table alone, so the entries that DestroyPlayChannel did not
// remove are freed here.
CVoeImp::~CVoeImp() {
    UnInit();
    CAutoLock lock(m_lock);
    for (auto& entry : m_channels) delete entry.second;
    m_channels.clear();
}

// Undoes a partly finished Init. UnInit tests the channel and each interface before using it, so
// it can run from whichever step failed.
bool CVoeImp::Fail() {
    UnInit();
    return false;
}

bool CVoeImp::Init(IBVKVoiceEngineSink* sink) {
    // Refused while an engine exists, since a second one would overwrite pointers that still have
    // to be released.
    if (!sink || m_engine) return false;
    // Set before the trace callback is registered, because Print logs through it from then on.
    m_sink = sink;
    m_engine = voe::VoiceEngine::Create();
    if (!m_engine) return Fail();
    m_engine->SetTraceFilter(kWarningsAndErrors);
    m_engine->SetTraceCallback(this);
    m_base = voe::VoEBase::GetInterface(m_engine);
    if (!m_base || m_base->Init() < 0) return Fail();
    m_codec = voe::VoECodec::GetInterface(m_engine);
    if (!m_codec) return Fail();
    BVKVOELog(m_sink, "TbVoe:------------------Codec Supported--------------------------------");
    for (int i = 0; i < m_codec->NumOfCodecs(); ++i) {
        voe::CodecInst codec;
        if (m_codec->GetCodec(i, codec) == 0) LogCodec(m_sink, "TbVoe:", codec);
    }
    BVKVOELog(m_sink, "TbVoe:------------------Codec Supported--------------------------------");
    m_network = voe::VoENetwork::GetInterface(m_engine);
    m_hardware = voe::VoEHardware::GetInterface(m_engine);
    m_volume = voe::VoEVolumeControl::GetInterface(m_engine);
    m_processing = voe::VoEAudioProcessing::GetInterface(m_engine);
    m_media = voe::VoEExternalMedia::GetInterface(m_engine);
    if (!m_network || !m_hardware || !m_volume || !m_processing || !m_media) return Fail();
    m_sendChannel = m_base->CreateChannel();
    if (m_sendChannel < 0) {
        // Whatever negative code came back is folded into -1, the member's value for no channel.
        m_sendChannel = -1;
        return Fail();
    }
    // From here on the engine hands this channel's packets to SendRtp and SendRtcp.
    if (m_network->RegisterExternalTransport(m_sendChannel, *this) != 0) return Fail();
    return true;
}

// The order matters: the send channel is taken down while m_base and m_network are still held, and
// the interfaces are released before the engine they came from is deleted.
void CVoeImp::UnInit() {
    StopSend();
    if (m_sendChannel >= 0 && m_base) {
        if (m_network) m_network->DeRegisterExternalTransport(m_sendChannel);
        m_base->DeleteChannel(m_sendChannel);
        m_sendChannel = -1;
    }
    ReleaseInterface(m_base);
    ReleaseInterface(m_codec);
    ReleaseInterface(m_network);
    ReleaseInterface(m_hardware);
    ReleaseInterface(m_volume);
    ReleaseInterface(m_processing);
    ReleaseInterface(m_media);
    // Deleting the engine ends its threads, so the transcoder has no user left after it.
    voe::VoiceEngine::Delete(m_engine);
    delete m_resampler;
    m_resampler = nullptr;
    delete m_transcoder;
    m_transcoder = nullptr;
}

bool CVoeImp::GetRecordDeviceNum(int& count) {
    return m_hardware && m_hardware->GetNumOfRecordingDevices(count) >= 0;
}

bool CVoeImp::GetPlayoutDeviceNum(int& count) {
    return m_hardware && m_hardware->GetNumOfPlayoutDevices(count) >= 0;
}

bool CVoeImp::GetRecordDeviceName(int index, char* name) {
    // The engine call also fills in an identifier for the device; it needs the room, but the
    // caller gets only the name.
    char guid[128];
    std::memset(guid, 0, sizeof(guid));
    return m_hardware && m_hardware->GetRecordingDeviceName(index, name, guid) >= 0;
}

bool CVoeImp::GetPlayoutDeviceName(int index, char* name) {
    char guid[128];
    std::memset(guid, 0, sizeof(guid));
    return m_hardware && m_hardware->GetPlayoutDeviceName(index, name, guid) >= 0;
}

bool CVoeImp::SetRecordDevice(int index) {
    return m_hardware && m_hardware->SetRecordingDevice(index, voe::kStereoBoth) >= 0;
}

bool CVoeImp::SetPlayoutDevice(int index) {
    return m_hardware && m_hardware->SetPlayoutDevice(index) >= 0;
}

bool CVoeImp::StartSend(BVKVoeCodec codec, int, bool dropComfortNoise) {
    if (m_sendChannel < 0 || !m_codec || !m_network || !m_base) return false;
    m_sendCodec = codec;
    // Callers pass 1 to 7; anything outside the table selects nothing.
    if (codec < 0 || codec > kSpeexCodec) return false;
    // Codec 7 looks up entry 3 and so asks the engine for type 108, just as codec 3 does; codec 6
    // gives 120. Codec 0 gives -1, which skips the search below and makes the call return false.
    int payloadType = s_PayLoadList[codec == kSpeexCodec ? kL16Index : codec];
    voe::CodecInst found;
    bool haveCodec = false;
    for (int i = 0; payloadType >= 0 && i < m_codec->NumOfCodecs(); ++i) {
        if (m_codec->GetCodec(i, found) == 0 && found.pltype == payloadType) {
            haveCodec = true;
            break;
        }
    }
    if (!haveCodec) return false;
    LogCodec(m_sink, "Get Appointed Codec : ", found);
    // Stored before sending starts, so that the capture thread's first packets already obey it.
    m_dropComfortNoise = dropComfortNoise;
    m_codec->SetSendCodec(m_sendChannel, found);
    if (m_base->StartSend(m_sendChannel) != 0) return false;
    // Makes the engine call Process with this channel's recorded audio, the source of the level;
    // StopSend takes the registration back.
    m_media->RegisterExternalMediaProcessing(m_sendChannel, voe::kRecordingPerChannel, *this);
    m_level = 0;
    return true;
}

// Without a send channel this does nothing, which lets UnInit call it unconditionally. The
// transcoder is kept, so speex packets after a restart continue its sequence numbers and
// timestamps.
void CVoeImp::StopSend() {
    if (m_sendChannel < 0 || !m_base) return;
    m_base->StopSend(m_sendChannel);
    if (m_media)
        m_media->DeRegisterExternalMediaProcessing(m_sendChannel, voe::kRecordingPerChannel);
    m_level = 0;
}

bool CVoeImp::CreatePlayChannel(int& channel) {
    if (!m_base) return false;
    channel = m_base->CreateChannel();
    if (channel < 0) return false;
    if (m_network->RegisterExternalTransport(channel, *this) != 0) return false;
    CAutoLock lock(m_lock);
    // For a new id the map yields null, which delete ignores; an entry still held under the same
    // id is replaced.
    AudioChannel*& entry = m_channels[channel];
    delete entry;
    entry = new AudioChannel(channel);
    return true;
}

bool CVoeImp::ReceivedRTPPacket(int channel, unsigned char* rtp, int length) {
    CAutoLock lock(m_lock);
    auto it = m_channels.find(channel);
    // A packet for an unknown channel is dropped quietly. The result is true on every path, so it
    // does not tell whether the packet reached the engine.
    if (it == m_channels.end() || !rtp || length <= 0) return true;
    unsigned char* packet = nullptr;
    int packetLength = 0;
    if (!it->second->ProcessOnReceivePacket(rtp, length, packet, packetLength)) return true;
    // The engine copies the packet before this returns; handing it over under the lock keeps
    // a concurrent call for the same channel from rewriting the converted packet meanwhile.
    if (packetLength > 0 && m_network)
        m_network->ReceivedRTPPacket(channel, packet, static_cast<size_t>(packetLength));
    return true;
}

void CVoeImp::DestroyPlayChannel(int channel) {
    // The send channel belongs to Init and UnInit and must not be deleted through this call.
    if (m_base && channel >= 0 && channel != m_sendChannel) {
        m_base->DeleteChannel(channel);
        m_network->DeRegisterExternalTransport(channel);
    }
    CAutoLock lock(m_lock);
    auto it = m_channels.find(channel);
    if (it == m_channels.end()) return;
    delete it->second;
    m_channels.erase(it);
}

bool CVoeImp::StartPlay(int channel) {
    if (!m_base || channel < 0 || channel == m_sendChannel) return false;
    // The result of StartPlayout is not passed on: true means only that the id was acceptable and
    // the request was made.
    m_base->StartPlayout(channel);
    return true;
}

void CVoeImp::StopPlay(int channel) {
    if (!m_base || channel < 0 || channel == m_sendChannel) return;
    m_base->StopPlayout(channel);
}

bool CVoeImp::SetVolume(bool microphone, int volume) {
    if (!m_volume) return false;
    unsigned value = static_cast<unsigned>(volume);
    return (microphone ? m_volume->SetMicVolume(value) : m_volume->SetSpeakerVolume(value)) == 0;
}

bool CVoeImp::GetVolume(bool microphone, int& volume) {
    if (!m_volume) return false;
    // A separate variable, so that the caller's volume stays untouched when the engine call fails.
    unsigned value = 0;
    int result = microphone ? m_volume->GetMicVolume(value) : m_volume->GetSpeakerVolume(value);
    if (result != 0) return false;
    volume = static_cast<int>(value);
    return true;
}

bool CVoeImp::SetAudioProcessStatus(BVKVoeAudioProcessType type, bool enable) {
    switch (type) {
        case 0:
            return m_processing && m_processing->SetEcStatus(enable, voe::kEcUnchanged) >= 0;
        case 1:
            return m_processing && m_processing->SetNsStatus(enable, voe::kNsUnchanged) >= 0;
        case 2:
            // Voice-activity detection is a setting of the send channel's codec, unlike the other
            // three, which take no channel. The final false leaves discontinuous transmission
            // enabled.
            return m_codec &&
                   m_codec->SetVADStatus(m_sendChannel, enable, voe::kVadConventional, false) >= 0;
        case 3:
            return m_processing && m_processing->SetAgcStatus(enable, voe::kAgcUnchanged) >= 0;
        default:
            return false;
    }
}

bool CVoeImp::GetAudioProcessStatus(BVKVoeAudioProcessType type, bool& enabled) {
    switch (type) {
        case 0: {
            voe::EcModes mode;
            return m_processing && m_processing->GetEcStatus(enabled, mode) >= 0;
        }
        case 1: {
            voe::NsModes mode;
            return m_processing && m_processing->GetNsStatus(enabled, mode) >= 0;
        }
        case 2: {
            voe::VadModes mode;
            // The engine reports the mode and this flag as well; both are dropped, here and in the
            // other cases.
            bool disabledDtx;
            return m_codec && m_codec->GetVADStatus(m_sendChannel, enabled, mode, disabledDtx) >= 0;
        }
        case 3: {
            voe::AgcModes mode;
            return m_processing && m_processing->GetAgcStatus(enabled, mode) >= 0;
        }
        default:
            return false;
    }
}

bool CVoeImp::SendRtp(const uint8_t* packet, size_t length, const voe::PacketOptions&) {
    // A packet of 12 bytes or fewer has no payload after the fixed header. Packets dropped here
    // are still reported as sent, so the engine sees no transport error.
    if (!packet || length <= static_cast<size_t>(kRtpHeader) || !m_sink) return true;
    // The top bit of the second byte is the RTP marker, not part of the type: 0xE2 masks to 98 and
    // counts as comfort noise.
    bool comfortNoise = IsComfortNoise(packet[1] & 0x7F);
    if (comfortNoise && m_dropComfortNoise) return true;
    unsigned char* bytes = const_cast<unsigned char*>(packet);
    // Comfort noise is not linear PCM, so with speex it goes out as it is rather than through
    // the transcoder.
    if (m_sendCodec == kSpeexCodec && !comfortNoise) {
        // Made on the first speech packet because only then is the SSRC known. If the encoder
        // cannot be made, that packet is dropped and the next one tries again.
        if (!m_transcoder) {
            unsigned int ssrc;
            std::memcpy(&ssrc, packet + 8, 4);
            bool ok = false;
            m_transcoder = new CSpeexTranscoder(m_sink, ssrc, ok);
            if (!ok) {
                delete m_transcoder;
                m_transcoder = nullptr;
                return true;
            }
        }
        unsigned char* speex = nullptr;
        int speexLength = 0;
        // With 320 payload bytes per packet, the first call only fills half of the 640-byte frame
        // and returns false; the second completes it and yields one packet for the sink.
        if (m_transcoder->Transcode(bytes + kRtpHeader, static_cast<int>(length) - kRtpHeader,
                                    speex, speexLength) &&
            speexLength > 0)
            m_sink->OnSendPacket(speex, speexLength, m_level);
        // Cleared even when nothing was sent, so a speex packet carries only a level stored since
        // the previous SendRtp call.
        m_level = 0;
        return true;
    }
    // Comfort noise holds no speech, so it is reported with level 0 whatever Process stored.
    m_sink->OnSendPacket(bytes, static_cast<int>(length), comfortNoise ? 0 : m_level.load());
    m_level = 0;
    return true;
}

// RTCP is discarded but reported as sent; the sink receives RTP only.
bool CVoeImp::SendRtcp(const uint8_t*, size_t) { return true; }

void CVoeImp::Print(voe::TraceLevel, const char* message, int) {
    // Passed as an argument rather than as the format, so that a percent sign in the message is
    // not read as a conversion.
    BVKVOELog(m_sink, "%s", message ? message : "");
}

void CVoeImp::Process(int channel, voe::ProcessingTypes, int16_t* audio, size_t samplesPerChannel,
                      int sampleRateHz, bool stereo) {
    // Only 10 ms mono blocks at 16 kHz from the send channel count; other blocks leave the stored
    // level as it was.
    if (!m_sink || stereo || channel != m_sendChannel || sampleRateHz != 16000 ||
        samplesPerChannel != 160 || !audio)
        return;
    // Widened so that the square fits: -32768 squared is 1073741824. A last sample of -3000 gives
    // a root of 3000 and a level of 150.
    int32_t last = audio[samplesPerChannel - 1];
    // One sample decides, by design: the last of the block, its magnitude over 20.
    double level = std::sqrt(static_cast<double>(last * last)) / 20.0;
    m_level = level >= 65535.0 ? 65535 : static_cast<unsigned short>(level);
}
