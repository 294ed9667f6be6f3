/*
 * Conversion to UTF-8 comes before escaping, so the escapes stand for UTF-8 bytes.
 */
#include "conference/WebAccess/WebRequestText.h"

#include "conference/WebAccess/WebCharset.h"
#include "h/httpcli/IHttpClient.h"

CRtString EncodeRequestValue(const CRtString& aText) {
    return IHttpClient::Instance()->URLEncode(Ascii2UTF8(aText));
}
