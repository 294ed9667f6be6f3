/*
 * Takes RTP packets in at one end and gives 10 ms blocks out at the other. ReceivePacket parses
 * and filters a packet and puts it in the jitter buffer; GetBlock pulls from that buffer, decodes
 * into m_fifo and cuts blocks off its front. The FIFO evens out packet length: a 20 ms packet
 * fills it with 320 samples, which serve two calls.
 */
#include "conference/VoiceEngine/PlayChannel.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "conference/VoiceEngine/CodecFactory.h"
#include "conference/VoiceEngine/CodecList.h"
#include "conference/VoiceEngine/EngineTrace.h"
#include "conference/VoiceEngine/RtpReader.h"

namespace voe {

namespace {

// Maps a payload type to its index in m_decoders, or -1 if it has none. The numbers must follow
// the slot enum in the header, as 108 giving 2 for kL16Slot.
int SlotOf(int payloadType) {
    switch (payloadType) {
        case 0:
            return 0;
        case 8:
            return 1;
        case 108:
            return 2;
        case 120:
            return 3;
        case 103:
            return 4;
        case 102:
            return 5;
        default:
            return -1;
    }
}

}  // namespace

PlayChannel::PlayChannel(int channel, EngineTrace& trace) : m_channel(channel), m_trace(trace) {}

PlayChannel::~PlayChannel() = default;

bool PlayChannel::ReceivePacket(const uint8_t* packet, size_t length) {
    RtpView view;
    if (!RtpReader::Parse(packet, length, view)) return false;
    // Comfort noise has no decoder slot but must pass, as GetBlock handles it itself.
    if (SlotOf(view.payloadType) < 0 && !CodecList::IsComfortNoise(view.payloadType)) {
        // The atomic exchange lets just one caller log, even when packets arrive on several
        // threads at once.
        if (!m_loggedUnknown.exchange(true))
            m_trace.Write(kTraceWarning, "PlayChannel: channel %d drops unknown payload type %d",
                          m_channel, view.payloadType);
        return false;
    }
    return m_buffer.Insert(view);
}

// Creates the decoder at first use and keeps it for the channel's life, so that its state carries
// over between packets and m_lastDecoder stays valid.
AudioDecoder* PlayChannel::DecoderFor(int payloadType) {
    int slot = SlotOf(payloadType);
    if (slot < 0) return nullptr;
    if (!m_decoders[slot]) m_decoders[slot] = CodecFactory::CreateDecoder(payloadType);
    return m_decoders[slot].get();
}

void PlayChannel::Conceal() {
    // The gap is taken to be as long as the last decoded packet, or 20 ms before there was one,
    // and is cut to the room left in the FIFO.
    size_t samples = std::min(m_lastPacketSamples, kFifoSamples - m_fifoCount);
    int16_t* at = m_fifo + m_fifoCount;
    if (m_lastDecoder)
        m_lastDecoder->Conceal(at, samples);
    else
        std::fill(at, at + samples, 0);
    m_fifoCount += samples;
}

void PlayChannel::ReportSecond() {
    m_reportBlocks = 0;
    const JitterBuffer::Statistics second = m_buffer.TakeStatistics();
    const unsigned undecodable = m_undecodable;
    // Cleared before the early return, so that each report covers its own second.
    m_undecodable = 0;
    if (second.Whole() && undecodable == 0) return;
    const long long gapMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(second.largestGap).count();
    m_trace.Write(kTraceWarning,
                  "PlayChannel: channel %d did not play the last second whole: %u packets in "
                  "turn, %u late, %u lost, %u turns held, %u out of reach, %u skipped, %u "
                  "undecodable, %u rebuffered; target %d packets, largest gap between arrivals "
                  "%lld ms",
                  m_channel, second.inTurn, second.late, second.lost, second.held,
                  second.outOfReach, second.skipped, undecodable, second.rebuffered, second.target,
                  gapMs);
}

bool PlayChannel::GetBlock(int16_t* block) {
    if (++m_reportBlocks == kBlocksPerReport) ReportSecond();
    // A pass may add no samples, as for a noise packet, or more than a block, so this runs until a
    // block is there or the buffer has nothing to give.
    while (m_fifoCount < static_cast<size_t>(kBlockSamples)) {
        JitterBuffer::Result result = m_buffer.Next(m_packet, m_inNoise);
        if (result == JitterBuffer::kPacket) {
            if (CodecList::IsComfortNoise(m_packet.payloadType)) {
                m_noise.SetLevel(m_packet.data[0]);
                m_inNoise = true;
                continue;
            }
            AudioDecoder* decoder = DecoderFor(m_packet.payloadType);
            if (!decoder) continue;
            // At most 159 samples are waiting here, so a packet of kMaxPacketSamples still fits.
            int count = decoder->Decode(m_packet.data, m_packet.length, m_fifo + m_fifoCount,
                                        kFifoSamples - m_fifoCount);
            if (count <= 0) {
                // The packet had its turn, so its time is filled as for a lost one.
                ++m_undecodable;
                Conceal();
                continue;
            }
            m_fifoCount += count;
            m_lastDecoder = decoder;
            m_lastPacketSamples = count;
            m_inNoise = false;
        } else if (result == JitterBuffer::kLost) {
            Conceal();
        } else {
            // No packet this turn: noise fills the rest of the block during a noise period, a
            // partly filled block is padded with silence, and an empty FIFO ends the loop.
            size_t missing = kBlockSamples - m_fifoCount;
            if (m_inNoise)
                m_noise.Generate(m_fifo + m_fifoCount, missing);
            else if (m_fifoCount == 0)
                break;
            else
                std::fill(m_fifo + m_fifoCount, m_fifo + kBlockSamples, 0);
            m_fifoCount = kBlockSamples;
        }
    }
    if (m_fifoCount < static_cast<size_t>(kBlockSamples)) {
        std::fill(block, block + kBlockSamples, 0);
        return false;
    }
    std::memcpy(block, m_fifo, kBlockSamples * sizeof(int16_t));
    m_fifoCount -= kBlockSamples;
    // What is left can be longer than a block, so source and target may overlap, which memcpy does
    // not allow.
    std::memmove(m_fifo, m_fifo + kBlockSamples, m_fifoCount * sizeof(int16_t));
    return true;
}

}  // namespace voe
