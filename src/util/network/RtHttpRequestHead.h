#ifndef RT_HTTP_REQUEST_HEAD_H
#define RT_HTTP_REQUEST_HEAD_H

#include "util/h/RtString.h"
#include "util/network/RtHttpAtom.h"
#include "util/network/RtHttpHeaderArray.h"
#include "util/network/RtHttpVersion.h"

// The request line and headers of an HTTP/1.0 or HTTP/1.1 request: built and flattened by the
// client, parsed line by line by the server. Owned by value by its channel or parser.
class CRtHttpRequestHead : public CRtHttpHeaderArray {
public:
    CRtHttpRequestHead();

    // Only the predefined method atoms are taken; any other atom leaves the method as it was.
    int SetMethod(const CRtHttpAtom& aMethod);
    CRtHttpAtom GetMethod() const { return m_method; }
    // A URI holding a space or a control character would split or end the request line: it
    // is refused with 0 and the URI stays as it was.
    int SetRequestURI(const CRtString& aURI);
    CRtString GetRequestURI() const { return m_strURI; }
    void SetVersion(CRtHttpVersion aVersion) { m_version = aVersion; }
    CRtHttpVersion GetVersion() const { return m_version; }

    // The request line and the header lines, without the blank line that ends the head.
    CRtString Flatten() const;

    int Clear() override;
    // Takes "METHOD URI HTTP/1.x"; the method must be one of the predefined methods.
    int ParseFirstLine_t(const char* aLine) override;

private:
    CRtHttpAtom m_method;
    CRtHttpVersion m_version;
    CRtString m_strURI;
};

#endif
