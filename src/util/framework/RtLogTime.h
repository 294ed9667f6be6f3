#ifndef RT_LOG_TIME_H
#define RT_LOG_TIME_H

#include <time.h>

#include "util/h/RtTimeValue.h"

// The local time that stamps log lines and dates log files. It comes from the framework's
// clock, so a test clock drives the dates and the midnight renewal as well.
inline struct tm RtLogLocalTime(int* msec = nullptr) {
    CRtTimeValue now = CRtTimeValue::GetTimeOfDay();
    time_t sec = static_cast<time_t>(now.GetSec());
    struct tm local;
    localtime_r(&sec, &local);
    if (msec) *msec = now.GetUsec() / 1000;
    return local;
}

#endif
