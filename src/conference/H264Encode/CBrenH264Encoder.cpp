/*
 * Wraps one x264 encoder that turns I420, YV12, RGB24 or BGR24 pictures into H.264 NAL units.
 * Initialize checks the request, derives the rate settings, opens x264 and allocates an I420
 * picture. EncodeFrame then either points that picture at the caller's planes or converts packed
 * pixels into its own, and copies the resulting units into one buffer that is refilled from its
 * start on every call. Two colour-space fields select the route, and Initialize has to succeed
 * before EncodeFrame yields anything.
 */
#include "conference/H264Encode/CBrenH264Encoder.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

extern "C" {
#include <libswscale/swscale.h>
#include <x264.h>
}

#include "conference/H264Encode/VideoFormatType.h"
#include "util/h/RtDebug.h"

namespace {

// The constructor's colour space: no encode path takes it, so EncodeFrame refuses until an
// Initialize succeeds. It lies outside every x264 colour space.
constexpr int kNoColorSpace = 23;
static_assert(kNoColorSpace > X264_CSP_MAX, "the sentinel must not be an x264 colour space");

constexpr int kMaxWidth = 1920;
// 1080 lines rounded up to whole 16-line macroblocks: 68 * 16 = 1088.
constexpr int kMaxHeight = 1088;
constexpr int kNalSei = 6;
constexpr int kNalNonIdrSlice = 1;
constexpr unsigned char kKeyFrame = 1;
constexpr unsigned char kNonKeyFrame = 3;

// 0 when the code names no picture format the encoder takes.
int ColorSpaceOf(int format) {
    switch (format) {
        case VIDEO_FORMAT_RGB24: return X264_CSP_RGB;
        case VIDEO_FORMAT_BGR24: return X264_CSP_BGR;
        case VIDEO_FORMAT_BGRA32: return X264_CSP_BGRA;
        case VIDEO_FORMAT_I420: return X264_CSP_I420;
        case VIDEO_FORMAT_YV12: return X264_CSP_YV12;
        default: return 0;
    }
}

bool IsPlanar(int colorSpace) { return colorSpace == X264_CSP_I420 || colorSpace == X264_CSP_YV12; }
bool IsPacked24(int colorSpace) { return colorSpace == X264_CSP_RGB || colorSpace == X264_CSP_BGR; }

// The coder writes its warnings and notes to stderr unless told where else: into the log.
void LogCoderLine(void*, int aLevel, const char* aFormat, va_list aArgs) {
    char line[512];
    vsnprintf(line, sizeof(line), aFormat, aArgs);
    size_t length = strlen(line);
    while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r'))
        line[--length] = '\0';
    if (aLevel == X264_LOG_ERROR)
        RT_ERROR_TRACE("CBrenH264Encoder, x264: " << line);
    else if (aLevel == X264_LOG_WARNING)
        RT_WARNING_TRACE("CBrenH264Encoder, x264: " << line);
    else
        RT_INFO_TRACE("CBrenH264Encoder, x264: " << line);
}

void ApplyFixedSettings(x264_param_t& p) {
    p.pf_log = LogCoderLine;
    p.p_log_private = nullptr;
    // One thread, no look-ahead and no B-frames mean x264 holds no picture back, so a call to
    // EncodeFrame gets the units of the picture it passed in.
    p.i_threads = 1;
    p.b_sliced_threads = 0;
    p.i_sync_lookahead = 0;
    p.i_frame_reference = 1;
    p.i_scenecut_threshold = 0;
    p.b_deblocking_filter = 1;
    // CAVLC, no B-frames, no 8x8 transform and no weighted prediction keep the stream within the
    // Baseline tools; switching one of them on raises the profile a receiver must decode.
    p.b_cabac = 0;
    p.i_bframe = 0;
    p.i_bframe_adaptive = X264_B_ADAPT_NONE;
    p.analyse.inter = X264_ANALYSE_I4x4 | X264_ANALYSE_I8x8;
    p.analyse.b_transform_8x8 = 0;
    p.analyse.i_me_method = X264_ME_DIA;
    p.analyse.i_subpel_refine = 1;
    p.analyse.b_mixed_references = 0;
    p.analyse.i_trellis = 0;
    p.analyse.i_weighted_pred = X264_WEIGHTP_NONE;
    p.analyse.b_weighted_bipred = 0;
    p.rc.i_aq_mode = X264_AQ_NONE;
    p.rc.b_mb_tree = 0;
    p.rc.i_lookahead = 0;
    p.rc.i_qp_max = 34;
    p.rc.i_qp_step = 2;
    p.b_vfr_input = 0;
    p.i_bitdepth = 8;
}

}  // namespace

CBrenH264Encoder::CBrenH264Encoder()
    : m_pOutput(new (std::nothrow) unsigned char[kOutputBufferSize]),
      m_pParam(nullptr),
      m_pEncoder(nullptr),
      m_pPicture(nullptr),
      m_pPlaneBuffer(nullptr),
      m_inputColorSpace(kNoColorSpace),
      m_sourceColorSpace(kNoColorSpace),
      m_pConverter(nullptr),
      m_pts(0) {}

CBrenH264Encoder::~CBrenH264Encoder() {
    ReleaseAll();
    delete[] m_pOutput;
}

void CBrenH264Encoder::ReleasePicture() {
    if (m_pPicture) {
        // The planes may point into the last caller's picture: give x264 its own buffer back.
        m_pPicture->img.plane[0] = m_pPlaneBuffer;
        // A null m_pPlaneBuffer means no planes were allocated, so x264 has nothing to free.
        if (m_pPlaneBuffer) x264_picture_clean(m_pPicture);
        delete m_pPicture;
        m_pPicture = nullptr;
    }
    m_pPlaneBuffer = nullptr;
    sws_freeContext(m_pConverter);
    m_pConverter = nullptr;
}

void CBrenH264Encoder::ReleaseAll() {
    delete m_pParam;
    m_pParam = nullptr;
    ReleasePicture();
    if (m_pEncoder) {
        x264_encoder_close(m_pEncoder);
        m_pEncoder = nullptr;
    }
    m_inputColorSpace = kNoColorSpace;
    m_sourceColorSpace = kNoColorSpace;
}

// x264_picture_alloc puts all planes in one block starting at plane[0]. The saved address lets
// later code free that block after EncodeFrame has redirected the planes; it is null after a
// failure.
bool CBrenH264Encoder::AllocatePlanes(int colorSpace, int width, int height) {
    m_pPlaneBuffer = nullptr;
    if (x264_picture_alloc(m_pPicture, colorSpace, width, height) < 0) return false;
    m_pPlaneBuffer = m_pPicture->img.plane[0];
    return m_pPlaneBuffer != nullptr;
}

bool CBrenH264Encoder::PreparePackedInput(int width, int height) {
    sws_freeContext(m_pConverter);
    // Depends on m_sourceColorSpace, which Initialize therefore sets before calling here. Both
    // sizes are equal, so only the pixel format changes.
    const AVPixelFormat from =
        m_sourceColorSpace == X264_CSP_RGB ? AV_PIX_FMT_RGB24 : AV_PIX_FMT_BGR24;
    m_pConverter = sws_getContext(width, height, from, width, height, AV_PIX_FMT_YUV420P,
                                  SWS_BILINEAR, nullptr, nullptr, nullptr);
    return m_pConverter != nullptr;
}

int CBrenH264Encoder::Initialize(const BrenVideoCodecParam& param, int /*flag*/) {
    const int colorSpace = ColorSpaceOf(param.inColorFormat);
    // An unknown format closes whatever encoder was open, while a bad size or QP returns before
    // anything is touched and leaves an earlier encoder in place. Results: 0 for success, 5 for
    // the size, 4 for a failed allocation or picture setup, 1 for the rest.
    if (colorSpace == 0) {
        ReleaseAll();
        return 1;
    }
    if (param.width < 1 || param.width > kMaxWidth || param.height < 1 ||
        param.height > kMaxHeight)
        return 5;
    if (param.qp < 0 || param.qp > 51) return 1;

    if (!m_pParam) {
        m_pParam = new (std::nothrow) x264_param_t;
        if (!m_pParam) return 4;
        x264_param_default(m_pParam);
    }
    // A second Initialize replaces the open encoder instead of leaking it.
    ReleasePicture();
    if (m_pEncoder) {
        x264_encoder_close(m_pEncoder);
        m_pEncoder = nullptr;
    }

    x264_param_t& p = *m_pParam;
    ApplyFixedSettings(p);
    p.i_width = param.width;
    p.i_height = param.height;
    p.i_fps_num = param.fps;
    p.i_fps_den = 1;
    // x264 counts in kilobits, so 512000 gives 500. Planar input at least 640 wide gets no less
    // than 256; packed input with a rate of 0 or one not divisible by 64 gets 1024.
    int kbps = param.bitRate / 1024;
    if (IsPlanar(colorSpace) && param.width >= 640 && kbps < 256) kbps = 256;
    if (IsPacked24(colorSpace) && (param.bitRate == 0 || param.bitRate % 64 != 0)) kbps = 1024;
    p.rc.i_bitrate = kbps;
    p.i_keyint_max = p.i_fps_den ? static_cast<int>(p.i_fps_num) * 6 / p.i_fps_den : 0;
    p.rc.i_rc_method = X264_RC_ABR;
    // The peak is 1.2 times the average, and the buffer holds half a second of that peak: 1024
    // gives 1228 and 614.
    p.rc.i_vbv_max_bitrate = static_cast<int>(kbps * 1.2);
    p.rc.f_rate_tolerance = 1.0f;
    p.rc.i_vbv_buffer_size = static_cast<int>(p.rc.i_vbv_max_bitrate * 0.5);
    p.rc.f_vbv_buffer_init = 0.9f;
    // Overrides the average-rate mode set above. CaptureChannel takes this path, with bitRate 0
    // and qp 23.
    if (param.bitRate == 0) {
        p.rc.i_rc_method = X264_RC_CQP;
        p.rc.i_qp_constant = param.qp != 0 ? param.qp : 32;
    }
    // 1024 bytes stays below the 1064 at which CaptureChannel starts to fragment, so slices held
    // to this limit travel as single packets.
    if (param.bSendTo323 != 0) p.i_slice_max_size = 1024;

    m_pEncoder = x264_encoder_open(m_pParam);
    if (!m_pEncoder) {
        ReleaseAll();
        return 1;
    }
    // x264 may adjust settings while opening, so the record is overwritten with those in use; p
    // refers to the same record and sees the new values.
    x264_encoder_parameters(m_pEncoder, m_pParam);
    if (!p.b_repeat_headers) {
        x264_nal_t* nals = nullptr;
        int count = 0;
        x264_encoder_headers(m_pEncoder, &nals, &count);
    }

    m_pPicture = new (std::nothrow) x264_picture_t;
    if (!m_pPicture) {
        ReleaseAll();
        return 4;
    }
    x264_picture_init(m_pPicture);
    m_sourceColorSpace = colorSpace;
    if (IsPlanar(colorSpace) || IsPacked24(colorSpace)) {
        if (AllocatePlanes(X264_CSP_I420, param.width, param.height))
            m_inputColorSpace = IsPlanar(colorSpace) ? X264_CSP_I420 : X264_CSP_RGB;
    }
    // BGRA passes ColorSpaceOf but gets no planes above, so it ends here with 4, just like a
    // failed allocation.
    if (!m_pPlaneBuffer || (IsPacked24(colorSpace) && !PreparePackedInput(p.i_width, p.i_height))) {
        ReleaseAll();
        return 4;
    }
    m_pts = 0;
    return 0;
}

int CBrenH264Encoder::EncodeFrame(const unsigned char* picture, unsigned char** pointers,
                                  int* lengths, unsigned char& kind) {
    if (!picture || !pointers || !m_pEncoder || !m_pOutput) return 0;
    x264_image_t& img = m_pPicture->img;
    const int width = m_pParam->i_width;
    const int height = m_pParam->i_height;
    const int n = width * height;
    if (m_inputColorSpace == X264_CSP_I420) {
        // Read in place: x264 takes the caller's planes without a copy.
        unsigned char* base = const_cast<unsigned char*>(picture);
        // The offsets need rows without padding and even dimensions. For 640x480 the chroma planes
        // start at 307200 and 384000. YV12 stores V first, so the two are exchanged to give x264 U
        // in plane 1.
        unsigned char* first = base + n;
        unsigned char* second = base + n + (n >> 2);
        img.plane[0] = base;
        img.plane[1] = m_sourceColorSpace == X264_CSP_YV12 ? second : first;
        img.plane[2] = m_sourceColorSpace == X264_CSP_YV12 ? first : second;
    } else if (m_inputColorSpace == X264_CSP_RGB) {
        img.plane[0] = m_pPlaneBuffer;
        const uint8_t* rows[1] = {picture};
        const int rowBytes[1] = {width * 3};
        sws_scale(m_pConverter, rows, rowBytes, 0, height, img.plane, img.i_stride);
    } else {
        return 0;
    }

    m_pPicture->i_type = X264_TYPE_AUTO;
    // Timestamps have to rise from picture to picture. A plain counter is enough because
    // b_vfr_input is 0 and x264 takes its timing from the frame rate.
    m_pPicture->i_pts = m_pts++;
    x264_picture_t out;
    x264_nal_t* nals = nullptr;
    int count = 0;
    if (x264_encoder_encode(m_pEncoder, &nals, &count, m_pPicture, &out) < 0) return 0;

    int written = 0;
    int entry = 0;
    for (int i = 0; i < count; ++i) {
        const x264_nal_t& nal = nals[i];
        if (nal.i_type == kNalSei) continue;
        // A start code may be 00 00 01 or 00 00 00 01. CaptureChannel skips a fixed four bytes, so
        // a short one gains a leading zero: 00 00 01 41 is stored as 00 00 00 01 41, length 5.
        const bool shortStartCode = nal.i_payload > 2 && nal.p_payload[2] != 0;
        const int length = nal.i_payload + (shortStartCode ? 1 : 0);
        // A frame the output buffer or the caller's entries cannot hold is not handed out.
        if (entry >= kMaxUnitsPerFrame || length > kOutputBufferSize - written) return 0;
        unsigned char* at = m_pOutput + written;
        if (shortStartCode) at[0] = 0;
        std::memcpy(at + (shortStartCode ? 1 : 0), nal.p_payload, nal.i_payload);
        pointers[entry] = at;
        lengths[entry] = length;
        ++entry;
        written += length;
        // The last unit decides: SPS, PPS and an IDR slice end as 1, a non-IDR slice as 3. With no
        // units at all, kind keeps the value the caller put in, and that is returned.
        kind = nal.i_type == kNalNonIdrSlice ? kNonKeyFrame : kKeyFrame;
    }
    return kind;
}

int CBrenH264Encoder::SetFrameSize(int width, int height) {
    if (width < 1 || width > kMaxWidth || height < 1 || height > kMaxHeight) return 0;
    if (!m_pParam || !m_pPicture || !m_pPlaneBuffer) return 0;
    if (width == m_pParam->i_width && height == m_pParam->i_height) return 1;
    const int colorSpace = m_pPicture->img.i_csp;
    m_pPicture->img.plane[0] = m_pPlaneBuffer;
    x264_picture_clean(m_pPicture);
    if (!AllocatePlanes(colorSpace, width, height)) return 0;
    if (m_inputColorSpace == X264_CSP_RGB && !PreparePackedInput(width, height)) return 0;
    // Recorded only after the allocations succeed, because EncodeFrame computes plane offsets and
    // row lengths from these two fields.
    m_pParam->i_width = width;
    m_pParam->i_height = height;
    return 1;
}

int CBrenH264Encoder::SetInDataFormat(int format) {
    if (!m_pParam || !m_pPicture) return 0;
    const int colorSpace = ColorSpaceOf(format);
    if (colorSpace == 0) return 0;
    if (colorSpace == m_pPicture->img.i_csp) return 1;
    m_pPicture->img.plane[0] = m_pPlaneBuffer;
    if (m_pPlaneBuffer) x264_picture_clean(m_pPicture);
    if (!AllocatePlanes(colorSpace, m_pParam->i_width, m_pParam->i_height)) {
        delete m_pPicture;
        m_pPicture = nullptr;
        m_pPlaneBuffer = nullptr;
        return 0;
    }
    return 1;
}

int CBrenH264Encoder::EncodeFrame(const unsigned char*, std::vector<H264SubFrameData*>&) { return 0; }

int CBrenH264Encoder::EncodeFrameWithPartition(const unsigned char*, BrenRtpPacketization*, int&) {
    return 0;
}

int CBrenH264Encoder::ForceKeyFrame() { return m_pEncoder ? 1 : 0; }

int CBrenH264Encoder::SetFps(int fps) {
    if (!m_pParam) return 0;
    m_pParam->i_fps_num = fps;
    return 1;
}

int CBrenH264Encoder::GetFps() { return m_pParam ? static_cast<int>(m_pParam->i_fps_num) : 0; }

int CBrenH264Encoder::SetQP(int) { return m_pEncoder ? 1 : 0; }

int CBrenH264Encoder::GetQP() { return 0; }

int CBrenH264Encoder::AdjustBitRate(int, bool) { return m_pEncoder ? 1 : 0; }

// The unit is x264's kilobits per second, not the bits per second that Initialize takes.
int CBrenH264Encoder::GetBitRate() { return m_pParam ? m_pParam->rc.i_bitrate : 0; }

int CBrenH264Encoder::AdjustFramePeriod(int) { return 0; }

int CBrenH264Encoder::GetFieldCodingFlag() { return 0; }

int CBrenH264Encoder::PassAppRtcpData(unsigned long) { return 1; }
