/*
 * Produces the RTP packets of a video stream, either from raw pictures it has encoded or from
 * frames that arrive encoded. Both entry points fill the same unit arrays, advance the timestamp
 * and hand over to PacketiseFrame, which goes through SendUnit, Send and WriteAndSendPacket to the
 * sink. They share the timestamp, sequence number and last NRI, so their packets form one
 * continuous stream. Init has to run first, since it allocates the arrays; InitializeEncoder is
 * needed only for raw pictures.
 */
#include "conference/H264Encode/CaptureChannel.h"

#include <cstring>
#include <new>

#include "conference/H264Encode/H264EncoderExports.h"
#include "conference/H264Encode/IBrenEncoder.h"
#include "conference/H264Encode/VideoFormatType.h"
#include "conference/rtppac/RTPPacket.h"

namespace {

constexpr int kStartCode = 4;
constexpr uint32_t kFirstStamp = 1000;
constexpr uint16_t kFirstSequence = 1000;
constexpr int kDefaultFps = 25;
constexpr unsigned char kFuA = 28;
constexpr unsigned char kFuStart = 0x80;
constexpr unsigned char kFuEnd = 0x40;

// Bits 5 and 6 of the NAL header: 0x67 gives 3, 0x41 gives 2.
int NriOf(unsigned char header) { return (header >> 5) & 0x03; }

}  // namespace

CaptureChannel::CaptureChannel(CaptureChannelSink* sink)
    : m_timestamp(0),
      m_sequenceNumber(0),
      m_lastNri(0),
      m_pEncoder(nullptr),
      m_pUnits(nullptr),
      m_pUnitLengths(nullptr),
      m_pSink(sink) {}

CaptureChannel::~CaptureChannel() {
    ReleaseEncoder();
    delete[] m_pUnits;
    delete[] m_pUnitLengths;
}

int CaptureChannel::Init() {
    delete[] m_pUnits;
    delete[] m_pUnitLengths;
    m_pUnits = new (std::nothrow) unsigned char*[kMaxUnits]();
    m_pUnitLengths = new (std::nothrow) int[kMaxUnits]();
    m_timestamp = kFirstStamp;
    m_sequenceNumber = kFirstSequence;
    return m_pUnits && m_pUnitLengths ? 1 : 0;
}

int CaptureChannel::InitializeEncoder(int width, int height, int fps, int vbrFlag,
                                      int sendTo323) {
    ReleaseEncoder();
    if (!Vc_CreateH264Encoder(&m_pEncoder)) {
        m_pEncoder = nullptr;
        return -1;
    }
    m_param = BrenVideoCodecParam();
    m_param.height = height;
    m_param.width = width;
    m_param.fps = fps;
    m_param.bVBRFlag = vbrFlag;
    m_param.inColorFormat = VIDEO_FORMAT_I420;
    m_param.keyFrameInterval = 250;
    m_param.refeFrames = 3;
    // With bitRate 0 below, CBrenH264Encoder runs at constant QP 23. It does not read
    // keyFrameInterval, refeFrames or bVBRFlag.
    m_param.qp = 23;
    m_param.bitRate = 0;
    m_param.bSendTo323 = sendTo323;
    if (m_pEncoder->Initialize(m_param, 0) != 0) {
        ReleaseEncoder();
        return -1;
    }
    return 1;
}

int CaptureChannel::InitializeEncoder(int width, int height, int fps) {
    return InitializeEncoder(width, height, fps, 0, 0);
}

int CaptureChannel::InitializeEncoder(const tagVIDEO_PARAMETER_SETTING& setting) {
    return InitializeEncoder(setting.width, setting.height, setting.fps, setting.vbrFlag,
                             setting.sendTo323);
}

int CaptureChannel::ReleaseEncoder() {
    Vc_DestroyH264Encoder(m_pEncoder);
    m_pEncoder = nullptr;
    return 1;
}

int CaptureChannel::Encode(const unsigned char* picture, unsigned char** pointers, int* lengths,
                           unsigned char& kind) {
    if (!m_pEncoder) return 0;
    const int result = m_pEncoder->EncodeFrame(picture, pointers, lengths, kind);
    if (result != 1 && result != 3) return 0;
    kind = static_cast<unsigned char>(result);
    return 1;
}

void CaptureChannel::AdvanceTimestamp() {
    // RTP video uses a 90 kHz clock, so 25 fps adds 3600 per frame. A channel that never opened an
    // encoder still has fps 0, and the default stored here prevents a division by zero.
    if (m_param.fps == 0) m_param.fps = kDefaultFps;
    m_timestamp += 90000 / m_param.fps;
}

void CaptureChannel::OnH264EncodeFrame(const unsigned char* picture, int width, int height) {
    if (width != m_param.width || height != m_param.height || !m_pUnits) return;
    // PacketiseFrame stops at the first empty entry, so without this the leftovers of an earlier
    // frame with more units would be sent again.
    std::memset(m_pUnits, 0, sizeof(*m_pUnits) * kMaxUnits);
    std::memset(m_pUnitLengths, 0, sizeof(*m_pUnitLengths) * kMaxUnits);
    unsigned char kind = 1;
    const int encoded = Encode(picture, m_pUnits, m_pUnitLengths, kind);
    AdvanceTimestamp();
    // An encoder that produced no unit answers with the kind passed in, here 1, so the first
    // length has to be checked as well.
    if (encoded == 0 || m_pUnitLengths[0] <= 0) return;
    PacketiseFrame();
}

void CaptureChannel::OnH264StreamPacketAndSend(const unsigned char* stream, int length,
                                               bool /*keyFrame*/, int, int) {
    if (!m_pUnits) return;
    std::memset(m_pUnits, 0, sizeof(*m_pUnits) * kMaxUnits);
    std::memset(m_pUnitLengths, 0, sizeof(*m_pUnitLengths) * kMaxUnits);
    m_pUnits[0] = const_cast<unsigned char*>(stream);
    m_pUnitLengths[0] = length;
    AdvanceTimestamp();
    // Nothing behind the start code is no unit at all.
    if (!stream || length <= kStartCode) return;
    PacketiseFrame();
}

CaptureChannel::FuaLayout CaptureChannel::LayoutFua(int dataLength) {
    const int m = MAX_FUA_PAYLOAD_LEN;
    // Starts from the fewest fragments of at most 1063 bytes. For 3000 bytes count is 3, chunkFor
    // gives 998 and the step of 4 makes it 1002, so the fragments carry 1002, 1002 and 996.
    int count = (dataLength + m - 1) / m;
    auto chunkFor = [dataLength](int k) { return (dataLength / k + 2) / 4 * 4 - 2; };
    int chunk = chunkFor(count);
    // Fragments carry the indicator and header too, so chunk + 2 stays a multiple of 4.
    if (m - chunk - 2 >= 4) {
        // Rounding down would leave the last fragment the largest; a slightly bigger chunk moves
        // that remainder into the others.
        chunk += 4;
    } else {
        while (dataLength - (count - 1) * chunk > m - 2) chunk = chunkFor(++count);
    }
    // The shortest data SendUnit splits, 1063 bytes, begins as one fragment with chunk 1062. As
    // 1063 exceeds 1061, the loop moves on to two, of 530 and 533. FU-A forbids start and end in
    // the same fragment, so two are the minimum.
    return FuaLayout{count, chunk};
}

void CaptureChannel::PacketiseFrame() {
    const int nri = NriOf(m_pUnits[0][kStartCode]);
    // A run of NRI-1 frames goes out at the lowest priority after its first frame.
    const bool useNri = !(nri == 1 && m_lastNri == 1);
    m_lastNri = nri;
    const SCALABILITY_PRIORITY priority =
        m_param.bSendTo323 == 1 ? SCALABILITY_PRIORITY_SEND_TO_323
                                : static_cast<SCALABILITY_PRIORITY>(useNri ? nri : 0);
    for (int i = 0; i < kMaxUnits && m_pUnits[i] && m_pUnitLengths[i] > 0; ++i) {
        const bool last = i == kMaxUnits - 1 || m_pUnitLengths[i + 1] <= 0;
        SendUnit(m_pUnits[i], m_pUnitLengths[i], last, priority);
    }
}

void CaptureChannel::SendUnit(const unsigned char* unit, int length, bool lastUnit,
                              SCALABILITY_PRIORITY priority) {
    if (length <= kStartCode) return;
    if (length - kStartCode < MAX_SINGLE_PAYLOAD_LEN) {
        m_packet.SetPayloadPtr(unit + kStartCode, length - kStartCode);
        Send(m_packet, lastUnit, priority);
        return;
    }
    const unsigned char header = unit[kStartCode];
    const unsigned char* data = unit + kStartCode + 1;
    const int dataLength = length - kStartCode - 1;
    const FuaLayout layout = LayoutFua(dataLength);
    // The NAL header itself is not sent: its top bits go into the indicator and its type into the
    // FU header. For 0x65 the indicator is 0x7C and the FU headers are 0x85, 0x05 and finally
    // 0x45.
    const unsigned char indicator = (header & 0xE0) + kFuA;
    for (int j = 0; j < layout.count; ++j) {
        const bool lastFragment = j == layout.count - 1;
        const unsigned char fuHeader = (j == 0 ? kFuStart : 0) | (lastFragment ? kFuEnd : 0) |
                                       (header & 0x1F);
        const int offset = j * layout.chunk;
        const int size = lastFragment ? dataLength - offset : layout.chunk;
        m_packet.Clear();
        m_packet.AddData(&indicator, 1);
        m_packet.AddData(&fuHeader, 1);
        m_packet.AddData(data + offset, size);
        // The marker tells the receiver that the frame is complete, so only the final fragment of
        // the final unit may carry it.
        Send(m_packet, lastUnit && lastFragment, priority);
    }
}

void CaptureChannel::Send(VideoPacket& packet, bool marker, SCALABILITY_PRIORITY priority) {
    packet.SetTimestamp(m_timestamp);
    // The 16-bit number wraps from 65535 to 0, as RTP expects.
    packet.SetSequenceNumber(m_sequenceNumber++);
    packet.SetPriorityType(priority);
    packet.SetMarker(marker ? 1 : 0);
    WriteAndSendPacket(packet, kPayloadType);
}

void CaptureChannel::WriteAndSendPacket(const VideoPacket& packet, int payloadType) {
    const uint32_t payload = packet.GetPayloadLength();
    // SendUnit makes at most 1064 bytes, so the limit matters only to outside callers. Send has
    // already used up a sequence number, so a packet dropped here for want of a sink leaves a gap.
    if (payload > kMaxSentPayload || !m_pSink) return;
    const int size = RTPHeader::FIXED_HEADER_SIZE + static_cast<int>(payload);
    RTPPacket rtp(size);
    RTPHeader& header = rtp.header;
    if (!header.get_buffer()) return;
    header.set_version(2);
    header.set_payload_type(payloadType);
    header.set_sync_source(kSsrc);
    header.set_timestamp(packet.GetTimestamp());
    header.set_sequence_number(packet.GetSequenceNumber());
    header.set_marker_flag(packet.GetMarker() != 0);
    if (payload > 0) std::memcpy(header.get_payload_ptr(), packet.GetPayloadPtr(), payload);
    m_pSink->SendVideoRtpPacket(header.get_buffer(), size,
                                static_cast<SCALABILITY_PRIORITY>(packet.GetPriorityType()));
}
