/*
 * Reads the status line of an HTTP response into a version, a number and a text, and writes these
 * three back as the start of a flattened head. The header lines are left to the base class, which
 * both flattening and clearing call last. A status of -1 and a version of 0 stand for values not
 * set yet.
 */
#include "util/network/RtHttpResponseHead.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "util/h/RtDebug.h"
#include "util/network/RtHttpText.h"

CRtHttpResponseHead::CRtHttpResponseHead() : m_version(0), m_nStatus(-1) { Clear(); }

int CRtHttpResponseHead::SetStatusText(const CRtString& aText) {
    if (RtHttpHasLineBreak(aText)) {
        RT_ERROR_TRACE_THIS("CRtHttpResponseHead::SetStatusText, line break in text! length="
                            << static_cast<unsigned>(aText.size()));
        return 0;
    }
    m_strStatusText = aText;
    return 1;
}

CRtString CRtHttpResponseHead::Flatten() const {
    CRtString text;
    text.reserve(256);
    text.append("HTTP/");
    if (m_version == HTTP_VERSION_1_0)
        text.append("1.0 ");
    else if (m_version == HTTP_VERSION_1_1)
        text.append("1.1 ");
    char status[16];
    snprintf(status, sizeof(status), "%d", m_nStatus);
    text.append(status);
    text.append(" ");
    text.append(m_strStatusText);
    text.append(s_szHttpHeaderNewLine);
    CRtHttpHeaderArray::Flatten(text);
    return text;
}

int CRtHttpResponseHead::Clear() {
    m_nStatus = -1;
    m_version = 0;
    m_strStatusText.clear();
    return CRtHttpHeaderArray::Clear();
}

// For "HTTP/1.1 404 Not Found" the pointer status ends up at "404 Not Found", which gives 404 and,
// after the next space, "Not Found". The members are written only once the checks have passed, so
// a refused line leaves them as they were.
int CRtHttpResponseHead::ParseFirstLine_t(const char* aLine) {
    RT_ASSERTE_RETURN(aLine, 0);
    if (strncasecmp(aLine, "HTTP", 4) != 0) {
        RT_ERROR_TRACE_THIS(
            "CRtHttpResponseHead::ParseFirstLine_t, no HTTP ahead. aLine=" << aLine);
        return 0;
    }

    const char* afterHttp = aLine + 4;
    // A line without a slash, such as "HTTP 200 OK", counts as 1.0.
    CRtHttpVersion version = HTTP_VERSION_1_0;
    const char* status = afterHttp;
    if (*afterHttp == '/') {
        const char* number = afterHttp + 1;
        if (strncmp(number, "1.0", 3) == 0) {
            version = HTTP_VERSION_1_0;
        } else if (strncmp(number, "1.1", 3) == 0) {
            version = HTTP_VERSION_1_1;
        } else {
            RT_ERROR_TRACE_THIS(
                "CRtHttpResponseHead::ParseFirstLine_t, unknow HTTP version. aLine=" << number);
            return 0;
        }
        status = number + 3;
    }
    // The status follows one separating character, which a short line may lack.
    if (*status) ++status;

    const char* space = strchr(status, ' ');
    m_version = version;
    m_nStatus = RtHttpAtoi(status);
    // "HTTP/1.1 200" has no space after the number, so its text becomes "OK".
    m_strStatusText = space ? CRtString(space + 1) : CRtString("OK");
    return 1;
}

int CRtHttpResponseHead::GetContentLength() const {
    // A 304 may state the length of the body it leaves out; a reader going by that would wait for
    // bytes that never come.
    if (m_nStatus == 204 || m_nStatus == 205 || m_nStatus == 304) return 0;
    return CRtHttpHeaderArray::GetContentLength();
}
