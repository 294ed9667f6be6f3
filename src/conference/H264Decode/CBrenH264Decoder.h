#ifndef C_BREN_H264_DECODER_H
#define C_BREN_H264_DECODER_H

#include "conference/H264Decode/IBrenDecoder.h"

struct AVCodecContext;
struct AVFrame;
struct AVPacket;

// H.264 over libavcodec, giving packed I420 or RGB888 pictures. Used by one thread at a time
// (its channel's decoder thread or the sharing viewer); it has no lock.
class CBrenH264Decoder : public IBrenDecoder {
public:
    // The largest picture the system encodes; a stream announcing more is not decoded, so no
    // sender can make a viewer allocate for it.
    static constexpr int kMaxPixels = 1920 * 1088;

    CBrenH264Decoder();
    ~CBrenH264Decoder() override;

    int SetOutDataFormat(int format) override;
    int IsKeyFrame(const unsigned char* stream, int length) override;
    bool DecodeFrame(const unsigned char* stream, int& length, unsigned char*& outData,
                     int& outLength, int& width, int& height, unsigned long& reserved) override;

private:
    bool DecodeOnePicture(const unsigned char* stream, int length);
    bool ReceivePictures();
    void CopyPlanes(int width, int height);

    unsigned char* m_pRgb;
    int m_rgbSize;
    unsigned char* m_pI420;
    int m_i420Size;
    int m_outFormat;
    AVCodecContext* m_pContext;
    AVFrame* m_pFrame;
    AVFrame* m_pNextFrame;  // receives, so a failed receive keeps the picture in m_pFrame
    AVPacket* m_pPacket;

    CBrenH264Decoder(const CBrenH264Decoder&) = delete;
    CBrenH264Decoder& operator=(const CBrenH264Decoder&) = delete;
};

#endif
