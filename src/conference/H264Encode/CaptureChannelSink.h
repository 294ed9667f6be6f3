#ifndef CAPTURE_CHANNEL_SINK_H
#define CAPTURE_CHANNEL_SINK_H

// How important a sent video packet is, for the sender's congestion handling: the NRI of the
// frame's first unit (0..3, 0 for a run of NRI-1 frames), or 5 for pictures also going to an
// H.323 gateway.
enum SCALABILITY_PRIORITY {
    SCALABILITY_PRIORITY_0 = 0,
    SCALABILITY_PRIORITY_1 = 1,
    SCALABILITY_PRIORITY_2 = 2,
    SCALABILITY_PRIORITY_3 = 3,
    SCALABILITY_PRIORITY_SEND_TO_323 = 5,
};

// Takes the RTP packets the capture channel makes, on the caller's thread; the bytes are valid
// for the call only. No destructor: nobody deletes a sink through it.
class CaptureChannelSink {
public:
    virtual void SendVideoRtpPacket(const void* data, int length,
                                    SCALABILITY_PRIORITY priority) = 0;
};

#endif
