#ifndef DEFAULTVIDLEOFILTER_H
#define DEFAULTVIDLEOFILTER_H

#include "client/video/VideoFilter.h"

// Leaves pictures as they are: the filter of an unmirrored camera.
class DefaultVidleoFilter : public VideoFilter {
public:
    bool filter(AVFrame* in, AVFrame** out) override {
        *out = in;
        return true;
    }
};

#endif  // DEFAULTVIDLEOFILTER_H
