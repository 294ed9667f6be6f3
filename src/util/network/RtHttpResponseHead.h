#ifndef RT_HTTP_RESPONSE_HEAD_H
#define RT_HTTP_RESPONSE_HEAD_H

#include "util/h/RtString.h"
#include "util/network/RtHttpHeaderArray.h"
#include "util/network/RtHttpVersion.h"

// The status line and headers of an HTTP/1.0 or HTTP/1.1 response: parsed line by line by the
// client, built and flattened by the server. Owned by value by its channel or parser.
class CRtHttpResponseHead : public CRtHttpHeaderArray {
public:
    CRtHttpResponseHead();

    void SetStatus(int aStatus) { m_nStatus = aStatus; }
    int GetStatus() const { return m_nStatus; }
    // A text holding CR, LF or NUL would end the status line early: refused with 0.
    int SetStatusText(const CRtString& aText);
    CRtString GetStatusText() const { return m_strStatusText; }
    void SetVerion(CRtHttpVersion aVersion) { m_version = aVersion; }
    CRtHttpVersion GetVersion() const { return m_version; }

    // The status line and the header lines, without the blank line that ends the head.
    CRtString Flatten() const;

    int Clear() override;
    int ParseFirstLine_t(const char* aLine) override;

    // The body length: 0 for 204, 205 and 304 whatever the headers say; otherwise that of the
    // header array (-1 without Content-Length, kInvalidContentLength for a bad one).
    int GetContentLength() const;

private:
    CRtHttpVersion m_version;
    int m_nStatus;
    CRtString m_strStatusText;
};

#endif
