#include "util/confcli/CConfSession.h"

#include <atomic>
#include <functional>
#include <new>
#include <utility>
#include <vector>

#include "Common/BrenSessionCommon/CBrenSvrEnrollSessionRqstPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrQueryUserIdRqstPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrSessApplicationData.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateSessChannelPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateSessResourcePdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateSessRosterPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateSessUserStatusPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUserDetachRqstPdu.h"
#include "util/confcli/CConfASSession.h"
#include "util/confcli/CConfAudioSession.h"
#include "util/confcli/CConfMPSession.h"
#include "util/confcli/CConfSDSession.h"
#include "util/confcli/CConfVideoSession.h"
#include "util/confcli/CConference.h"
#include "util/confcli/ConfAssert.h"
#include "util/framework/RtThreadManager.h"
#include "util/h/Bind.h"
#include "util/h/RtBindAutoPtrWrapper.h"
#include "util/h/RtDebug.h"

namespace {
std::atomic<CConfSession::SessionMaker> s_sessionMaker{nullptr};
}  // namespace

CConfSession::SessionMaker CConfSession::SetSessionMaker(SessionMaker aMaker) {
    return s_sessionMaker.exchange(aMaker);
}

int CConfSession::CreateSession(CConference& aConference, const CSessionKey& aKey,
                                CConfSession*& aSession) {
    SessionMaker maker = s_sessionMaker.load();
    CConfSession* outSession = nullptr;
    if (maker)
        outSession = maker(aConference, aKey);
    else if (aKey.m_wType == RT_SESS_TYPE_VOIP_PC)
        outSession = new (std::nothrow) CConfAudioSession(aConference, aKey);
    else if (aKey.m_wType == RT_SESS_TYPE_FILETRANSFER || aKey.m_wType == RT_SESS_TYPE_PD ||
             aKey.m_wType == RT_SESS_TYPE_POLLING)
        outSession = new (std::nothrow) CConfSDSession(aConference, aKey);
    else if (aKey.m_wType == RT_SESS_TYPE_AV_SHARE)
        outSession = new (std::nothrow) CConfMPSession(aConference, aKey);
    else if (aKey.m_wType == RT_SESS_TYPE_VIDEO)
        outSession = new (std::nothrow) CConfVideoSession(aConference, aKey);
    else if (aKey.m_wType == RT_SESS_TYPE_AS)
        outSession = new (std::nothrow) CConfASSession(aConference, aKey);
    else
        outSession = new (std::nothrow) CConfSession(aConference, aKey);
    CONF_ASSERT_RETURN(CONF_MODULE_SESSION, outSession, RT_ERROR_OUT_OF_MEMORY);
    outSession->AddReference();
    aSession = outSession;
    return RT_OK;
}

CConfSession::CConfSession(CConference& aConference, const CSessionKey& aKey)
    : m_confType(aConference.GetJoinInfo().getConfType()),
      m_conference(&aConference),
      m_sessSink(nullptr),
      m_key(aKey),
      m_status(SESSION_STATUS_NONE),
      m_encrypt(0),
      m_sendBufCapacity(0),
      m_sendBuf(nullptr),
      m_recvBufCapacity(0),
      m_recvBuf(nullptr),
      m_enrollFlag(0) {
    RT_INFO_TRACE_THIS("CConfSession::CConfSession, sess type=" << aKey.m_wType
                       << ",id=" << aKey.m_wID);
    CConfSession::SessClearData();
}

CConfSession::~CConfSession() {
    RT_INFO_TRACE_THIS("CConfSession::~CConfSession, sess type=" << m_key.m_wType << ",id="
                       << m_key.m_wID << ",status=" << m_status);
    CConfSession::SessClearData();
    m_sessSink = nullptr;
}

uint32_t CConfSession::AddReference() {
    return CRtReferenceControlT<CRtMutexThread>::AddReference();
}

uint32_t CConfSession::ReleaseReference() {
    return CRtReferenceControlT<CRtMutexThread>::ReleaseReference();
}

CRtAutoPtr<CConference> CConfSession::Conference() const {
    CRtMutexGuardT<CRtMutexThread> guard(m_linkMutex);
    return m_conference;
}

void CConfSession::ClearConference() {
    CRtAutoPtr<CConference> conference;
    {
        CRtMutexGuardT<CRtMutexThread> guard(m_linkMutex);
        conference = m_conference;
        m_conference = nullptr;
    }
}

void CConfSession::SetServerID(const CBrenSID& aServerID, const CBrenSID& aTopServerID) {
    m_serverID = aServerID;
    m_topServerID = aTopServerID;
}

bool CConfSession::IsRosterUpdate() const {
    return m_status == SESSION_STATUS_ENROLLED && (m_enrollFlag & (0x10 | 0x20 | 0x40));
}

void CConfSession::FreeSecurityBuffers() {
    delete[] m_sendBuf;
    m_sendBuf = nullptr;
    m_sendBufCapacity = 0;
    delete[] m_recvBuf;
    m_recvBuf = nullptr;
    m_recvBufCapacity = 0;
}

void CConfSession::SessClearData() {
    RT_INFO_TRACE_THIS("CConfSession::SessClearData, ");
    m_status = SESSION_STATUS_NONE;
    m_topServerID = CBrenSID();
    m_rosterInfo = CSessRosterInfo();
    m_encrypt = 0;
    FreeSecurityBuffers();
    m_enrollFlag = 0;
}

int CConfSession::OpenWith(ISessionClientSink* aSink) {
    RT_INFO_TRACE_THIS("CConfSession::OpenWith, sess type=" << m_key.m_wType << ",status="
                       << m_status << ": m_sessSink=" << (void*)m_sessSink
                       << ", aSink=" << (void*)aSink);
    m_sessSink = aSink;
    return RT_OK;
}

int CConfSession::Enroll(unsigned int aNumberResource, const CBrenResource*,
                         const CSessRosterInfo& aInfo, unsigned int aEnrollFlag) {
    RT_INFO_TRACE_THIS("CConfSession::Enroll, sess type=" << m_key.m_wType << ",status="
                       << m_status << ": numberResource=" << aNumberResource
                       << ", enrollFlag=" << aEnrollFlag);
    CONF_ASSERT_RETURN(CONF_MODULE_SESSION,
                       SESSION_STATUS_NONE == m_status || SESSION_STATUS_DETACHED == m_status,
                       RT_ERROR_INVALID_STATE);
    CRtAutoPtr<CConference> conference = Conference();
    if (!conference.Get()) return RT_ERROR_INVALID_STATE;
    SessEnrolData();
    m_rosterInfo = CSessRosterInfo(conference->GetNodeID(), aInfo.GetStatus(), aInfo.GetText());
    m_enrollFlag = aEnrollFlag;
    if (NeedDatatrasp()) {
        m_status = SESSION_STATUS_DATA_CONNECTING;
        return conference->CreateDataConnection(this);
    }
    if (NeedSharedata()) {
        m_status = SESSION_STATUS_SDGP_CONNECTING;
        return conference->CreateSharedataGroup(this);
    }
    return SendEnrollPdu(0);
}

void CConfSession::OnDataConnection(int aResult) {
    RT_INFO_TRACE_THIS("CConfSession::OnDataConnection, sess type="
                       << m_key.m_wType << ",status=" << m_status << ": nResult=" << aResult);
    CONF_ASSERT_RETURN_VOID(CONF_MODULE_SESSION, m_status == SESSION_STATUS_DATA_CONNECTING);
    SendEnrollPdu(aResult);
}

void CConfSession::OnSharedataGroup(int aResult) {
    RT_INFO_TRACE_THIS("CConfSession::OnSharedataGroup, sess type="
                       << m_key.m_wType << ",status=" << m_status << ": nResult=" << aResult);
    CONF_ASSERT_RETURN_VOID(CONF_MODULE_SESSION, m_status == SESSION_STATUS_SDGP_CONNECTING);
    SendEnrollPdu(aResult);
}

int CConfSession::SendEnrollPdu(int aResult) {
    CONF_ASSERT_RETURN(CONF_MODULE_SESSION, m_sessSink, RT_ERROR_INVALID_STATE);
    if (aResult != RT_OK) {
        OnEnrollConfirm(aResult, CBrenSID(), CBrenSID(), CBrenSID());
        return RT_OK;
    }
    CRtAutoPtr<CConference> conference = Conference();
    if (!conference.Get()) return RT_ERROR_INVALID_STATE;
    m_status = SESSION_STATUS_ENROLLING;
    CBrenSvrEnrollSessionRqstPdu pdu(conference->GetNodeID(), m_serverID, m_key, m_rosterInfo,
                                     m_enrollFlag);
    return conference->SendData(&pdu, DP_HIGH, CBrenSvrPduBase::DATA_FLAG_APPLICATION);
}

void CConfSession::OnEnrollConfirm(int aResult, const CBrenSID& aUserID, const CBrenSID& aServerID,
                                   const CBrenSID& aTopServerID) {
    CONF_ASSERT_RETURN_VOID(CONF_MODULE_SESSION, m_sessSink);
    m_status = aResult == RT_OK ? SESSION_STATUS_ENROLLED : SESSION_STATUS_NONE;
    m_rosterInfo = CSessRosterInfo(aUserID, m_rosterInfo.GetStatus(), m_rosterInfo.GetText());
    m_serverID = aServerID;
    m_topServerID = aTopServerID;
    CRtAutoPtr<CConfSession> self(this);
    m_sessSink->OnEnrollConfirm(aResult, aUserID, m_serverID, m_topServerID);
    if (aResult != RT_OK) {
        RT_WARNING_TRACE_THIS("CConfSession::OnEnrollConfirm, aResult=" << aResult);
        return;
    }
    if (!IsRosterUpdate()) return;
    CRtAutoPtr<CConference> conference = Conference();
    if (!conference.Get()) return;
    unsigned count = 0;
    conference->GetSessionRosters(m_key.m_wID, count, nullptr);
    std::vector<CUpdateSessRoster> rosters(count);
    if (count) conference->GetSessionRosters(m_key.m_wID, count, rosters.data());
    rosters.resize(count);
    // Sent, so the whole roster has reached the sink when the enrolment confirmation returns.
    conference->Switch2CnfThread(
        Bind::bind(CRtBindAutoPtrWrapper<CConfSession>(this), &CConfSession::OnRosterUpdate,
                   count, static_cast<const CUpdateSessRoster*>(rosters.data())),
        0);
}

void CConfSession::ReleaseFromConference() {
    CRtAutoPtr<CConference> conference = Conference();
    if (!conference.Get()) return;
    conference->DetachSession(this);
    SessClearData();
}

int CConfSession::Detach(int aReason) {
    RT_INFO_TRACE_THIS("CConfSession::Detach, sess type=" << m_key.m_wType << ",status="
                       << m_status << ": nReason=" << aReason);
    CRtAutoPtr<CConference> conference = Conference();
    if (conference.Get() && m_status == SESSION_STATUS_ENROLLED && aReason != kDetachSilently) {
        CBrenSvrUserDetachRqstPdu pdu(GetUserID(), m_serverID, aReason);
        conference->SendData(&pdu, DP_HIGH, CBrenSvrPduBase::DATA_FLAG_APPLICATION);
    }
    // A session whose conference has gone has nothing left to detach from.
    ReleaseFromConference();
    RT_INFO_TRACE_THIS("CConfSession::Detach end");
    return RT_OK;
}

void CConfSession::OnDetach(int aReason) {
    if (m_status == SESSION_STATUS_NONE || m_status == SESSION_STATUS_DETACHED) return;
    CONF_ASSERT_RETURN_VOID(CONF_MODULE_SESSION, m_sessSink);
    ReleaseFromConference();
    CRtAutoPtr<CConfSession> self(this);
    m_sessSink->OnDetach(aReason);
    RT_INFO_TRACE_THIS("CConfSession::OnDetach end");
}

int CConfSession::SendRequest(CBrenSvrPduBase& aPdu) {
    CRtAutoPtr<CConference> conference = Conference();
    if (!conference.Get()) return RT_ERROR_INVALID_STATE;
    return conference->SendData(&aPdu, DP_HIGH, CBrenSvrPduBase::DATA_FLAG_APPLICATION);
}

int CConfSession::RunRequest(const char* aWho, std::function<int()> aRequest) {
    CRtAutoPtr<CConference> conference = Conference();
    if (!conference.Get()) return RT_ERROR_INVALID_STATE;
    if (conference->IsOnConferenceThread()) return aRequest();
    return PostRequest(*conference.Get(), aWho, std::move(aRequest));
}

int CConfSession::PostRequest(CConference& aConference, const char* aWho,
                              std::function<int()> aRequest) {
    return aConference.Switch2CnfThread(
        Bind::bind(CRtBindAutoPtrWrapper<CConfSession>(this), &CConfSession::RunPostedRequest, aWho,
                   std::move(aRequest)),
        1);
}

void CConfSession::RunPostedRequest(const char* aWho, std::function<int()>& aRequest) {
    // The session may have been detached while the request waited for its turn.
    const int result = m_status == SESSION_STATUS_ENROLLED ? aRequest() : RT_ERROR_INVALID_STATE;
    if (RT_FAILED(result))
        RT_WARNING_TRACE_THIS(aWho << ", failed on the conference thread: result=" << result
                                   << ",status=" << m_status);
}

int CConfSession::UpdateResource(unsigned int aNumberResource, CUpdateResource* aUpdates) {
    RT_INFO_TRACE_THIS("CConfSession::UpdateResource, sess type="
                       << m_key.m_wType << ",status=" << m_status
                       << ": numberResource=" << aNumberResource);
    CONF_ASSERT_RETURN(CONF_MODULE_SESSION, m_status == SESSION_STATUS_ENROLLED,
                       RT_ERROR_INVALID_STATE);
    unsigned numberResource = aNumberResource;
    CUpdateResource* sessResource = aUpdates;
    CONF_ASSERT_RETURN(CONF_MODULE_SESSION, numberResource && sessResource, RT_ERROR_INVALID_ARG);
    std::vector<CUpdateResource> updates(sessResource, sessResource + numberResource);
    return RunRequest("CConfSession::UpdateResource", [this, updates]() mutable {
        CBrenSvrUpdateSessResourcePdu pdu(GetUserID(), m_topServerID,
                                          static_cast<unsigned short>(updates.size()),
                                          updates.data());
        return SendRequest(pdu);
    });
}

int CConfSession::UpdateChannel(unsigned int aNumberChannel, const CUpdateChannel* aUpdates) {
    RT_INFO_TRACE_THIS("CConfSession::UpdateChannel, sess type="
                       << m_key.m_wType << ",status=" << m_status
                       << ": numberChannel=" << aNumberChannel);
    CONF_ASSERT_RETURN(CONF_MODULE_SESSION, m_status == SESSION_STATUS_ENROLLED,
                       RT_ERROR_INVALID_STATE);
    unsigned numberChannel = aNumberChannel;
    const CUpdateChannel* sessChannels = aUpdates;
    CONF_ASSERT_RETURN(CONF_MODULE_SESSION, numberChannel && sessChannels, RT_ERROR_INVALID_ARG);
    CRtAutoPtr<CConference> conference = Conference();
    if (!conference.Get()) return RT_ERROR_INVALID_STATE;
    // The caller's array carries the requester out: it is the session user, whatever was there.
    if (conference->IsOnConferenceThread())
        return SendChannelUpdates(numberChannel, const_cast<CUpdateChannel*>(sessChannels));
    // From another thread the requester is written into the copy that moves: the session user
    // is the conference thread's to read.
    std::vector<CUpdateChannel> updates(sessChannels, sessChannels + numberChannel);
    return PostRequest(*conference.Get(), "CConfSession::UpdateChannel", [this, updates]() mutable {
        return SendChannelUpdates(static_cast<unsigned>(updates.size()), updates.data());
    });
}

int CConfSession::SendChannelUpdates(unsigned int aCount, CUpdateChannel* aUpdates) {
    for (unsigned i = 0; i < aCount; ++i) aUpdates[i].m_requester = GetUserID();
    CRtAutoPtr<CConference> conference = Conference();
    if (!conference.Get()) return RT_ERROR_INVALID_STATE;
    conference->UpdateSessionChannel(this, aCount, aUpdates, 0, 1);
    CBrenSvrUpdateSessChannelPdu pdu(GetUserID(), m_topServerID,
                                     static_cast<unsigned short>(aCount), aUpdates);
    return SendRequest(pdu);
}

int CConfSession::UpdateRoster(const CSessRosterInfo& aInfo) {
    RT_INFO_TRACE_THIS("CConfSession::UpdateRoster, sess type=" << m_key.m_wType
                       << ",status=" << m_status);
    CONF_ASSERT_RETURN(CONF_MODULE_SESSION, m_status == SESSION_STATUS_ENROLLED,
                       RT_ERROR_INVALID_STATE);
    return RunRequest("CConfSession::UpdateRoster", [this, aInfo] {
        m_rosterInfo = CSessRosterInfo(GetUserID(), aInfo.GetStatus(), aInfo.GetText());
        CUpdateSessRoster update(UPDATE_TYPE_MODIFY, aInfo);
        CBrenSvrUpdateSessRosterPdu pdu(GetUserID(), m_topServerID, m_key, 1, &update);
        return SendRequest(pdu);
    });
}

int CConfSession::SetUseStatus(unsigned int aOldStatus, unsigned int aNewStatus,
                               const CBrenSID& aNodeID, const CBrenSID& aDestID) {
    RT_INFO_TRACE_THIS("CConfSession::SetUseStatus, sess type="
                       << m_key.m_wType << ",status=" << m_status << ": nodeID=" << aNodeID
                       << ",oldStatus=" << aOldStatus << ",newStatus=" << aNewStatus);
    CONF_ASSERT_RETURN(CONF_MODULE_SESSION, m_status == SESSION_STATUS_ENROLLED,
                       RT_ERROR_INVALID_STATE);
    return RunRequest("CConfSession::SetUseStatus", [this, aOldStatus, aNewStatus, aNodeID,
                                                     aDestID] {
        CRtAutoPtr<CConference> conference = Conference();
        if (conference.Get() && m_key.m_wType == RT_SESS_TYPE_VOIP_PC)
            conference->SetUserStatus(aOldStatus, aNewStatus, conference->GetNodeID());
        CBrenSvrUpdateSessUserStatusPdu pdu(GetUserID(), aDestID, aNodeID, aOldStatus, aNewStatus);
        return SendRequest(pdu);
    });
}

int CConfSession::QueryUserID(const CBrenSID& aNodeID) {
    RT_INFO_TRACE_THIS("CConfSession::QueryUserID, sess type=" << m_key.m_wType << ",status="
                       << m_status << ": nodeID=" << aNodeID);
    CONF_ASSERT_RETURN(CONF_MODULE_SESSION, m_status == SESSION_STATUS_ENROLLED,
                       RT_ERROR_INVALID_STATE);
    return RunRequest("CConfSession::QueryUserID", [this, aNodeID] {
        CBrenSvrQueryUserIdRqstPdu pdu(GetUserID(), m_topServerID, aNodeID);
        return SendRequest(pdu);
    });
}

int CConfSession::SetOption(unsigned int aOptType, void* aValue) {
    RT_INFO_TRACE_THIS("CConfSession::SetOpt, sess type=" << m_key.m_wType << ",status="
                       << m_status << ": optType=" << aOptType);
    if (aOptType != OPT_ENCRYPT) return RT_ERROR_NOT_IMPLEMENTED;
    if (!aValue) return RT_ERROR_INVALID_ARG;
    m_encrypt = *static_cast<int*>(aValue);
    return RT_OK;
}

int CConfSession::GetOption(unsigned int aOptType, void* aValue) {
    switch (aOptType) {
        case OPT_4353: {
            CONF_ASSERT_RETURN(CONF_MODULE_SESSION, m_status == SESSION_STATUS_ENROLLED,
                               RT_ERROR_INVALID_STATE);
            CRtAutoPtr<CConference> conference = Conference();
            if (!conference.Get()) return RT_ERROR_INVALID_STATE;
            return conference->GetOption(OPT_4353, aValue);
        }
        case OPT_CONF_SECURITY: {
            if (!aValue) return RT_ERROR_INVALID_ARG;
            CRtAutoPtr<CConference> conference = Conference();
            *static_cast<int*>(aValue) =
                conference.Get() && conference->IsSupportSecurity() ? 1 : 0;
            return RT_OK;
        }
        case OPT_ENCRYPT:
            if (!aValue) return RT_ERROR_INVALID_ARG;
            *static_cast<int*>(aValue) = m_encrypt;
            return RT_OK;
        default:
            return RT_ERROR_NOT_IMPLEMENTED;
    }
}

int CConfSession::SendData(const CBrenSID& aDestID, DATA_Priority aPriority,
                           unsigned int aDataFlag, unsigned int aLength, unsigned char* aData) {
    if (m_status != SESSION_STATUS_ENROLLED) return RT_ERROR_INVALID_STATE;
    unsigned length = aLength;
    unsigned char* lpData = aData;
    CONF_ASSERT_RETURN(CONF_MODULE_SESSION, length && lpData, RT_ERROR_INVALID_ARG);
    if (!aDestID.IsValid())
        RT_WARNING_TRACE_THIS("CConfSession::SendData, sess type=" << m_key.m_wType << ",status="
                              << m_status << ": destID=" << aDestID << " is invalid");
    if (aLength > kLongData)
        RT_WARNING_TRACE_THIS("CConfSession::SendData, sess type="
                              << m_key.m_wType << ": pdu too long! len=" << aLength
                              << ",dataFlag=" << aDataFlag << ",destID=" << aDestID);
    CRtAutoPtr<CConference> conference = Conference();
    if (!conference.Get()) return RT_ERROR_INVALID_STATE;
    if (conference->IsOnConferenceThread())
        return SendData_i(aDestID, aPriority, aDataFlag, aLength, aData);
    CRtMessageBlock block(aLength, reinterpret_cast<const char*>(aData), 0, aLength);
    return conference->Switch2CnfThread(
        Bind::bind(CRtBindAutoPtrWrapper<CConfSession>(this), &CConfSession::SendData_Async,
                   aDestID, aPriority, aDataFlag, &block),
        1);
}

int CConfSession::SendData_Async(const CBrenSID& aDestID, DATA_Priority aPriority,
                                 unsigned int aDataFlag, CRtMessageBlock* aData) {
    CONF_ASSERT_RETURN(CONF_MODULE_SESSION, aData, RT_ERROR_INVALID_ARG);
    CRtString bytes = aData->FlattenChained();
    if (bytes.empty()) return RT_ERROR_INVALID_ARG;
    return SendData_i(aDestID, aPriority, aDataFlag, static_cast<unsigned>(bytes.size()),
                      reinterpret_cast<unsigned char*>(&bytes[0]));
}

int CConfSession::SendData_i(const CBrenSID& aDestID, DATA_Priority aPriority,
                             unsigned int aDataFlag, unsigned int aLength, unsigned char* aData) {
    if (m_encrypt) {
        unsigned char* out = nullptr;
        unsigned outLength = 0;
        int rv = EncryptData_i(aData, aLength, out, outLength, m_sendBuf, m_sendBufCapacity);
        if (RT_FAILED(rv)) return rv;
        aData = out;
        aLength = outLength;
    }
    return SessSenddData(aDestID, aPriority, aDataFlag, aLength, aData);
}

int CConfSession::SessSenddData(const CBrenSID& aDestID, DATA_Priority aPriority,
                                unsigned int aDataFlag, unsigned int aLength,
                                unsigned char* aData) {
    CRtAutoPtr<CConference> conference = Conference();
    if (!conference.Get()) return RT_ERROR_INVALID_STATE;
    CRtMessageBlock block(aLength, reinterpret_cast<const char*>(aData), 0, aLength);
    CBrenSvrSessApplicationData pdu(GetUserID(), aDestID, aPriority, aDataFlag, block);
    return conference->SendData(&pdu, aPriority, aDataFlag);
}

void CConfSession::OnReceiveData(const CBrenSID& aSrcID, const CBrenSID& aDstID,
                                 DATA_Priority aPriority, unsigned int aDataFlag,
                                 unsigned int aLength, unsigned char* aData) {
    CONF_ASSERT_RETURN_VOID(CONF_MODULE_SESSION, m_sessSink);
    RT_INFO_TRACE_THIS("CConfSession::OnReceiveData");
    if (m_encrypt) {
        unsigned char* out = nullptr;
        unsigned outLength = 0;
        DecryptData_i(aData, aLength, out, outLength, m_recvBuf, m_recvBufCapacity);
        aData = out;
        aLength = outLength;
    }
    m_sessSink->OnReceiveData(aSrcID, aDstID, aPriority, aDataFlag, aLength, aData);
}

int CConfSession::SecurityBuffer(unsigned int aLength, unsigned char*& aBuffer,
                                 unsigned int& aCapacity) {
    if (aLength <= aCapacity && aBuffer) return RT_OK;
    delete[] aBuffer;
    aBuffer = nullptr;
    aCapacity = 0;
    unsigned char* buff = new (std::nothrow) unsigned char[aLength ? aLength : 1];
    CONF_ASSERT_RETURN(CONF_MODULE_SESSION, buff, RT_ERROR_OUT_OF_MEMORY);
    aBuffer = buff;
    aCapacity = aLength;
    return RT_OK;
}

int CConfSession::EncryptData_i(unsigned char* aIn, unsigned int aLength, unsigned char*& aOut,
                                unsigned int& aOutLength, unsigned char*& aBuffer,
                                unsigned int& aCapacity) {
    return CipherInto(&CConfSession::EncryptData, "CConfSession::EncryptData_i", "EncryptData",
                      aIn, aLength, aOut, aOutLength, aBuffer, aCapacity);
}

int CConfSession::DecryptData_i(unsigned char* aIn, unsigned int aLength, unsigned char*& aOut,
                                unsigned int& aOutLength, unsigned char*& aBuffer,
                                unsigned int& aCapacity) {
    return CipherInto(&CConfSession::DecryptData, "CConfSession::DecryptData_i", "DecryptData",
                      aIn, aLength, aOut, aOutLength, aBuffer, aCapacity);
}

int CConfSession::CipherInto(Cipher aCipher, const char* aWho, const char* aCipherName,
                             unsigned char* aIn, unsigned int aLength, unsigned char*& aOut,
                             unsigned int& aOutLength, unsigned char*& aBuffer,
                             unsigned int& aCapacity) {
    aOut = nullptr;
    aOutLength = 0;
    int rv = SecurityBuffer(aLength, aBuffer, aCapacity);
    if (RT_FAILED(rv)) {
        RT_WARNING_TRACE_THIS(aWho << ", SecurityBuffer fail. SESS=" << m_key.m_wType
                                   << ",RET=" << rv);
        return rv;
    }
    unsigned length = aCapacity;
    rv = (this->*aCipher)(aIn, aLength, aBuffer, length);
    if (RT_FAILED(rv)) {
        RT_WARNING_TRACE_THIS(aWho << ", " << aCipherName << " fail. SESS=" << m_key.m_wType
                                   << ",RET=" << rv);
        return rv;
    }
    aOut = aBuffer;
    aOutLength = length;
    return RT_OK;
}

int CConfSession::EncryptData(unsigned char* aIn, unsigned int aLength, unsigned char* aOut,
                              unsigned int& aOutLength) {
    CONF_ASSERT_RETURN(CONF_MODULE_SESSION, m_status == SESSION_STATUS_ENROLLED,
                       RT_ERROR_INVALID_STATE);
    CRtAutoPtr<CConference> conference = Conference();
    if (!conference.Get()) return RT_ERROR_INVALID_STATE;
    return conference->EncryptData(aIn, aLength, aOut, aOutLength);
}

int CConfSession::DecryptData(unsigned char* aIn, unsigned int aLength, unsigned char* aOut,
                              unsigned int& aOutLength) {
    CONF_ASSERT_RETURN(CONF_MODULE_SESSION, m_status == SESSION_STATUS_ENROLLED,
                       RT_ERROR_INVALID_STATE);
    CRtAutoPtr<CConference> conference = Conference();
    if (!conference.Get()) return RT_ERROR_INVALID_STATE;
    return conference->DecryptData(aIn, aLength, aOut, aOutLength);
}

void CConfSession::OnRosterUpdate(unsigned int aCount, const CUpdateSessRoster* aUpdates) {
    CONF_ASSERT_RETURN_VOID(CONF_MODULE_SESSION, m_sessSink);
    m_sessSink->OnRosterUpdate(aCount, aUpdates);
}

void CConfSession::OnUpdateResource(unsigned int aCount, const CUpdateResource* aUpdates) {
    CONF_ASSERT_RETURN_VOID(CONF_MODULE_SESSION, m_sessSink);
    m_sessSink->OnUpdateResource(aCount, aUpdates);
}

void CConfSession::OnChannelUpdate(unsigned int aCount, const CUpdateChannel* aUpdates) {
    CONF_ASSERT_RETURN_VOID(CONF_MODULE_SESSION, m_sessSink);
    m_sessSink->OnChannelUpdate(aCount, aUpdates);
}

void CConfSession::OnUserStatus(const CBrenSID& aSrcID, const CBrenSID& aUpdatedID,
                                unsigned int aOldStatus, unsigned int aNewStatus) {
    CONF_ASSERT_RETURN_VOID(CONF_MODULE_SESSION, m_sessSink);
    m_sessSink->OnUserStatus(aSrcID, aUpdatedID, aOldStatus, aNewStatus);
}

void CConfSession::OnQueryUserID(const CBrenSID& aNodeID, const CBrenSID& aUserID) {
    CONF_ASSERT_RETURN_VOID(CONF_MODULE_SESSION, m_sessSink);
    m_sessSink->OnQueryUserID(aNodeID, aUserID);
}

#define CONF_SESSION_NO_SHARE_DATA()                  \
    do {                                              \
        CONF_ASSERT_LOG(CONF_MODULE_SESSION, "FALSE"); \
        return RT_ERROR_NOT_IMPLEMENTED;              \
    } while (0)

int CConfSession::OpenWithShareSink(IShareDataSink*) { CONF_SESSION_NO_SHARE_DATA(); }
int CConfSession::AllocFileHandle(unsigned int&, const CRtString&, unsigned int, unsigned int) {
    CONF_SESSION_NO_SHARE_DATA();
}
int CConfSession::SendShareData(unsigned int, unsigned int, unsigned int, unsigned char*, int) {
    CONF_SESSION_NO_SHARE_DATA();
}
int CConfSession::ResendShareData(unsigned int, unsigned int) { CONF_SESSION_NO_SHARE_DATA(); }
int CConfSession::SetFirstShareData(unsigned int, unsigned int) { CONF_SESSION_NO_SHARE_DATA(); }
int CConfSession::CancelShareData(unsigned int, unsigned int, unsigned int) {
    CONF_SESSION_NO_SHARE_DATA();
}
int CConfSession::CancelAllShareData(unsigned int) { CONF_SESSION_NO_SHARE_DATA(); }
int CConfSession::RetrieveShareData(unsigned int, unsigned int, unsigned int, RetrivePriviledge,
                                    int) {
    CONF_SESSION_NO_SHARE_DATA();
}
int CConfSession::CancelRetriveData(unsigned int, unsigned int, unsigned int, int) {
    CONF_SESSION_NO_SHARE_DATA();
}
int CConfSession::CancelAllRetriveData(unsigned int, int) { CONF_SESSION_NO_SHARE_DATA(); }

void CConfSession::OnSendShareDataConfirm(unsigned int, unsigned int, int) {
    CONF_ASSERT_LOG(CONF_MODULE_SESSION, "FALSE");
}

void CConfSession::OnRetrieveShareDataConfirm(unsigned int, unsigned int, unsigned int,
                                              unsigned char*) {
    CONF_ASSERT_LOG(CONF_MODULE_SESSION, "FALSE");
}
