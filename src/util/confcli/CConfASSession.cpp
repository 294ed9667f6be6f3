#include "util/confcli/CConfASSession.h"

#include "Common/BrenSessionCommon/videobuffer/CASPackage.h"
#include "util/confcli/CConference.h"
#include "util/confcli/CEncodedSessionData.h"
#include "util/confcli/ConfAssert.h"
#include "util/confcli/MediaBufferDrain.h"
#include "util/h/RtDebug.h"

namespace {
const char* const CONF_MODULE_AS_SESSION = "../../../src/util/confcli/appsharesession";
}  // namespace

CConfASSession::CConfASSession(CConference& aConference, const CSessionKey& aKey)
    : CConfSession(aConference, aKey) {
    RT_INFO_TRACE_THIS("CConfASSession::CConfASSession, ");
}

CConfASSession::~CConfASSession() { RT_INFO_TRACE_THIS("CConfASSession::~CConfASSession, "); }

void CConfASSession::SessClearData() {
    CConfSession::SessClearData();
    m_asBuffer.Clear();
}

void CConfASSession::ResumeSend() {
    CRtAutoPtr<CConference> conference = Conference();
    if (conference.Get()) DrainMediaBuffer(m_asBuffer, *conference.Get());
}

int CConfASSession::SessSenddData(const CBrenSID& aDestID, DATA_Priority aPriority,
                                  unsigned int aDataFlag, unsigned int aLength,
                                  unsigned char* aData) {
    CRtAutoPtr<CConference> conference = Conference();
    if (!conference.Get()) return RT_ERROR_INVALID_STATE;
    CEncodedSessionData packet(GetUserID(), aDestID, aPriority, aDataFlag, aLength, aData);
    if (!packet.IsWhole()) return packet.EncodeResult();
    if (aDataFlag != DATA_FLAG_KEY_FRAME && aDataFlag != DATA_FLAG_FRAME)
        return conference->SendData(packet.Block(), aPriority, aDataFlag);

    CASPackage* package = CASPackage::CreatePackage(aPriority, aDataFlag, packet.Block());
    CONF_ASSERT_RETURN(CONF_MODULE_AS_SESSION, package, RT_ERROR_INVALID_ARG);
    m_asBuffer.Push(package);
    int rv = DrainMediaBuffer(m_asBuffer, *conference.Get());
    // A refused package waits at the front until the connection takes data again; the caller
    // carries on.
    if (rv != RT_OK)
        RT_WARNING_TRACE_THIS("CConfASSession::SessSenddData, SendData video failed. ret=" << rv);
    return RT_OK;
}
