#ifndef RT_SYSTEM_ERROR_INFO_H
#define RT_SYSTEM_ERROR_INFO_H

#include <cstdio>
#include <cstring>

#include "util/h/RtString.h"

// "number:message" of a system error, for the "err=" part of log lines. Uses the reentrant
// form: sockets fail on several threads at once.
inline CRtString RtGetSystemErrorInfo(int aError) {
    char message[256];
    char text[1024];
    snprintf(text, sizeof(text), "%d:%s", aError, strerror_r(aError, message, sizeof(message)));
    return CRtString(text);
}

#endif
