/*
 * Collects the packets of one RTP timestamp, turns them into a start-code byte stream and decodes
 * it or hands it out. Both public receive methods go through Gather, which copies packets into
 * m_pStore and lists the usable ones in m_pList; a packet with another timestamp makes it call
 * Rebuild, which writes the listed payloads to m_pFrame. Init must succeed first, since Gather
 * drops packets while a buffer is missing.
 */
#include "conference/H264Decode/VideoPlayChannel.h"

#include <cstring>
#include <new>

#include "conference/H264Decode/H264DecoderExports.h"
#include "conference/H264Decode/IBrenDecoder.h"
#include "conference/H264Encode/VideoFormatType.h"

namespace {

constexpr unsigned char kStartCode[4] = {0, 0, 0, 1};
constexpr int kFuA = 28;
constexpr unsigned char kFuStart = 0x80;

// Reads the first payload byte, so the length must be checked beforehand, as IsListed does;
// Rebuild sees only listed packets.
int NalTypeOf(const VideoPacket& packet) { return packet.GetPayloadPtr()[0] & 0x1F; }

// A single unit needs its header byte, an FU-A its indicator and FU header; anything else in
// a frame (empty payloads, other packet kinds) is kept out of the rebuilt stream.
bool IsListed(const VideoPacket& packet) {
    const uint32_t length = packet.GetPayloadLength();
    if (length < 1) return false;
    const int type = NalTypeOf(packet);
    if (type >= 1 && type <= 23) return true;
    return type == kFuA && length >= 2;
}

}  // namespace

VideoPlayChannel::VideoPlayChannel()
    : m_pDecoder(nullptr),
      m_pStore(nullptr),
      m_pList(nullptr),
      m_pFrame(nullptr),
      m_frameTimestamp(0),
      m_storeCount(0),
      m_listCount(0),
      m_pictureLength(0) {}

VideoPlayChannel::~VideoPlayChannel() {
    Vc_DestroyH264Decoder(m_pDecoder);
    delete[] m_pList;
    delete[] m_pStore;
    delete[] m_pFrame;
}

int VideoPlayChannel::Init() {
    // Init can be repeated: it makes only what is still missing and keeps a frame in progress.
    if (!m_pDecoder) {
        if (!Vc_CreateH264Decoder(&m_pDecoder)) return 0;
        m_pDecoder->SetOutDataFormat(VIDEO_FORMAT_YV12);
        m_frameTimestamp = 0;
        m_storeCount = 0;
        m_listCount = 0;
    }
    if (!m_pList) m_pList = new (std::nothrow) const VideoPacket*[kStoreSize]();
    if (!m_pStore) m_pStore = new (std::nothrow) VideoPacket[kStoreSize];
    if (!m_pFrame) m_pFrame = new (std::nothrow) unsigned char[kFrameBufferSize];
    return m_pList && m_pStore && m_pFrame ? 1 : 0;
}

int VideoPlayChannel::Gather(const VideoPacket& packet, int& length) {
    length = 0;
    if (!m_pStore || !m_pList || !m_pFrame) return 0;
    const uint32_t timestamp = packet.GetTimestamp();
    if (m_frameTimestamp == 0) m_frameTimestamp = timestamp;
    if (m_storeCount == 0 || timestamp == m_frameTimestamp) {
        // A full store drops the rest of the frame like lost packets, so that no listed
        // record is ever overwritten.
        if (m_storeCount >= kStoreSize) return 0;
        // The list points into the store, so a record must stay unchanged until its frame is
        // rebuilt. Unlisted packets take up a record too.
        VideoPacket& stored = m_pStore[m_storeCount++];
        stored = packet;
        if (IsListed(stored)) m_pList[m_listCount++] = &stored;
        return 0;
    }
    // Must run before the counts are reset, as it walks m_listCount entries. With timestamps 3000,
    // 3000, 6000 the third packet closes a frame of two and is stored only when passed again.
    length = Rebuild();
    m_frameTimestamp = timestamp;
    m_storeCount = 0;
    m_listCount = 0;
    return 1;
}

// Joins the listed packets in arrival order, without sorting by sequence number. When the next
// piece does not fit, the loop stops and the stream ends with the last piece that did.
int VideoPlayChannel::Rebuild() {
    int written = 0;
    int lastSequence = 0;
    auto append = [this, &written](const void* bytes, int size) {
        // There is no bounds check in here, so each branch below tests the space for all its
        // pieces before the first append.
        std::memcpy(m_pFrame + written, bytes, size);
        written += size;
    };
    for (int i = 0; i < m_listCount; ++i) {
        const VideoPacket& p = *m_pList[i];
        const unsigned char* payload = p.GetPayloadPtr();
        const int length = static_cast<int>(p.GetPayloadLength());
        const int sequence = p.GetSequenceNumber();
        if (NalTypeOf(p) != kFuA) {
            if (written + 4 + length > kFrameBufferSize) break;
            append(kStartCode, 4);
            append(payload, length);
            lastSequence = sequence;
        } else if (payload[1] & kFuStart) {
            if (written + 4 + 1 + (length - 2) > kFrameBufferSize) break;
            // The unit's own header byte is put together from the top three bits of the indicator
            // and the type in the FU header: 0x7C and 0x85 give 0x60 | 0x05 = 0x65.
            const unsigned char header = (payload[0] & 0xE0) | (payload[1] & 0x1F);
            append(kStartCode, 4);
            append(&header, 1);
            append(payload + 2, length - 2);
            lastSequence = sequence;
        } else if (sequence == ((lastSequence + 1) & 0xFFFF)) {
            // After a lost fragment the rest of its unit is skipped; the unit goes on cut short.
            if (written + (length - 2) > kFrameBufferSize) break;
            // Later fragments extend the open unit, so they get no start code or header. The mask
            // lets 0 follow 65535. If 13 is lost after 12, 14 does not match and lastSequence
            // stays 12, so 15 is skipped as well.
            append(payload + 2, length - 2);
            lastSequence = sequence;
        }
    }
    return written;
}

void VideoPlayChannel::Decode(int length) {
    if (length <= 0 || !m_pDecoder) return;
    unsigned char* data = nullptr;
    int outLength = 0;
    int width = 0;
    int height = 0;
    unsigned long reserved = 0;
    // A failed frame leaves the previous picture in place, to be delivered again.
    if (!m_pDecoder->DecodeFrame(m_pFrame, length, data, outLength, width, height, reserved))
        return;
    m_picture.width = width;
    m_picture.height = height;
    m_picture.data = data;
    m_pictureLength = outLength;
}

int VideoPlayChannel::DecodeH264(const VideoPacket& packet) {
    int length = 0;
    if (!Gather(packet, length)) return 0;
    // The answer is 1 whether or not decoding worked: it reports the close of the frame, and
    // GetYUV shows which picture there is.
    Decode(length);
    return 1;
}

int VideoPlayChannel::PacketToOneFrameBitstream(const VideoPacket& packet, unsigned char*& data,
                                                int& length) {
    if (!Gather(packet, length)) return 0;
    // Lends the internal buffer, which the next closed frame overwrites.
    data = m_pFrame;
    return 1;
}
