#ifndef WEB_LAST_ERROR_H
#define WEB_LAST_ERROR_H

#include "util/h/RtString.h"

// The web-service client's one process-wide last error text, "no error" at first. Every reply
// parser sets it; the reply threads write it while the SDK's query reads it on another thread,
// so it is kept under a lock and handed out as a copy.
void Error(const CRtString& aText);
void NoError();
CRtString Web_GetLastError();

#endif
