#include "util/network/RtHttpRequestHead.h"

#include <strings.h>

#include <cstring>

#include "util/h/RtDebug.h"
#include "util/network/RtHttpAtomList.h"
#include "util/network/RtHttpText.h"

CRtHttpRequestHead::CRtHttpRequestHead() : m_version(0) {
    SetStrictFieldSyntax();
    Clear();
}

int CRtHttpRequestHead::SetMethod(const CRtHttpAtom& aMethod) {
    if (!CRtHttpAtomList::IsMethod(aMethod)) return 0;
    m_method = aMethod;
    return 1;
}

int CRtHttpRequestHead::SetRequestURI(const CRtString& aURI) {
    if (RtHttpHasBlankOrControl(aURI)) {
        // The URI may carry secrets in its query: its length goes to the log, not its text.
        RT_ERROR_TRACE_THIS("CRtHttpRequestHead::SetRequestURI, blank or control in URI! length="
                            << static_cast<unsigned>(aURI.size()));
        return 0;
    }
    m_strURI = aURI;
    return 1;
}

CRtString CRtHttpRequestHead::Flatten() const {
    CRtString text;
    text.reserve(256);
    RT_ASSERTE(m_method.get());
    if (m_method.get()) text.append(m_method.get());
    text.append(" ");
    text.append(m_strURI);
    text.append(" HTTP/");
    if (m_version == HTTP_VERSION_1_0)
        text.append("1.0");
    else if (m_version == HTTP_VERSION_1_1)
        text.append("1.1");
    text.append(s_szHttpHeaderNewLine);
    CRtHttpHeaderArray::Flatten(text);
    return text;
}

int CRtHttpRequestHead::Clear() {
    m_method = CRtHttpAtom();
    m_version = 0;
    m_strURI.clear();
    return CRtHttpHeaderArray::Clear();
}

int CRtHttpRequestHead::ParseFirstLine_t(const char* aLine) {
    RT_ASSERTE_RETURN(aLine, 0);
    const char* firstSpace = strchr(aLine, ' ');
    m_method = CRtHttpAtom();
    if (firstSpace && firstSpace != aLine) {
        // Only the predefined methods are looked up: a token from the wire is never interned.
        CRtHttpAtomList* list = CRtHttpAtomList::Instance();
        CRtHttpAtom atom =
            list ? list->ResolveAtom(CRtString(aLine, firstSpace), 0) : CRtHttpAtom();
        if (CRtHttpAtomList::IsMethod(atom)) m_method = atom;
        if (m_method == CRtHttpAtomList::Post) SetContentLengthCheck();
    }
    if (!m_method.get()) {
        RT_ERROR_TRACE_THIS("CRtHttpRequestHead::ParseFirstLine_t, unknow method. aLine=" << aLine);
        return 0;
    }

    m_strURI.clear();
    const char* secondSpace = strchr(firstSpace + 1, ' ');
    if (secondSpace) m_strURI.assign(firstSpace + 1, secondSpace);
    if (m_strURI.empty()) {
        RT_ERROR_TRACE_THIS("CRtHttpRequestHead::ParseFirstLine_t, unknow method. aLine=" << aLine);
        return 0;
    }

    const char* version = secondSpace + 1;
    if (strcasecmp(version, "HTTP/1.1") == 0) {
        m_version = HTTP_VERSION_1_1;
    } else if (strcasecmp(version, "HTTP/1.0") == 0) {
        m_version = HTTP_VERSION_1_0;
    } else {
        RT_ERROR_TRACE_THIS(
            "CRtHttpRequestHead::ParseFirstLine_t, unknow HTTP version. aLine=" << aLine);
        return 0;
    }
    return 1;
}
