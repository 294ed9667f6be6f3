#include "conference/WebAccess/WebCharset.h"

CRtString Ascii2UTF8(const CRtString& aText) { return aText; }
CRtString UTF82Ascii(const CRtString& aText) { return aText; }
CRtString Unicode2Ascii(const CRtString& aText) { return aText; }
CRtString Ascii2Unicode(const CRtString& aText) { return aText; }
CRtString UTF82Unicode(const CRtString& aText) { return aText; }
CRtString Unicode2UTF8(const CRtString& aText) { return aText; }
