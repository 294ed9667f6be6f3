#ifndef C_RT_H264_CODEC_H
#define C_RT_H264_CODEC_H

#include "util/h/RtMutex.h"
#include "util/h/RtThreadAnnotations.h"

class IBrenDecoder;
class IBrenEncoder;

// The process-wide H.264 codec of application sharing: initialised from each stream header on
// the main thread, decoding queued frames on the viewer's decoding thread into RGB rows padded
// as the client draws them. Every operation holds the codec's mutex, so a decode never sees a
// half-changed size or buffer. The encoding half has no caller in the library.
class CRtH264Codec {
public:
    // The largest picture side a stream header may announce.
    static constexpr int kMaxSide = 4096;

    static CRtH264Codec* GetInstance();

    CRtH264Codec();
    virtual ~CRtH264Codec();

    // 0, or 10002 encoder set-up failed, 10005 no decoder or encoder made, 10008 a size
    // outside 1..kMaxSide.
    virtual int Initialize(int aEncode, int aSecond, int aThird, unsigned int aFps, int aWidth,
                           int aHeight);
    // 0, 10004 nothing encoded, 10008 bad input or no encoder.
    virtual int EncodeToH264Tag(char** aOut, int* aOutLength, int* aIsKeyFrame, const char* aIn,
                                int aInLength, unsigned int aStamp);
    // True when *aOut and aOutLength describe the picture (or, with aDecode 0, the copied
    // input); valid until the next call of any operation.
    virtual bool DecodeFromH264Tag(char** aOut, int& aOutLength, unsigned int* aFlags,
                                   const char* aIn, int aInLength, int aIsKeyFrame, int aDecode);
    virtual void RequestIFrame();

    static void ccvt_420p_rgb888(int aWidth, int aHeight, const unsigned char* aYuv,
                                 unsigned char* aRgb);
    // Bytes of one delivered row: 3 x width, then (4 - width mod 4) zero bytes when the width
    // is not a multiple of 4.
    static int RowBytes(int aWidth);

    // Forgets that a key frame was seen, for tests that start a stream afresh.
    void ResetKeyFrameSeenForTest();

private:
    bool AllocateOutput() RT_REQUIRES(m_mutex);
    void ReleaseOutput() RT_REQUIRES(m_mutex);
    // Copies the decoder's picture into the output buffer in the delivered row layout, reading
    // no more of it than it holds.
    int Repack(const unsigned char* aPicture, int aPictureWidth, int aPictureHeight)
        RT_REQUIRES(m_mutex);

    CRtMutexThread m_mutex;
    IBrenDecoder* m_pH264Dec RT_GUARDED_BY(m_mutex);
    IBrenEncoder* m_pH264Enc RT_GUARDED_BY(m_mutex);
    int m_second RT_GUARDED_BY(m_mutex);
    int m_third RT_GUARDED_BY(m_mutex);
    int m_width RT_GUARDED_BY(m_mutex);
    int m_height RT_GUARDED_BY(m_mutex);
    int m_codedWidth RT_GUARDED_BY(m_mutex);
    int m_codedHeight RT_GUARDED_BY(m_mutex);
    int m_keyFrameSeen RT_GUARDED_BY(m_mutex);
    unsigned char* m_output RT_GUARDED_BY(m_mutex);
    int m_outputSize RT_GUARDED_BY(m_mutex);
    // The encoder hands out one unit per entry; a frame is delivered as their concatenation.
    unsigned char* m_encoded RT_GUARDED_BY(m_mutex);
    int m_encodedSize RT_GUARDED_BY(m_mutex);

    CRtH264Codec(const CRtH264Codec&) = delete;
    CRtH264Codec& operator=(const CRtH264Codec&) = delete;
};

#endif
