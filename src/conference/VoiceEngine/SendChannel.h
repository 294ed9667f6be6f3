#ifndef VOE_SEND_CHANNEL_H
#define VOE_SEND_CHANNEL_H

#include <cstdint>
#include <memory>

#include "conference/VoiceEngine/AudioEncoder.h"
#include "conference/VoiceEngine/CodecInst.h"
#include "conference/VoiceEngine/RtpPacketizer.h"
#include "conference/VoiceEngine/Transport.h"
#include "conference/VoiceEngine/VoEMediaProcess.h"
#include "util/h/RtMutex.h"

namespace voe {

// The send side of one channel: the recording tap, the send codec's encoder, comfort noise
// while voice-activity detection finds silence, and the RTP header; each packet goes to the
// channel's transport. Blocks arrive on the capture thread; the settings change on any thread,
// under the channel's lock, which the capture thread holds for one block at a time. No
// allocation and no logging per block.
class SendChannel {
public:
    explicit SendChannel(int channel);

    // Makes the encoder; false for a codec the engine cannot encode.
    bool SetSendCodec(const CodecInst& codec);
    bool GetSendCodec(CodecInst& codec);
    void SetVad(bool enable);
    bool Vad();
    void SetTransport(Transport* transport);
    bool HasTransport();
    void SetMediaProcess(VoEMediaProcess* tap);

    // One processed capture block; `voice` is what voice-activity detection found in it. Only
    // a quiet block without voice is left to comfort noise: the detector knows speech, not
    // loudness, and takes a steady sound (a tone, a hum, a held note) for background at any
    // level, where comfort noise as loud as the block would drown what it stands in for.
    void ProcessBlock(int16_t* block, bool voice);

private:
    void SendNoise(const int16_t* block) RT_REQUIRES(m_mutex);
    void Send(int payloadType, size_t payloadBytes, uint32_t timestamp) RT_REQUIRES(m_mutex);

    // A silent stretch sends one comfort-noise packet every 100 ms.
    static constexpr int kNoiseIntervalBlocks = 10;
    // The loudest a block may be and still go out as comfort noise, in -dBov: background that a
    // listener barely hears.
    static constexpr uint8_t kLoudestSilenceLevel = 40;
    static constexpr size_t kMaxPacket = 1500;

    const int m_channel;
    CRtMutexThread m_mutex;
    CodecInst m_codec RT_GUARDED_BY(m_mutex);
    bool m_haveCodec RT_GUARDED_BY(m_mutex) = false;
    std::unique_ptr<AudioEncoder> m_encoder RT_GUARDED_BY(m_mutex);
    bool m_vad RT_GUARDED_BY(m_mutex) = false;
    Transport* m_transport RT_GUARDED_BY(m_mutex) = nullptr;
    VoEMediaProcess* m_tap RT_GUARDED_BY(m_mutex) = nullptr;
    RtpPacketizer m_rtp RT_GUARDED_BY(m_mutex);
    uint32_t m_timestamp RT_GUARDED_BY(m_mutex);
    uint32_t m_packetTimestamp RT_GUARDED_BY(m_mutex) = 0;
    int m_collected RT_GUARDED_BY(m_mutex) = 0;
    bool m_silent RT_GUARDED_BY(m_mutex) = false;
    bool m_marker RT_GUARDED_BY(m_mutex) = true;
    int m_silentBlocks RT_GUARDED_BY(m_mutex) = 0;
    uint8_t m_packet[kMaxPacket] RT_GUARDED_BY(m_mutex);
};

}  // namespace voe

#endif
