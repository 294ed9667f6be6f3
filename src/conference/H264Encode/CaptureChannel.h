#ifndef CAPTURE_CHANNEL_H
#define CAPTURE_CHANNEL_H

#include <cstdint>

#include "conference/H264Encode/BrenVideoCodecParam.h"
#include "conference/H264Encode/CaptureChannelSink.h"
#include "conference/H264Encode/VideoPacket.h"
#include "conference/H264Encode/tagVIDEO_PARAMETER_SETTING.h"

class IBrenEncoder;

// Turns local pictures, or frames already encoded elsewhere, into H.264 RTP packets (single
// NAL units and FU-A fragments) for its sink. No lock: the video manager calls it under its
// own, and the sink is called synchronously on the caller's thread.
class CaptureChannel {
public:
    static constexpr int kMaxUnits = 1000;
    // 1080 bytes a packet may carry less the 13-byte FEC header, down to a multiple of 4.
    static constexpr int MAX_SINGLE_PAYLOAD_LEN = (1080 - 13) / 4 * 4;
    static constexpr int MAX_FUA_PAYLOAD_LEN = MAX_SINGLE_PAYLOAD_LEN - 1;
    static constexpr uint32_t kMaxSentPayload = 1800;
    static constexpr int kPayloadType = 98;
    static constexpr uint32_t kSsrc = 100;  // the video manager stamps the channel id over it

    // How a unit of `dataLength` bytes behind its NAL header is split: `count` fragments, each
    // but the last carrying `chunk` of those bytes.
    struct FuaLayout {
        int count;
        int chunk;
    };
    static FuaLayout LayoutFua(int dataLength);

    explicit CaptureChannel(CaptureChannelSink* sink);
    ~CaptureChannel();

    void SetSink(CaptureChannelSink* sink) { m_pSink = sink; }
    int Init();
    // 1 with an open encoder, -1 when none could be made or opened.
    int InitializeEncoder(int width, int height, int fps, int vbrFlag, int sendTo323);
    // The same at constant rate, for no gateway.
    int InitializeEncoder(int width, int height, int fps);
    int InitializeEncoder(const tagVIDEO_PARAMETER_SETTING& setting);
    int ReleaseEncoder();
    int Encode(const unsigned char* picture, unsigned char** pointers, int* lengths,
               unsigned char& kind);
    // One raw I420 picture of the encoder's size; others are dropped.
    void OnH264EncodeFrame(const unsigned char* picture, int width, int height);
    // One frame encoded elsewhere, beginning with a four-byte start code; sent as one unit.
    void OnH264StreamPacketAndSend(const unsigned char* stream, int length, bool keyFrame,
                                   int unused1, int unused2);
    void WriteAndSendPacket(const VideoPacket& packet, int payloadType);

    const BrenVideoCodecParam& GetCodecParam() const { return m_param; }

private:
    void AdvanceTimestamp();
    void PacketiseFrame();
    void SendUnit(const unsigned char* unit, int length, bool lastUnit,
                  SCALABILITY_PRIORITY priority);
    void Send(VideoPacket& packet, bool marker, SCALABILITY_PRIORITY priority);

    uint32_t m_timestamp;
    uint16_t m_sequenceNumber;
    int m_lastNri;
    IBrenEncoder* m_pEncoder;
    unsigned char** m_pUnits;
    int* m_pUnitLengths;
    BrenVideoCodecParam m_param;
    CaptureChannelSink* m_pSink;  // not owned
    VideoPacket m_packet;         // reused for every packet

    CaptureChannel(const CaptureChannel&) = delete;
    CaptureChannel& operator=(const CaptureChannel&) = delete;
};

#endif
