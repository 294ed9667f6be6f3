#ifndef TAG_VIDEO_PARAMETER_SETTING_H
#define TAG_VIDEO_PARAMETER_SETTING_H

// The wanted local stream as one record, for callers that keep their settings so: what the
// capture channel's five-argument encoder set-up takes.
struct tagVIDEO_PARAMETER_SETTING {
    int width = 0;
    int height = 0;
    int fps = 0;
    int vbrFlag = 0;
    int sendTo323 = 0;
};

#endif
