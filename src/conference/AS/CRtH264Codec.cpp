/*
 * Wraps one decoder and one encoder behind a mutex and converts between their picture layouts and
 * the caller's padded RGB rows. Initialize must come first: it stores the visible size, rounds it
 * up to 16 for the coded size, allocates the shared output buffer and creates the half that was
 * asked for. Decoding repacks the decoder's picture into that buffer, while encoding uses the same
 * buffer to widen the input to the coded size and then joins the encoded units in a second buffer.
 * The results point into memory the codec or its decoder owns, so callers must not free them.
 */
#include "conference/AS/CRtH264Codec.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "conference/H264Decode/ColorConvert.h"
#include "conference/H264Decode/H264DecoderExports.h"
#include "conference/H264Decode/IBrenDecoder.h"
#include "conference/H264Encode/BrenVideoCodecParam.h"
#include "conference/H264Encode/CBrenH264Encoder.h"
#include "conference/H264Encode/H264EncoderExports.h"
#include "conference/H264Encode/IBrenEncoder.h"
#include "conference/H264Encode/VideoFormatType.h"
#include "util/h/RtDebug.h"

using Guard = CRtMutexGuardT<CRtMutexThread>;

namespace {

// Adding 15 before the integer division rounds up: 1366 gives 1381 / 16 = 86, hence 1376, while
// 1376 stays 1376. Expects a value that is not negative.
int RoundUpTo16(int aValue) { return (aValue + 15) / 16 * 16; }

}  // namespace

CRtH264Codec* CRtH264Codec::GetInstance() {
    // Nothing deletes this object, so its destructor does not run at process exit and the pointer
    // stays valid for threads still running then.
    static CRtH264Codec* instance = new CRtH264Codec;
    return instance;
}

CRtH264Codec::CRtH264Codec()
    : m_pH264Dec(nullptr),
      m_pH264Enc(nullptr),
      m_second(0),
      m_third(0),
      m_width(0),
      m_height(0),
      m_codedWidth(0),
      m_codedHeight(0),
      m_keyFrameSeen(0),
      m_output(nullptr),
      m_outputSize(0),
      m_encoded(nullptr),
      m_encodedSize(0) {}

CRtH264Codec::~CRtH264Codec() {
    Guard guard(m_mutex);
    Vc_DestroyH264Encoder(m_pH264Enc);
    RT_INFO_TRACE("CRtH264Codec::DestroyH264Decoder()");
    Vc_DestroyH264Decoder(m_pH264Dec);
    ReleaseOutput();
    delete[] m_encoded;
}

int CRtH264Codec::RowBytes(int aWidth) {
    // Width 1366 leaves 2, so a row takes 4098 + 2 = 4100 bytes; width 5 gives 15 + 3 = 18. The
    // padding depends on the pixel width, so the result need not be a multiple of 4.
    const int rest = aWidth % 4;
    return aWidth * 3 + (rest ? 4 - rest : 0);
}

void CRtH264Codec::ccvt_420p_rgb888(int aWidth, int aHeight, const unsigned char* aYuv,
                                    unsigned char* aRgb) {
    ::ccvt_420p_rgb888(aWidth, aHeight, aYuv, aRgb);
}

void CRtH264Codec::ResetKeyFrameSeenForTest() {
    Guard guard(m_mutex);
    m_keyFrameSeen = 0;
}

void CRtH264Codec::ReleaseOutput() {
    delete[] m_output;
    m_output = nullptr;
    m_outputSize = 0;
}

bool CRtH264Codec::AllocateOutput() {
    // The old buffer goes first, so a failed allocation leaves a null pointer with size 0, a state
    // the decode and encode paths test for.
    ReleaseOutput();
    // With sides up to kMaxSide this stays within int: 4096 x 4096 x 3 is 50331648. The rounded
    // width also leaves room for the row padding: 1366 x 768 delivers 4100 x 768 = 3148800 bytes,
    // and the buffer has 1376 x 768 x 3 = 3170304.
    const int size = m_codedWidth * m_codedHeight * 3;
    m_output = new (std::nothrow) unsigned char[size]();
    if (!m_output) return false;
    m_outputSize = size;
    return true;
}

int CRtH264Codec::Initialize(int aEncode, int aSecond, int aThird, unsigned int aFps, int aWidth,
                             int aHeight) {
    Guard guard(m_mutex);
    // The size comes from a peer's stream header: it decides an allocation.
    if (aWidth < 1 || aHeight < 1 || aWidth > kMaxSide || aHeight > kMaxSide) {
        RT_WARNING_TRACE("[AS]"
                         << "CRtH264Codec::Initialize refused size " << aWidth << "x" << aHeight);
        return RT_ERROR_INVALID_ARG;
    }
    // Must be worked out before the members below take the new size.
    const bool sameSize = aWidth == m_width && aHeight == m_height;
    m_width = aWidth;
    m_height = aHeight;
    m_second = aSecond;
    m_third = aThird;
    m_codedWidth = RoundUpTo16(aWidth);
    m_codedHeight = RoundUpTo16(aHeight);
    // The buffer is replaced even when the size is unchanged, so a pointer from an earlier decode
    // is invalid from here on.
    if (!AllocateOutput()) return RT_ERROR_OUT_OF_MEMORY;

    BrenVideoCodecParam param;
    param.height = m_codedHeight;
    param.width = m_codedWidth;
    param.keyFrameInterval = 60;
    param.refeFrames = 1;
    param.fps = static_cast<int>(aFps);
    param.inColorFormat = VIDEO_FORMAT_RGB24;
    param.outColorFormat = VIDEO_FORMAT_RGB24;
    param.qp = aThird;

    if (aEncode) {
        // An encoder takes its size and settings at initialisation, so it is rebuilt on each call,
        // whereas an existing decoder is kept.
        Vc_DestroyH264Encoder(m_pH264Enc);
        m_pH264Enc = nullptr;
        if (!Vc_CreateH264Encoder(&m_pH264Enc)) {
            RT_ERROR_TRACE("CRtH264Codec::Can not create H264 Encoder");
            return RT_ERROR_NULL_POINTER;
        }
        RT_INFO_TRACE("CRtH264Codec Initialize m_pH264Enc:"
                      << (const void*)m_pH264Enc << " BrenVideoCodecParam  height:" << param.height
                      << " width:" << param.width << " keyFrameInterval:" << param.keyFrameInterval
                      << " refeFrames:" << param.refeFrames << " fps:" << param.fps
                      << " inColorFormat :" << param.inColorFormat
                      << " outColorFormat :" << param.outColorFormat << " qp:" << param.qp
                      << " bitRate:" << param.bitRate << " iFramePeriod:" << param.iFramePeriod
                      << " iIDRFrameInterval:" << param.iIDRFrameInterval << " bEncoderFieldFlag:"
                      << param.bEncoderFieldFlag << " bVBRFlag:" << param.bVBRFlag);
        if (!m_pH264Enc || m_pH264Enc->Initialize(param, 1) != 0) {
            Vc_DestroyH264Encoder(m_pH264Enc);
            m_pH264Enc = nullptr;
            RT_WARNING_TRACE("CRtH264Codec::init Encoder fail!");
            return RT_ERROR_NOT_INITIALIZED;
        }
        return RT_OK;
    }

    // A kept decoder is not told about a new size. The stored size and the buffer have already
    // changed, and Repack fits whatever picture arrives to them.
    if (m_pH264Dec) {
        if (sameSize) {
            RT_WARNING_TRACE("[AS]"
                             << "CRtH264Codec::Initialize NULL != m_pH264Dec ");
            m_pH264Dec->SetOutDataFormat(VIDEO_FORMAT_RGB24);
        }
        return RT_OK;
    }
    RT_ERROR_TRACE("CRtH264Codec::create H264 Decoder!");
    if (!Vc_CreateH264Decoder(&m_pH264Dec) || !m_pH264Dec) {
        m_pH264Dec = nullptr;
        RT_ERROR_TRACE("CRtH264Codec::Can not create H264 Decoder!");
        ReleaseOutput();
        return RT_ERROR_NULL_POINTER;
    }
    RT_INFO_TRACE("CRtH264Codec::CreateH264Decoder()");
    m_pH264Dec->SetOutDataFormat(VIDEO_FORMAT_RGB24);
    return RT_OK;
}

// Places the picture at the top left of an m_width x m_height area, cropping what is larger and
// zero-filling what is missing. Source rows are tightly packed at 3 bytes a pixel, output rows lie
// RowBytes apart. Returns the bytes written, or 0 when they would not fit the buffer.
int CRtH264Codec::Repack(const unsigned char* aPicture, int aPictureWidth, int aPictureHeight) {
    const int rowBytes = RowBytes(m_width);
    const int columns = std::max(0, std::min(m_width, aPictureWidth));
    const int rows = std::max(0, std::min(m_height, aPictureHeight));
    const int total = rowBytes * m_height;
    if (total > m_outputSize) return 0;
    for (int y = 0; y < m_height; ++y) {
        unsigned char* row = m_output + y * rowBytes;
        int copied = 0;
        if (y < rows) {
            copied = columns * 3;
            std::memcpy(row, aPicture + static_cast<size_t>(y) * aPictureWidth * 3, copied);
        }
        // Clears the missing columns and the padding, or the whole row once the picture has run
        // out, so no bytes of an earlier frame show through.
        std::memset(row + copied, 0, rowBytes - copied);
    }
    return total;
}

bool CRtH264Codec::DecodeFromH264Tag(char** aOut, int& aOutLength, unsigned int*, const char* aIn,
                                     int aInLength, int aIsKeyFrame, int aDecode) {
    if (!aOut || !aIn || aInLength <= 0) return false;
    Guard guard(m_mutex);
    // Until the first key frame has passed, other frames are refused. After that the flag stays
    // set, also across Initialize, and aIsKeyFrame is no longer looked at.
    if (!m_keyFrameSeen) {
        if (!aIsKeyFrame) {
            RT_WARNING_TRACE_THIS("CRtH264Codec::pInData is not keyfreme in first frame.");
            return false;
        }
        m_keyFrameSeen = 1;
    }
    // Tested before aDecode, so the plain copy below also needs a decoder to exist.
    if (!m_pH264Dec) return false;
    if (!aDecode) {
        // A frame larger than the buffer is not delivered rather than written past its end.
        if (!m_output || aInLength > m_outputSize) return false;
        std::memcpy(m_output, aIn, aInLength);
        *aOut = reinterpret_cast<char*>(m_output);
        aOutLength = aInLength;
        return true;
    }
    int length = aInLength;
    unsigned char* picture = nullptr;
    int pictureLength = 0;
    int width = 0;
    int height = 0;
    unsigned long reserved = 0;
    if (!m_pH264Dec->DecodeFrame(reinterpret_cast<const unsigned char*>(aIn), length, picture,
                                 pictureLength, width, height, reserved) ||
        !picture || width <= 0 || height <= 0)
        return false;
    m_codedWidth = width;
    m_codedHeight = height;
    // Without an output buffer the decoder's own picture is handed out, with neither the row
    // padding nor the fit to the stored size.
    if (!m_output) {
        *aOut = reinterpret_cast<char*>(picture);
        aOutLength = pictureLength;
        return true;
    }
    // The decoder's picture holds no more than it says: rows beyond it are never read.
    if (pictureLength < width * height * 3) height = pictureLength / (width * 3);
    const int total = Repack(picture, width, height);
    if (total == 0) return false;
    *aOut = reinterpret_cast<char*>(m_output);
    aOutLength = total;
    return true;
}

// Pads the input to the coded size, encodes it and joins the resulting units into m_encoded. Once
// the input checks have passed, failure leaves *aOut null and *aOutLength 0. aIsKeyFrame may be
// null and is written only when the encoder reports a frame.
int CRtH264Codec::EncodeToH264Tag(char** aOut, int* aOutLength, int* aIsKeyFrame, const char* aIn,
                                  int aInLength, unsigned int) {
    Guard guard(m_mutex);
    if (!aIn || aInLength <= 0 || !m_pH264Enc || !aOut || !aOutLength) {
        RT_ERROR_TRACE_THIS("CRtH264Codec::EncodeToH264Tag, Failed"
                            << " pInData = " << (const void*)aIn << " m_pH264Enc = "
                            << (const void*)m_pH264Enc << " inLength = " << aInLength);
        return RT_ERROR_INVALID_ARG;
    }
    const unsigned char* picture = reinterpret_cast<const unsigned char*>(aIn);
    if (m_output) {
        const int inRow = RowBytes(m_width);
        const int codedRow = m_codedWidth * 3;
        for (int y = 0; y < m_codedHeight; ++y) {
            unsigned char* row = m_output + y * codedRow;
            // At width 1366 an input row is 4100 bytes and a coded row 4128: 4098 are copied, the
            // 2 padding bytes are skipped and 30 bytes of 0xFF fill the right edge. A last row
            // that is only partly present counts as missing and becomes zero.
            if (y < m_height && (y + 1) * inRow <= aInLength) {
                std::memcpy(row, picture + y * inRow, m_width * 3);
                std::memset(row + m_width * 3, 0xFF, codedRow - m_width * 3);
            } else {
                std::memset(row, 0, codedRow);
            }
        }
        picture = m_output;
    } else if (aInLength < m_codedWidth * m_codedHeight * 3) {
        return RT_ERROR_INVALID_ARG;
    }
    // Lengths start at 0 because the loops below take the first entry that is not positive as the
    // end of the units.
    std::vector<unsigned char*> units(CBrenH264Encoder::kMaxUnitsPerFrame, nullptr);
    std::vector<int> lengths(CBrenH264Encoder::kMaxUnitsPerFrame, 0);
    unsigned char kind = 0;
    const int frameType = m_pH264Enc->EncodeFrame(picture, units.data(), lengths.data(), kind);
    *aOut = nullptr;
    *aOutLength = 0;
    if (frameType == 0) {
        RT_ERROR_TRACE_THIS("CRtH264Codec::EncodeToH264Tag, can not encode frame.");
    } else {
        if (aIsKeyFrame) *aIsKeyFrame = frameType == 1 || frameType == 2 ? 1 : 0;
        int total = 0;
        for (size_t i = 0; i < units.size() && lengths[i] > 0; ++i) total += lengths[i];
        // The buffer grows but does not shrink, so most frames reuse it. If allocation fails, size
        // 0 makes the next frame try again, and this one ends in the error return below.
        if (total > m_encodedSize) {
            delete[] m_encoded;
            m_encoded = new (std::nothrow) unsigned char[total];
            m_encodedSize = m_encoded ? total : 0;
        }
        if (m_encoded && total > 0) {
            int at = 0;
            for (size_t i = 0; i < units.size() && lengths[i] > 0; ++i) {
                std::memcpy(m_encoded + at, units[i], lengths[i]);
                at += lengths[i];
            }
            *aOut = reinterpret_cast<char*>(m_encoded);
            *aOutLength = total;
        }
    }
    if (*aOutLength == 0 || !*aOut) {
        RT_WARNING_TRACE_THIS("CRtH264Codec::EncodeToH264Tag failed"
                              << " *pOutLength = " << *aOutLength << " *ppOutTag "
                              << (const void*)*aOut);
        return RT_ERROR_NOT_IMPLEMENTED;  // 10004: nothing encoded
    }
    return RT_OK;
}

void CRtH264Codec::RequestIFrame() {
    Guard guard(m_mutex);
    // Without an encoder the request is dropped; it is not kept for one created later.
    if (m_pH264Enc) m_pH264Enc->ForceKeyFrame();
}
