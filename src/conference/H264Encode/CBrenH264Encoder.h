#ifndef C_BREN_H264_ENCODER_H
#define C_BREN_H264_ENCODER_H

#include <cstdint>

#include "conference/H264Encode/IBrenEncoder.h"

struct x264_t;
struct x264_param_t;
struct x264_picture_t;
struct SwsContext;

// H.264 over x264 with one fixed low-delay configuration: one thread, no B-frames, one
// reference, CAVLC, no look-ahead, a key frame every six seconds and average bit-rate control.
// Used by one thread at a time; it has no lock.
class CBrenH264Encoder : public IBrenEncoder {
public:
    // Room for the largest picture the system encodes, two bytes per pixel.
    static constexpr int kOutputBufferSize = 1920 * 1088 * 2;
    // The capture channel hands over this many entries; a frame never takes more.
    static constexpr int kMaxUnitsPerFrame = 1000;

    CBrenH264Encoder();
    ~CBrenH264Encoder() override;

    int Initialize(const BrenVideoCodecParam& param, int flag) override;
    int SetFrameSize(int width, int height) override;
    int EncodeFrame(const unsigned char* picture, unsigned char** pointers, int* lengths,
                    unsigned char& kind) override;
    int EncodeFrame(const unsigned char* picture,
                    std::vector<H264SubFrameData*>& frames) override;
    int EncodeFrameWithPartition(const unsigned char* picture, BrenRtpPacketization* packets,
                                 int& count) override;
    int ForceKeyFrame() override;
    int SetFps(int fps) override;
    int GetFps() override;
    int SetQP(int qp) override;
    int GetQP() override;
    int AdjustBitRate(int bitRate, bool immediately) override;
    int GetBitRate() override;
    int SetInDataFormat(int format) override;
    int AdjustFramePeriod(int period) override;
    int GetFieldCodingFlag() override;
    int PassAppRtcpData(unsigned long data) override;

    // The parameters x264 runs with, as read back after opening; null before.
    const x264_param_t* GetX264Param() const { return m_pParam; }

private:
    // Frees the parameter record, the picture and the encoder handle, in that order.
    void ReleaseAll();
    void ReleasePicture();
    bool AllocatePlanes(int colorSpace, int width, int height);
    bool PreparePackedInput(int width, int height);

    unsigned char* m_pOutput;
    x264_param_t* m_pParam;
    x264_t* m_pEncoder;
    x264_picture_t* m_pPicture;
    uint8_t* m_pPlaneBuffer;  // the picture's own planes; EncodeFrame may point them elsewhere
    int m_inputColorSpace;    // the x264 colour space EncodeFrame reads the caller's buffer as
    int m_sourceColorSpace;   // what the caller passes: YV12 swaps planes, RGB and BGR convert
    SwsContext* m_pConverter; // packed RGB or BGR into the picture's 4:2:0 planes
    int64_t m_pts;

    CBrenH264Encoder(const CBrenH264Encoder&) = delete;
    CBrenH264Encoder& operator=(const CBrenH264Encoder&) = delete;
};

#endif
