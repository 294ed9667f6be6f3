#ifndef WEB_REQUEST_TEXT_H
#define WEB_REQUEST_TEXT_H

#include "util/h/RtString.h"

// Every text value of a request goes through this: outside input can then neither add nor
// override a request parameter.
CRtString EncodeRequestValue(const CRtString& aText);

#endif
