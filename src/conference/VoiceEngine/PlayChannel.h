#ifndef VOE_PLAY_CHANNEL_H
#define VOE_PLAY_CHANNEL_H

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "conference/VoiceEngine/AudioDecoder.h"
#include "conference/VoiceEngine/ComfortNoise.h"
#include "conference/VoiceEngine/JitterBuffer.h"
#include "conference/VoiceEngine/VoeTypes.h"

namespace voe {

class EngineTrace;

// The receive side of one channel: RTP reader, jitter buffer, a decoder per payload type, loss
// concealment and comfort noise, giving 10 ms blocks at 16 kHz. Packets may come from any
// thread; the blocks are taken on the playout thread only. A packet of a payload type without
// a decoder is dropped, with one log line per channel and kind. Each second of playout that
// was not played whole (a packet late, lost, held for, pushed out, skipped or undecodable)
// gets a log line with what the jitter buffer did in it, so that audio lost at one listener
// can be told from audio that never came.
class PlayChannel {
public:
    PlayChannel(int channel, EngineTrace& trace);
    ~PlayChannel();

    // False when the packet was dropped.
    bool ReceivePacket(const uint8_t* packet, size_t length);
    // Fills `block` and returns true while the channel has something to play; false (and
    // silence) before the first packet and after the stream has drained.
    bool GetBlock(int16_t* block);
    JitterBuffer& Buffer() { return m_buffer; }

private:
    AudioDecoder* DecoderFor(int payloadType);
    void Conceal();
    void ReportSecond();

    static constexpr size_t kFifoSamples = kBlockSamples * 2 + AudioDecoder::kMaxPacketSamples;
    enum { kPcmuSlot, kPcmaSlot, kL16Slot, kOpusSlot, kIsacSlot, kIlbcSlot, kDecoderSlots };
    static constexpr int kBlocksPerReport = 100;  // a second

    int m_channel;
    EngineTrace& m_trace;
    JitterBuffer m_buffer;
    std::atomic<bool> m_loggedUnknown{false};

    // Playout thread only.
    JitterBuffer::Packet m_packet;
    std::unique_ptr<AudioDecoder> m_decoders[kDecoderSlots];
    AudioDecoder* m_lastDecoder = nullptr;
    size_t m_lastPacketSamples = 2 * kBlockSamples;
    int16_t m_fifo[kFifoSamples];
    size_t m_fifoCount = 0;
    ComfortNoise m_noise;
    bool m_inNoise = false;
    int m_reportBlocks = 0;
    unsigned m_undecodable = 0;

    PlayChannel(const PlayChannel&) = delete;
    PlayChannel& operator=(const PlayChannel&) = delete;
};

}  // namespace voe

#endif
