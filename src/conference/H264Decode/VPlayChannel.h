#ifndef V_PLAY_CHANNEL_H
#define V_PLAY_CHANNEL_H

#include "conference/H264Decode/VideoPlayChannel.h"

// A frame handed to the decoder thread: an RGB888 picture (software path) or the rebuilt byte
// stream of one frame (hardware path, where width and height are left as the caller set them).
struct tagH264VideoData {
    int width = 0;
    int height = 0;
    int length = 0;
    unsigned char* data = nullptr;
};

// The receive side of one video channel: parses its RTP packets and gives out RGB888 pictures
// or undecoded frames. Lives for one run of its channel's decoder thread; no lock.
class VPlayChannel {
public:
    VPlayChannel();
    ~VPlayChannel();

    int Init(int width, int height);
    // 1 with a picture in `result`, valid until the next call.
    int ReceivePacket(const unsigned char* bytes, int length, tagH264VideoData& result);
    // 1 with a frame's byte stream in `result`, valid until the next call.
    int ReceivePacketAndGetOneFrameStream(const unsigned char* bytes, int length,
                                          tagH264VideoData& result);

private:
    // False for bytes that hold no whole RTP header; nothing of them is read then.
    bool ReadPacket(const unsigned char* bytes, int length);

    VideoPlayChannel* m_pChannel;
    unsigned char* m_pRgb;
    int m_width;
    int m_height;
    VideoPacket m_packet;  // the packet being read, reused

    VPlayChannel(const VPlayChannel&) = delete;
    VPlayChannel& operator=(const VPlayChannel&) = delete;
};

#endif
