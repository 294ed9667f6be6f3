#ifndef VIDEO_PLAY_CHANNEL_H
#define VIDEO_PLAY_CHANNEL_H

#include <cstdint>

#include "conference/H264Encode/VideoPacket.h"

class IBrenDecoder;

// A decoded picture: packed I420 owned by the decoder, valid until its next picture.
struct tagVcPixmap {
    int width = 0;
    int height = 0;
    unsigned char* data = nullptr;
};

// Gathers the packets of one frame (one RTP timestamp), rebuilds the frame's byte stream from
// single NAL units and FU-A fragments, and decodes it or hands it out undecoded. A frame closes
// when the first packet of the next one arrives. Lives on its channel's decoder thread; no lock.
class VideoPlayChannel {
public:
    static constexpr int kStoreSize = 500;
    static constexpr int kFrameBufferSize = 819600;

    VideoPlayChannel();
    ~VideoPlayChannel();

    int Init();
    // 1 when the packet closed a frame, which was decoded; the caller then passes the same
    // packet again and it opens the next frame. 0 when the packet was stored (or dropped).
    int DecodeH264(const VideoPacket& packet);
    // The same for a hardware decoder: with 1, data and length hold the rebuilt frame.
    int PacketToOneFrameBitstream(const VideoPacket& packet, unsigned char*& data, int& length);
    const tagVcPixmap& GetYUV() const { return m_picture; }
    int GetYUVLen() const { return m_pictureLength; }

private:
    // Stores the packet or closes the frame; with a closed frame, `length` gets the bytes
    // rebuilt into the frame buffer.
    int Gather(const VideoPacket& packet, int& length);
    int Rebuild();
    void Decode(int length);

    IBrenDecoder* m_pDecoder;
    VideoPacket* m_pStore;
    const VideoPacket** m_pList;  // listed packets of the current frame, in arrival order
    unsigned char* m_pFrame;
    uint32_t m_frameTimestamp;  // 0 before the first packet
    int m_storeCount;
    int m_listCount;
    tagVcPixmap m_picture;
    int m_pictureLength;

    VideoPlayChannel(const VideoPlayChannel&) = delete;
    VideoPlayChannel& operator=(const VideoPlayChannel&) = delete;
};

#endif
