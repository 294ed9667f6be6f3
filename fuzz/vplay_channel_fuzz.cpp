// Feeds packet sequences to a video channel's receive side, both the decoding path and the
// undecoded path, as a decoder thread does. The first byte chooses whether a real key frame
// goes first, so that mutated packets also reach slice decoding; the rest is a list of packets,
// each a two-byte little-endian length (up to 2047) and its bytes. Nothing may read or write
// outside what it was given.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "conference/H264Decode/VPlayChannel.h"
#include "conference/H264Encode/CaptureChannel.h"

namespace {

class Collector : public CaptureChannelSink {
public:
    void SendVideoRtpPacket(const void* data, int length, SCALABILITY_PRIORITY) override {
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        packets.emplace_back(bytes, bytes + length);
    }
    std::vector<std::vector<uint8_t>> packets;
};

// The packets of one 64 x 64 key frame and the first packet of the next frame.
const std::vector<std::vector<uint8_t>>& KeyFrame() {
    static const std::vector<std::vector<uint8_t>> packets = [] {
        Collector sink;
        CaptureChannel channel(&sink);
        channel.Init();
        channel.InitializeEncoder(64, 64, 15, 0, 0);
        std::vector<uint8_t> picture(64 * 64 * 3 / 2);
        for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint8_t>(i * 7);
        channel.OnH264EncodeFrame(picture.data(), 64, 64);
        return sink.packets;
    }();
    return packets;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    VPlayChannel decoding;
    VPlayChannel undecoded;
    if (!decoding.Init(300, 300) || !undecoded.Init(300, 300)) return 0;
    tagH264VideoData out;
    if (data[0] & 1) {
        for (const std::vector<uint8_t>& p : KeyFrame()) {
            decoding.ReceivePacket(p.data(), static_cast<int>(p.size()), out);
            undecoded.ReceivePacketAndGetOneFrameStream(p.data(), static_cast<int>(p.size()), out);
        }
    }
    size_t at = 1;
    while (at + 2 <= size) {
        const size_t length = (data[at] | data[at + 1] << 8) & 0x7FF;
        at += 2;
        if (length > size - at) break;
        // Its own copy, so that a read past the packet is caught.
        const std::vector<uint8_t> packet(data + at, data + at + length);
        at += length;
        decoding.ReceivePacket(packet.data(), static_cast<int>(packet.size()), out);
        undecoded.ReceivePacketAndGetOneFrameStream(packet.data(), static_cast<int>(packet.size()),
                                                    out);
    }
    return 0;
}
