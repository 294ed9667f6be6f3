// Reads arbitrary bytes as a received audio RTP packet: the header view, the length and level
// word through UnPackData, and the payload through the speex decoder. No read may leave the
// packet, every size must agree with the others, and the decoder always gives one block.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "conference/rtppac/CAudioPktAndroidSpeex.h"
#include "conference/rtppac/RTPPacket.h"

namespace {
void Check(bool ok) {
    if (!ok) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 16) return 0;
    const int length = static_cast<int>(size);
    RTPPacket packet(data, length);
    const RTPHeader& header = packet.header;
    if (length < RTPHeader::FIXED_HEADER_SIZE) {
        Check(header.get_buffer() == nullptr && header.get_packet_size() == 0);
        return 0;
    }
    const int headerSize = RTPHeader::HeaderSizeOf(data, length);
    Check(header.get_header_size() == headerSize);
    Check(header.get_packet_size() == length);
    const int payload = header.get_payload_size();
    Check(payload == (headerSize <= length ? length - headerSize : 0));
    Check(header.get_payload_ptr() + payload == header.get_buffer() + length);
    if (header.validate()) Check(header.get_version() == 2 && headerSize <= length);
    (void)header.get_sync_source();
    (void)header.get_contrib_src_count();

    CAudioPktAndroidSpeex packetiser;
    // Exactly what UnPackData may write, so that ASan sees a byte more.
    std::unique_ptr<char[]> coded(new char[payload > 4 ? payload - 4 : 0]);
    int unpacked = packetiser.UnPackData(&packet, 0, coded.get());
    Check(unpacked == -1 || (unpacked >= 0 && unpacked <= payload - 4));

    std::unique_ptr<short[]> samples(new short[CAudioPktAndroidSpeex::BLOCK_SAMPLES]);
    const char* speex = unpacked > 0 ? coded.get() : reinterpret_cast<const char*>(data);
    const int speexLength = unpacked > 0 ? unpacked : length;
    int decoded = packetiser.DecodeData(speex, speexLength, CAudioPktAndroidSpeex::BLOCK_SAMPLES,
                                        samples.get());
    Check(decoded == (speexLength > CAudioPktAndroidSpeex::MAX_CODED_BYTES
                          ? -2
                          : CAudioPktAndroidSpeex::BLOCK_SAMPLES));
    return 0;
}
