#include "util/confcli/CConfAudioSession.h"

#include "Common/BrenSessionCommon/CBrenSvrAudioDataPdu.h"
#include "util/confcli/CConfProvider.h"
#include "util/confcli/CConference.h"
#include "util/confcli/ConfAssert.h"
#include "util/framework/RtThreadManager.h"
#include "util/h/Bind.h"
#include "util/h/RtBindAutoPtrWrapper.h"
#include "util/h/RtDebug.h"

namespace {

const char* const CONF_MODULE_AUDIO_SESSION = "../../../src/util/confcli/audiosession";

bool OnNetworkThread() {
    return pthread_equal(CRtThreadManager::GetThreadSelfId(),
                         CConfProvider::Instance()->GetNetThreadID()) != 0;
}

}  // namespace

CConfAudioSession::CConfAudioSession(CConference& aConference, const CSessionKey& aKey)
    : CConfSession(aConference, aKey), m_audioBufLen(0), m_audioBuf(nullptr) {
    RT_INFO_TRACE_THIS("CConfAudioSession::CConfAudioSession, ");
}

CConfAudioSession::~CConfAudioSession() {
    RT_INFO_TRACE_THIS("CConfAudioSession::~CConfAudioSession, ");
    // The last reference is gone, so no packet on the network thread still uses the buffer.
    delete[] m_audioBuf;
}

int CConfAudioSession::OpenWith(ISessionClientSink* aSink) {
    CRtMutexGuardT<CRtMutexThreadRecursive> guard(m_sinkMutex);
    return CConfSession::OpenWith(aSink);
}

int CConfAudioSession::SendData(const CBrenSID& aDestID, DATA_Priority aPriority,
                                unsigned int aDataFlag, unsigned int aLength,
                                unsigned char* aData) {
    if (m_status != SESSION_STATUS_ENROLLED) return RT_ERROR_INVALID_STATE;
    unsigned int length = aLength;
    unsigned char* lpData = aData;
    CONF_ASSERT_RETURN(CONF_MODULE_AUDIO_SESSION, length && lpData, RT_ERROR_INVALID_ARG);
    if (aDataFlag != CBrenSvrPduBase::DATA_FLAG_RAW_AUDIO)
        return CConfSession::SendData(aDestID, aPriority, aDataFlag, aLength, aData);
    if (OnNetworkThread()) return SendAudioData(aDestID, aPriority, aLength, aData);
    // The caller waits for the network thread, so its buffer needs no copy.
    return CConfProvider::Instance()->Switch2NetThread(
        Bind::bind(CRtBindAutoPtrWrapper<CConfAudioSession>(this),
                   &CConfAudioSession::SendAudioData, aDestID, aPriority, aLength, aData),
        0);
}

int CConfAudioSession::SendAudioData(const CBrenSID& aDestID, DATA_Priority aPriority,
                                     unsigned int aLength, unsigned char* aData) {
    CRtMutexGuardT<CRtMutexThreadRecursive> guard(m_sinkMutex);
    if (m_encrypt) {
        unsigned char* out = nullptr;
        unsigned int outLength = 0;
        int rv = EncryptData_i(aData, aLength, out, outLength, m_audioBuf, m_audioBufLen);
        // Without its cipher a packet is dropped: plain audio must never reach the wire of a
        // ciphered conference, and an empty packet helps nobody.
        if (RT_FAILED(rv)) return rv;
        if (!out || !outLength) return RT_ERROR_FAILURE;
        aData = out;
        aLength = outLength;
    }
    return SessSenddData(aDestID, aPriority, CBrenSvrPduBase::DATA_FLAG_RAW_AUDIO, aLength, aData);
}

int CConfAudioSession::SessSenddData(const CBrenSID& aDestID, DATA_Priority aPriority,
                                     unsigned int aDataFlag, unsigned int aLength,
                                     unsigned char* aData) {
    if (aDataFlag != CBrenSvrPduBase::DATA_FLAG_RAW_AUDIO)
        return CConfSession::SessSenddData(aDestID, aPriority, aDataFlag, aLength, aData);
    CRtAutoPtr<CConference> conference = Conference();
    if (!conference.Get()) return RT_ERROR_INVALID_STATE;
    CBrenSvrAudioDataPdu pdu(aDestID, CRtString(reinterpret_cast<const char*>(aData), aLength));
    return conference->SendData(&pdu, aPriority, aDataFlag);
}

void CConfAudioSession::OnReceiveData(const CBrenSID& aSrcID, const CBrenSID& aDstID,
                                      DATA_Priority aPriority, unsigned int aDataFlag,
                                      unsigned int aLength, unsigned char* aData) {
    if (aDataFlag != CBrenSvrPduBase::DATA_FLAG_RAW_AUDIO) {
        CConfSession::OnReceiveData(aSrcID, aDstID, aPriority, aDataFlag, aLength, aData);
        return;
    }
    CRtMutexGuardT<CRtMutexThreadRecursive> guard(m_sinkMutex);
    CONF_ASSERT_RETURN_VOID(CONF_MODULE_AUDIO_SESSION, m_sessSink);
    if (m_encrypt) {
        unsigned char* out = nullptr;
        unsigned int outLength = 0;
        // What does not decipher is not audio the component could play.
        if (RT_FAILED(DecryptData_i(aData, aLength, out, outLength, m_audioBuf, m_audioBufLen)))
            return;
        aData = out;
        aLength = outLength;
    }
    m_sessSink->OnReceiveData(aSrcID, aDstID, aPriority, aDataFlag, aLength, aData);
}

void CConfAudioSession::OnUpdateResource(unsigned int aCount, const CUpdateResource* aUpdates) {
    CONF_ASSERT_RETURN_VOID(CONF_MODULE_AUDIO_SESSION, m_sessSink);
    CRtAutoPtr<CConference> conference = Conference();
    for (unsigned int i = 0; aUpdates && i < aCount; ++i) {
        const CUpdateResource& update = aUpdates[i];
        if (static_cast<unsigned>(update.m_record.m_type) != kTelephoneServerResource) continue;
        // Only the first telephone-server record of a list counts.
        if (!conference.Get()) break;
        if (update.m_action == UPDATE_TYPE_DELETE) {
            conference->SetTCSPortID(CBrenSID());
            RT_INFO_TRACE_THIS("CConfAudioSession::OnUpdateResource, clear m_tcs_serverID=");
        } else if (update.m_action == UPDATE_TYPE_ADD || update.m_action == UPDATE_TYPE_MODIFY) {
            CRtMessageBlock value(12, reinterpret_cast<const char*>(update.m_record.m_value), 0,
                                  12);
            CBrenSID id;
            id.Decode(value);
            conference->SetTCSPortID(id);
            RT_INFO_TRACE_THIS("CConfAudioSession::OnUpdateResource, received m_tcs_serverID="
                               << id);
        }
        break;
    }
    m_sessSink->OnUpdateResource(aCount, aUpdates);
}

void CConfAudioSession::SessClearData() {
    CConfSession::SessClearData();
    if (OnNetworkThread()) {
        FreeAudioBuffer();
        return;
    }
    // Posted, not sent: the network thread may be inside a sender's packet, and the
    // conference's thread must not wait on it.
    int rv = CConfProvider::Instance()->Switch2NetThread(
        Bind::bind(CRtBindAutoPtrWrapper<CConfAudioSession>(this),
                   &CConfAudioSession::FreeAudioBuffer),
        1);
    if (RT_FAILED(rv)) FreeAudioBuffer();  // no network thread: no packet in flight either
}

void CConfAudioSession::FreeAudioBuffer() {
    CRtMutexGuardT<CRtMutexThreadRecursive> guard(m_sinkMutex);
    delete[] m_audioBuf;
    m_audioBuf = nullptr;
    m_audioBufLen = 0;
}
