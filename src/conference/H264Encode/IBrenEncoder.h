#ifndef I_BREN_ENCODER_H
#define I_BREN_ENCODER_H

#include <vector>

#include "conference/H264Encode/BrenVideoCodecParam.h"

struct H264SubFrameData;
struct BrenRtpPacketization;

// The encoder interface both the capture channel and the sharing codec hold; the slot order is
// fixed because encoders cross the exported factory functions. Created and freed only through
// Vc_CreateH264Encoder and Vc_DestroyH264Encoder.
class IBrenEncoder {
public:
    virtual int Initialize(const BrenVideoCodecParam& param, int flag) = 0;
    virtual int SetFrameSize(int width, int height) = 0;
    // Fills one entry per NAL unit (start code included) and answers the frame kind, 1 for a
    // key frame and 3 for another, or 0 when nothing was encoded. The pointers stay valid until
    // the next call or the encoder's destruction.
    virtual int EncodeFrame(const unsigned char* picture, unsigned char** pointers, int* lengths,
                            unsigned char& kind) = 0;
    virtual int EncodeFrame(const unsigned char* picture,
                            std::vector<H264SubFrameData*>& frames) = 0;
    virtual int EncodeFrameWithPartition(const unsigned char* picture,
                                         BrenRtpPacketization* packets, int& count) = 0;
    virtual int ForceKeyFrame() = 0;
    virtual int SetFps(int fps) = 0;
    virtual int GetFps() = 0;
    virtual int SetQP(int qp) = 0;
    virtual int GetQP() = 0;
    virtual int AdjustBitRate(int bitRate, bool immediately) = 0;
    virtual int GetBitRate() = 0;
    virtual int SetInDataFormat(int format) = 0;
    virtual int AdjustFramePeriod(int period) = 0;
    virtual int GetFieldCodingFlag() = 0;
    virtual int PassAppRtcpData(unsigned long data) = 0;
    virtual ~IBrenEncoder() = default;
};

#endif
