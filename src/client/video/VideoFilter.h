#ifndef VIDEOFILTER_H
#define VIDEOFILTER_H

extern "C" {
#include <libavfilter/avfilter.h>
#include <libavutil/frame.h>
#include <libavutil/rational.h>
}

// A filter graph the camera runs every raw picture through before converting it. The base
// builds the graph's two ends ("in", a picture source of one size and format, and "out", a sink
// of that format); a derived filter links them. Used on the camera's read thread under the
// camera's filter lock; built on the GUI thread.
class VideoFilter {
public:
    VideoFilter() = default;
    // Throws std::runtime_error when the graph's ends cannot be made.
    VideoFilter(int width, int height, int pixelFormat, AVRational timeBase);
    virtual ~VideoFilter();
    VideoFilter(const VideoFilter&) = delete;
    VideoFilter& operator=(const VideoFilter&) = delete;

    // Sets *out to the filtered picture: in itself, or a new frame the caller frees. False when
    // the picture could not be filtered; *out is then to be skipped.
    virtual bool filter(AVFrame* in, AVFrame** out) = 0;

protected:
    void release();

    AVFilterGraph* graph = nullptr;
    AVFilterContext* sink = nullptr;
    AVFilterContext* source = nullptr;
    AVFilterInOut* outputs = nullptr;
    AVFilterInOut* inputs = nullptr;
};

#endif  // VIDEOFILTER_H
