#ifndef RT_SYSTEM_ERROR_INFO_H
#define RT_SYSTEM_ERROR_INFO_H

#include <cstring>

#include "RtString.h"

// The text of a system error number, for the "err=" part of log lines. Uses the reentrant form:
// sockets fail on several threads at once.
inline CRtString RtGetSystemErrorInfo(int aError) {
    char buffer[128];
    return CRtString(strerror_r(aError, buffer, sizeof(buffer)));
}

#endif
