/*
 * Builds the two open ends of a libavfilter graph and the in/out lists a derived filter needs to
 * link its own filters between them. A failed construction and the destructor both end in
 * release().
 */
#include "client/video/VideoFilter.h"

#include <cstdio>
#include <stdexcept>

extern "C" {
#include <libavutil/opt.h>
#include <libavutil/pixfmt.h>
}

VideoFilter::VideoFilter(int width, int height, int pixelFormat, AVRational timeBase) {
    graph = avfilter_graph_alloc();
    const AVFilter* buffer = avfilter_get_by_name("buffer");
    const AVFilter* bufferSink = avfilter_get_by_name("buffersink");
    char arguments[512];
    std::snprintf(arguments, sizeof arguments, "video_size=%dx%d:pix_fmt=%d:time_base=%d/%d", width,
                  height, pixelFormat, timeBase.num, timeBase.den);
    const enum AVPixelFormat formats[] = {static_cast<AVPixelFormat>(pixelFormat), AV_PIX_FMT_NONE};
    // The chain stops at the first failure, so no later step touches a context that was not made.
    const bool made =
        graph && buffer && bufferSink &&
        avfilter_graph_create_filter(&source, buffer, "in", arguments, nullptr, graph) >= 0 &&
        avfilter_graph_create_filter(&sink, bufferSink, "out", nullptr, nullptr, graph) >= 0 &&
        av_opt_set_int_list(sink, "pix_fmts", formats, AV_PIX_FMT_NONE, AV_OPT_SEARCH_CHILDREN) >=
            0;
    if (!made) {
        // The destructor does not run for a constructor that throws, so the graph is freed here.
        release();
        throw std::runtime_error("VideoFilter: the filter graph's ends could not be made");
    }
    outputs = avfilter_inout_alloc();
    inputs = avfilter_inout_alloc();
    // The names are seen from the filters to be linked: the source's open output feeds their "in".
    outputs->name = av_strdup("in");
    outputs->filter_ctx = source;
    outputs->pad_idx = 0;
    outputs->next = nullptr;
    inputs->name = av_strdup("out");
    inputs->filter_ctx = sink;
    inputs->pad_idx = 0;
    inputs->next = nullptr;
}

VideoFilter::~VideoFilter() { release(); }

void VideoFilter::release() {
    // The free calls accept null and null their pointers, so a half-built graph or a second call
    // does no harm. The graph owns both contexts, which are therefore only forgotten.
    avfilter_graph_free(&graph);
    avfilter_inout_free(&inputs);
    avfilter_inout_free(&outputs);
    source = sink = nullptr;
}
