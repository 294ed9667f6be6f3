#ifndef SITE_LOG_MASK_H
#define SITE_LOG_MASK_H

#include "util/h/RtString.h"

// Object names and form bodies carry passwords and tokens as query parameters; log lines show
// the text with the value of every parameter whose name holds "password", "token", "secret",
// "oldPass" or "newPass" (in any case) replaced by "***". Text before the first "?" is kept when aIsQueryOnly is 0.
CRtString MaskSiteSecrets(const CRtString& aText, int aIsQueryOnly = 0);

#endif
