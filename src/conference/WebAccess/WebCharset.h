#ifndef WEB_CHARSET_H
#define WEB_CHARSET_H

#include "util/h/RtString.h"

// The clients call these at fixed points of every request and reply. Texts travel as the byte
// strings they were given (the site speaks UTF-8), so each returns an unchanged copy.
CRtString Ascii2UTF8(const CRtString& aText);
CRtString UTF82Ascii(const CRtString& aText);
CRtString Unicode2Ascii(const CRtString& aText);
CRtString Ascii2Unicode(const CRtString& aText);
CRtString UTF82Unicode(const CRtString& aText);
CRtString Unicode2UTF8(const CRtString& aText);

#endif
