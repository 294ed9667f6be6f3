/*
 * Sits between the document session and the component's sink: requests go down to the session,
 * callbacks come up to the sink. The sink has to be set before Attach, which takes the node id for
 * the enrolment from it. Attach only starts the enrolment; its outcome arrives in OnEnrollConfirm.
 * Without a session the requests answer -1, and without a sink nothing is passed up. The last
 * confirmed identifier is shared by all instances.
 */
#include "conference/Ds/Component/CDsSession.h"

#include "Common/BrenSessionCommon/CBrenRosterInfo.h"
#include "Common/BrenSessionCommon/CSessRosterInfo.h"
#include "conference/Ds/Component/IDSSessionSink.h"
#include "util/h/RtDebug.h"
#include "util/h/RtString.h"

// Static so that it outlives a session object and a later one can still report the identifier
// before it.
CBrenSID CDsSession::oldUserid;

int CDsSession::Attach(ISessionClient* session) {
    RT_INFO_TRACE("int CDsSession::Attach(ISessionClient* pSess) pSess:"
                  << (const void*)session << "m_psession:" << (const void*)m_pSession);
    // A second Attach changes nothing and answers 0, even for a different session; Detach has to
    // come first.
    if (m_pSession) return 0;
    m_pSession = session;
    if (!session) return -1;
    // Both sinks are in place before Enroll, so that its confirmation finds a receiver.
    session->OpenWith(this);
    session->OpenWithShareSink(this);
    CBrenRosterInfo* roster = m_pDsSink ? m_pDsSink->GetRosterInfo() : nullptr;
    if (!roster) return -1;
    CSessRosterInfo entry(roster->GetNodeId(), 0, CRtString());
    return session->Enroll(0, nullptr, entry, 0);
}

int CDsSession::Detach(int reason) {
    if (!m_pSession) return -1;
    int result = m_pSession->Detach(reason);
    // The pointer is dropped whatever the session answered, so a failed detach cannot be repeated:
    // the next call gives -1.
    m_pSession = nullptr;
    return result;
}

int CDsSession::SendData(const CBrenSID& dst, DATA_Priority priority, unsigned flag, unsigned len,
                         unsigned char* data) {
    return m_pSession ? m_pSession->SendData(dst, priority, flag, len, data) : -1;
}

int CDsSession::SetOption(unsigned type, void* value) {
    return m_pSession ? m_pSession->SetOption(type, value) : -1;
}

int CDsSession::GetOption(unsigned type, void* value) {
    // Without a session `value` is left unwritten, so callers should initialise it.
    return m_pSession ? m_pSession->GetOption(type, value) : -1;
}

int CDsSession::EncryptData(unsigned char* in, unsigned len, unsigned char* out, unsigned& outLen) {
    // `outLen` is not touched when there is no session; only the result tells.
    return m_pSession ? m_pSession->EncryptData(in, len, out, outLen) : -1;
}

int CDsSession::DecryptData(unsigned char* in, unsigned len, unsigned char* out, unsigned& outLen) {
    return m_pSession ? m_pSession->DecryptData(in, len, out, outLen) : -1;
}

int CDsSession::AllocFileHandle(unsigned& file, const CRtString& name, unsigned firstBlock,
                                unsigned blockCount) {
    return m_pSession ? m_pSession->AllocFileHandle(file, name, firstBlock, blockCount) : -1;
}

int CDsSession::SendShareData(unsigned file, unsigned block, unsigned len, unsigned char* data,
                              int force) {
    return m_pSession ? m_pSession->SendShareData(file, block, len, data, force) : -1;
}

int CDsSession::RetrieveShareData(unsigned file, unsigned firstBlock, unsigned blockCount,
                                  int privilege, int last) {
    RT_WARNING_TRACE("RtResult CDsSession::RetrieveShareData"
                     << " this=" << (const void*)this);
    if (!m_pSession) return -1;
    // The cast does not check the number, so callers must pass a value of the enumeration.
    return m_pSession->RetrieveShareData(
        file, firstBlock, blockCount, static_cast<IShareData::RetrivePriviledge>(privilege), last);
}

int CDsSession::SetFirstShareData(unsigned file, unsigned block) {
    return m_pSession ? m_pSession->SetFirstShareData(file, block) : -1;
}

int CDsSession::CancelAllShareData(unsigned file) {
    return m_pSession ? m_pSession->CancelAllShareData(file) : -1;
}

int CDsSession::CancelAllRetriveData(unsigned file, int dropCache) {
    return m_pSession ? m_pSession->CancelAllRetriveData(file, dropCache) : -1;
}

void CDsSession::OnEnrollConfirm(int result, const CBrenSID& user, const CBrenSID& second,
                                 const CBrenSID&) {
    if (!m_pDsSink) return;
    // The previous identifier must be reported before it is overwritten. If the first confirmation
    // brings 100 and the next 200, the first reports nothing, and the second reports 100 and then
    // stores 200.
    if (static_cast<unsigned>(oldUserid) != 0 && m_pSession)
        m_pSession->SetOption(kOptionPreviousUser, &oldUserid);
    oldUserid = user;
    // Past this point the result is 0, so the sink's OnEnrollConfirm hears of success alone.
    if (result != 0) return;
    // The server's id is handed over first, so that whatever the sink does on the next two calls
    // can already rely on it. CDsNdfProvider compares senders with it.
    m_pDsSink->SetDsChanTopServer(static_cast<unsigned>(second));
    m_pDsSink->DsEnrolled(1);
    m_pDsSink->OnEnrollConfirm(result);
    // Tested again because the sink's calls above may have led to a Detach.
    if (!m_pSession) {
        RT_ERROR_TRACE("CDsSession::OnEnrollConfirm. m_pSession =" << (const void*)m_pSession);
        return;
    }
    // Starts at 0 so that share-data encryption stays unset if the session writes no value.
    int security = 0;
    m_pSession->GetOption(kOptionSecurity, &security);
    if (security) m_pSession->SetOption(kOptionEncryptShareData, &security);
}

void CDsSession::OnDetach(int reason) {
    // The sink is told while the session is still held. It may call Detach in response, which
    // clears the pointer, hence the test after it.
    if (m_pDsSink) m_pDsSink->OnDetachNotify(reason);
    if (m_pSession) {
        // The session outlives this link, so it must stop calling back here before the pointer is
        // forgotten.
        m_pSession->OpenWith(nullptr);
        m_pSession = nullptr;
    }
}

void CDsSession::OnRosterUpdate(unsigned count, const CUpdateSessRoster*) {
    RT_INFO_TRACE("CDsSession::COnRosterUpdate(). numberRoster = " << count);
}

void CDsSession::OnUpdateResource(unsigned count, const CUpdateResource*) {
    RT_INFO_TRACE("CDsSession::OnUpdateResource. numberResource = " << count);
}

void CDsSession::OnChannelUpdate(unsigned count, const CUpdateChannel* updates) {
    if (m_pDsSink) m_pDsSink->SetDefChannel(count, updates);
}

void CDsSession::OnUserStatus(const CBrenSID&, const CBrenSID&, unsigned, unsigned newStatus) {
    RT_INFO_TRACE("CDsSession::OnUserStatus. newStatus = " << newStatus);
}

void CDsSession::OnReceiveData(const CBrenSID& src, const CBrenSID& dst, DATA_Priority priority,
                               unsigned flag, unsigned len, unsigned char* data) {
    if (!m_pDsSink) return;
    RT_INFO_TRACE("CDsSession::OnReceiveData");
    // The bytes are passed on without a copy, and the sink's result is dropped because this
    // callback has none to return.
    m_pDsSink->OnReceiveData(src, dst, priority, flag, len, data);
}

void CDsSession::OnSendShareDataConfirm(unsigned file, unsigned block, int result) {
    // Only traced; the sink has no call for sent blocks, unlike for retrieved ones.
    RT_INFO_TRACE("CDsSession::OnSendShareDataConfirm. dwFileHandle = "
                  << file << ", dwBlockHandle = " << block << ", nResult = " << result);
}

void CDsSession::OnRetrieveShareDataConfirm(unsigned file, unsigned block, unsigned len,
                                            unsigned char* data) {
    if (m_pDsSink) m_pDsSink->OnRetrieveShareDataConfirm(file, block, len, data);
}
