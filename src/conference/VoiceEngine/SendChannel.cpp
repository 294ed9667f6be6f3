/*
 * Turns 10 ms capture blocks into RTP packets, all under one lock. A block passes the tap first,
 * then goes to the encoder, which may gather several blocks per packet, or counts as silence and
 * is stood in for by periodic noise packets. Both paths advance the same timestamp, so the
 * receiver's clock runs on through silence. Payloads are written straight behind the header space
 * in the one packet buffer.
 */
#include "conference/VoiceEngine/SendChannel.h"

#include "conference/VoiceEngine/CodecFactory.h"
#include "conference/VoiceEngine/CodecList.h"
#include "conference/VoiceEngine/ComfortNoise.h"
#include "conference/VoiceEngine/VoeTypes.h"

namespace voe {

namespace {
typedef CRtMutexGuardT<CRtMutexThread> Guard;
constexpr size_t kHeader = 12;
}  // namespace

SendChannel::SendChannel(int channel) : m_channel(channel) {
    Guard guard(m_mutex);
    m_timestamp = m_rtp.FirstTimestamp();
}

bool SendChannel::SetSendCodec(const CodecInst& codec) {
    // Made before the lock is taken, so the capture thread doesn't wait for it; a failure keeps
    // the old codec.
    std::unique_ptr<AudioEncoder> encoder = CodecFactory::CreateEncoder(codec);
    if (!encoder) return false;
    Guard guard(m_mutex);
    m_encoder = std::move(encoder);
    m_codec = codec;
    m_haveCodec = true;
    m_collected = 0;
    return true;
}

bool SendChannel::GetSendCodec(CodecInst& codec) {
    Guard guard(m_mutex);
    if (m_haveCodec) codec = m_codec;
    return m_haveCodec;
}

void SendChannel::SetVad(bool enable) {
    Guard guard(m_mutex);
    m_vad = enable;
}

bool SendChannel::Vad() {
    Guard guard(m_mutex);
    return m_vad;
}

void SendChannel::SetTransport(Transport* transport) {
    Guard guard(m_mutex);
    m_transport = transport;
}

bool SendChannel::HasTransport() {
    Guard guard(m_mutex);
    return m_transport != nullptr;
}

void SendChannel::SetMediaProcess(VoEMediaProcess* tap) {
    Guard guard(m_mutex);
    m_tap = tap;
}

void SendChannel::Send(int payloadType, size_t payloadBytes, uint32_t timestamp) {
    // Without a transport the header is still written, so the sequence number advances and the
    // marker is used up.
    m_rtp.WriteHeader(m_packet, payloadType, m_marker, timestamp);
    m_marker = false;
    if (m_transport) m_transport->SendRtp(m_packet, kHeader + payloadBytes, PacketOptions());
}

void SendChannel::SendNoise(const int16_t* block) {
    int payloadType = CodecList::ComfortNoiseTypeFor(m_codec.plfreq);
    // A negative type means no comfort noise for this clock rate, so nothing is sent, though the
    // caller still advances the timestamp.
    if (payloadType < 0) return;
    m_packet[kHeader] = ComfortNoise::LevelOf(block, kBlockSamples);
    Send(payloadType, 1, m_timestamp);
}

void SendChannel::ProcessBlock(int16_t* block, bool voice) {
    Guard guard(m_mutex);
    // The tap gets the block itself, so its changes reach the level check and the encoder.
    if (m_tap)
        m_tap->Process(m_channel, kRecordingPerChannel, block, kBlockSamples, kEngineRateHz, false);
    if (!m_encoder) return;
    // Ticks in 10 ms of the codec's clock: 80 at 8000 Hz, 160 at 16000 Hz.
    const uint32_t blockTicks = static_cast<uint32_t>(m_codec.plfreq / 100);
    // Levels are in -dBov, so larger is quieter: 50 passes as silence, 30 is encoded even without
    // voice.
    if (m_vad && !voice && ComfortNoise::LevelOf(block, kBlockSamples) >= kLoudestSilenceLevel) {
        if (!m_silent) {
            m_encoder->Reset();
            m_collected = 0;
            m_silent = true;
            m_silentBlocks = 0;
        }
        // Sends on silent blocks 0, 10, 20 and so on, so the first goes out at once.
        if (m_silentBlocks++ % kNoiseIntervalBlocks == 0) SendNoise(block);
        m_timestamp += blockTicks;
        return;
    }
    if (m_silent) {
        m_silent = false;
        m_marker = true;  // the first packet of a talk spurt
    }
    // A packet carries the time of its first block: three 160-tick blocks starting at 1000 are
    // stamped 1000, while m_timestamp reaches 1480.
    if (m_collected++ == 0) m_packetTimestamp = m_timestamp;
    m_timestamp += blockTicks;
    int bytes = m_encoder->AddBlock(block, m_packet + kHeader, kMaxPacket - kHeader);
    // Zero means the encoder is still gathering; a negative result ends the packet without sending
    // it.
    if (bytes == 0) return;
    m_collected = 0;
    if (bytes > 0) Send(m_codec.pltype, static_cast<size_t>(bytes), m_packetTimestamp);
}

}  // namespace voe
