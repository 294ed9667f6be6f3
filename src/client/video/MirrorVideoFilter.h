#ifndef MIRRORVIDEOFILTER_H
#define MIRRORVIDEOFILTER_H

#include "client/video/VideoFilter.h"

// Flips pictures left to right. Made unconfigured it passes pictures through until the camera
// replaces it by one built for the pictures' size and format.
class MirrorVideoFilter : public VideoFilter {
public:
    MirrorVideoFilter() = default;
    // Throws std::runtime_error when the graph cannot be built.
    MirrorVideoFilter(int width, int height, int pixelFormat, AVRational timeBase);

    bool filter(AVFrame* in, AVFrame** out) override;
    // Whether the graph was built for pictures of this size and format.
    bool builtFor(int width, int height, int pixelFormat) const {
        return source && m_width == width && m_height == height && m_format == pixelFormat;
    }

private:
    void init();

    int m_width = 0;
    int m_height = 0;
    int m_format = -1;
};

#endif  // MIRRORVIDEOFILTER_H
