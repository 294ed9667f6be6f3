#include "client/video/MirrorVideoFilter.h"

#include <stdexcept>

extern "C" {
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/error.h>
}

MirrorVideoFilter::MirrorVideoFilter(int width, int height, int pixelFormat, AVRational timeBase)
    : VideoFilter(width, height, pixelFormat, timeBase),
      m_width(width),
      m_height(height),
      m_format(pixelFormat) {
    init();
}

// The graph takes the two ends' lists; they are its own once parsed.
void MirrorVideoFilter::init() {
    const bool built = avfilter_graph_parse_ptr(graph, "hflip", &inputs, &outputs, nullptr) >= 0 &&
                       avfilter_graph_config(graph, nullptr) >= 0;
    if (!built) {
        release();
        throw std::runtime_error("MirrorVideoFilter: the hflip graph could not be built");
    }
}

bool MirrorVideoFilter::filter(AVFrame* in, AVFrame** out) {
    if (!source) {
        *out = in;
        return true;
    }
    *out = av_frame_alloc();
    if (!*out || av_buffersrc_add_frame_flags(source, in, AV_BUFFERSRC_FLAG_KEEP_REF) < 0) {
        av_frame_free(out);
        return false;
    }
    // One picture in gives one picture out; anything else is a picture to skip.
    if (av_buffersink_get_frame(sink, *out) < 0) {
        av_frame_free(out);
        return false;
    }
    return true;
}
