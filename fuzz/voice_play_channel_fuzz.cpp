// Feeds packet sequences to a play channel's receive path as the voice-engine wrapper does:
// the speex conversion first, then the engine's RTP reader, jitter buffer and decoders, with a
// 10 ms block taken after every packet as the playout thread would. The first byte, when
// below 9, rewrites every packet's payload type to one the engine decodes (PCMU, PCMA, L16,
// opus, speex, comfort noise, iSAC, iLBC) so that mutated payloads reach the decoders; the rest is
// a list of packets, each a two-byte little-endian length (up to 8191) and its bytes. Nothing may
// read or write outside what it was given.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "conference/VoiceEngine/EngineTrace.h"
#include "conference/VoiceEngine/PlayChannel.h"
#include "conference/VoiceEngineWrapper/AudioChannel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static const uint8_t kTypes[9] = {0, 8, 108, 120, 110, 13, 98, 103, 102};
    const int forced = data[0] < 9 ? kTypes[data[0]] : -1;
    voe::EngineTrace trace;
    AudioChannel conversion(1);
    auto channel = std::make_unique<voe::PlayChannel>(1, trace);
    int16_t block[160];
    size_t at = 1;
    while (at + 2 <= size) {
        size_t length = (data[at] | (data[at + 1] << 8)) & 0x1FFF;
        at += 2;
        if (length > size - at) length = size - at;
        // An exactly sized copy, so that any over-read is seen.
        std::vector<unsigned char> packet(data + at, data + at + length);
        at += length;
        if (forced >= 0 && packet.size() >= 2)
            packet[1] = static_cast<unsigned char>((packet[1] & 0x80) | forced);
        unsigned char* out = nullptr;
        int outLength = 0;
        if (conversion.ProcessOnReceivePacket(packet.data(), static_cast<int>(packet.size()), out,
                                              outLength) &&
            outLength > 0)
            channel->ReceivePacket(out, static_cast<size_t>(outLength));
        channel->GetBlock(block);
    }
    for (int i = 0; i < 4; ++i) channel->GetBlock(block);
    return 0;
}
