#include "util/httpcli/RequestItem.h"

#include <cctype>
#include <cstdio>

#include "util/h/RtDebug.h"
#include "util/h/RtTimeValue.h"
#include "util/httpcli/SiteLogMask.h"
#include "util/network/RtTrimString.h"

std::atomic<uint32_t> CRequestItem::s_key(0);

namespace {

const char kFormContentType[] = "Content-Type:   application/x-www-form-urlencoded\r\n";

}  // namespace

CRequestItem::CRequestItem(const CRtString& aObjectName, CSiteClient& aSite,
                           const CRtString& aHttpVerb, const CRtString& aHeader, const void* aOpt,
                           unsigned int aOptLength)
    : m_dwKey(0),
      m_dwState(STATE_PENDING),
      m_strVerb(aHttpVerb),
      m_strHeader(aHeader),
      m_Site(aSite),
      m_bAsync(0),
      m_bResponded(0),
      m_dwStartTime(0),
      m_nResult(0),
      m_bUseProxy(0) {
    TrimString(m_strVerb);
    for (char& c : m_strVerb) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));

    size_t question = CRtString::npos;
    if (aOpt && aOptLength) {
        const char* bytes = static_cast<const char*>(aOpt);
        m_Body.assign(bytes, bytes + aOptLength);
    } else if (m_strVerb == "POST") {
        question = aObjectName.find('?');
    }
    if (question == CRtString::npos) {
        m_strObjectName = aObjectName;
    } else {
        // A body-less POST sends its query as a form.
        m_strObjectName = aObjectName.substr(0, question);
        m_Body.assign(aObjectName.begin() + question + 1, aObjectName.end());
        m_strHeader += kFormContentType;
    }
    if (m_strObjectName.size() > kLongObjectName)
        RT_WARNING_TRACE_THIS("CRequestItem::CRequestItem, url len=" << m_strObjectName.size());

    ResetTimeOut();
    m_dwKey = ++s_key;
}

CRequestItem::~CRequestItem() {}

uint32_t CRequestItem::AddReference() {
    return CRtReferenceControlT<CRtMutexThread>::AddReference();
}

uint32_t CRequestItem::ReleaseReference() {
    return CRtReferenceControlT<CRtMutexThread>::ReleaseReference();
}

void CRequestItem::Clear(int aAll) {
    ResetTimeOut();
    m_nResult = 0;
    if (aAll) {
        m_dwState = STATE_PENDING;
        std::vector<char>().swap(m_Body);
    }
}

CRtString CRequestItem::GetDetail() {
    // Names and replies carry passwords and tokens: describe the reply by its size only.
    char buffer[1024];
    int written = snprintf(
        buffer, sizeof(buffer), "Detail: key=%lu,objectName=[%s], receiveMsg=%zu bytes, status=%u",
        m_dwKey, MaskSiteSecrets(m_strObjectName).c_str(), m_strContent.size(), m_dwState);
    if (written < 0 || written >= static_cast<int>(sizeof(buffer)))
        RT_WARNING_TRACE_THIS("CRequestItem::GetDetail, snprintf error.");
    if (written < 0) buffer[0] = '\0';
    return CRtString(buffer);
}

void CRequestItem::ResetTimeOut() { m_dwStartTime = GetTickCount(); }

bool CRequestItem::IsTimeOut(uint32_t aNow) const {
    return static_cast<uint32_t>(aNow - m_dwStartTime) > kTimeOutMsec;
}

uint32_t CRequestItem::GetTickCount() {
    return static_cast<uint32_t>(CRtTimeValue::GetTimeOfDay().GetTotalInMsec());
}
