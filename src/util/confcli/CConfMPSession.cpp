#include "util/confcli/CConfMPSession.h"

#include "Common/BrenSessionCommon/videobuffer/CMPPackage.h"
#include "util/confcli/CConference.h"
#include "util/confcli/CEncodedSessionData.h"
#include "util/confcli/MediaBufferDrain.h"
#include "util/confcli/ConfAssert.h"
#include "util/h/RtDebug.h"

namespace {

const char* const CONF_MODULE_MP_SESSION = "../../../src/util/confcli/mpsession";

}  // namespace

CConfMPSession::CConfMPSession(CConference& aConference, const CSessionKey& aKey)
    : CConfSDSession(aConference, aKey) {
    RT_INFO_TRACE_THIS("CConfMPSession::CConfMPSession, ");
}

CConfMPSession::~CConfMPSession() { RT_INFO_TRACE_THIS("CConfMPSession::~CConfMPSession, "); }

void CConfMPSession::ClearStream() {
    m_mpBuffer.Clear();
    m_mediaDestID.Clear();
}

void CConfMPSession::SessClearData() {
    // The shared-data sink and cipher switch stay: the component set them for the session,
    // not for one stream.
    CConfSession::SessClearData();
    ClearStream();
}

void CConfMPSession::OnChannelUpdate(unsigned int aCount, const CUpdateChannel* aUpdates) {
    for (unsigned int i = 0; aUpdates && i < aCount; ++i) {
        const CUpdateChannel& update = aUpdates[i];
        bool gone =
            update.m_action == UPDATE_TYPE_DELETE || update.m_action == UPDATE_TYPE_UNSUBSCRIBE;
        if (gone && update.m_channel.m_channelId == m_mediaDestID) ClearStream();
    }
    CConfSession::OnChannelUpdate(aCount, aUpdates);
}

void CConfMPSession::ResumeSend() {
    CRtAutoPtr<CConference> conference = Conference();
    if (conference.Get()) DrainMediaBuffer(m_mpBuffer, *conference.Get());
}

int CConfMPSession::SessSenddData(const CBrenSID& aDestID, DATA_Priority aPriority,
                                  unsigned int aDataFlag, unsigned int aLength,
                                  unsigned char* aData) {
    CRtAutoPtr<CConference> conference = Conference();
    if (!conference.Get()) return RT_ERROR_INVALID_STATE;
    CEncodedSessionData packet(GetUserID(), aDestID, aPriority, aDataFlag, aLength, aData);
    if (!packet.IsWhole()) return packet.EncodeResult();
    if (aDataFlag != DATA_FLAG_MP_IFRAME && aDataFlag != DATA_FLAG_MP_PFRAME)
        return conference->SendData(packet.Block(), aPriority, aDataFlag);
    if (!m_mediaDestID.IsValid()) {
        m_mediaDestID = aDestID;
        m_mpBuffer.Clear();
    }
    CMPPackage* package = CMPPackage::CreatePackage(aPriority, aDataFlag, packet.Block());
    CONF_ASSERT_RETURN(CONF_MODULE_MP_SESSION, package, RT_ERROR_INVALID_ARG);
    m_mpBuffer.Push(package);
    DrainMediaBuffer(m_mpBuffer, *conference.Get());
    // A refused packet waits at the front of the buffer: for the caller the send is done.
    return RT_OK;
}
