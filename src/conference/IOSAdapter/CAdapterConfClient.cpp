/*
 * Brings the conference operations to the component on the main thread, choosing for each how a
 * call from another thread gets there. Joining posts a copy of its bytes through
 * JoinConference_sync; leaving, closing, kicking and the two role changes carry at most one number
 * and post themselves. Renaming, recording, phone invitations and call responses are sent instead,
 * so the caller blocks until they have run. In each self-bound case the method is entered twice:
 * once to hand itself over and once on the main thread, where it reaches the component.
 */
#include "conference/IOSAdapter/CAdapterConfClient.h"

#include "util/framework/RtThreadManager.h"
#include "util/h/Bind.h"
#include "util/h/RtDebug.h"
#include "util/h/RtDefines.h"
#include "util/h/RtMessageBlock.h"

CAdapterConfClient::CAdapterConfClient(CRtThread* aMainThread, IConfClient* aClient)
    : m_switch(aMainThread), m_pClient(aClient) {}

CAdapterConfClient::~CAdapterConfClient() {}

// The length check precedes the thread test and the unsigned casts, so a negative length is
// refused on every thread and never becomes a huge block size.
int CAdapterConfClient::JoinConference(const char* aParam, int aLength) {
    // Only lengths are logged: the join text carries the conference's keys.
    if (aLength < 0 || (!aParam && aLength > 0)) {
        RT_ERROR_TRACE_THIS("CAdapterConfClient::JoinConference, refused: length="
                            << aLength << " param=" << (aParam ? "set" : "null"));
        return RT_ERROR_INVALID_ARG;
    }
    if (m_switch.IsOnMainThread()) {
        // The direct path needs no copy, as the caller's bytes stay in place until the component
        // returns.
        return m_pClient ? m_pClient->JoinConference(aParam, aLength) : 0;
    }
    RT_INFO_TRACE("<CJNIConfClient::JoinConference> CRtThreadManager::GetThreadSelfId():"
                  << CRtThreadManager::GetThreadSelfId() << " length=" << aLength);
    // The block only points at the caller's bytes; the bound call keeps a copy of its own.
    CRtMessageBlock param(static_cast<unsigned>(aLength), aParam, 0,
                          static_cast<unsigned>(aLength));
    // The separate _sync method takes a block instead of a bare pointer; binding JoinConference
    // itself would keep only the caller's address, which may be gone when the post runs.
    Function::Functor* call = Bind::bind(this, &CAdapterConfClient::JoinConference_sync,
                                         static_cast<CRtMessageBlock*>(&param));
    RT_INFO_TRACE("<CJNIConfClient::JoinConference> m_selfThreadID:" << m_switch.GetMainThreadId());
    // 0 means the join was queued, not that the conference was joined.
    return m_switch.Switch2MainThread(call, CAdapterBase::kPost);
}

// Length and bytes both come from the flattened copy, which is a local and lives only until the
// component returns. A null block joins with empty text.
int CAdapterConfClient::JoinConference_sync(CRtMessageBlock* aParam) {
    if (!m_pClient) return 0;
    CRtString text = aParam ? aParam->FlattenChained() : CRtString();
    return m_pClient->JoinConference(text.data(), static_cast<int>(text.size()));
}

// Only a call on the main thread returns the component's answer. From elsewhere the result is 0
// whatever the hand-over gave, so it does not tell the caller that the conference has been left.
int CAdapterConfClient::LeaveConference(int aReason) {
    if (m_switch.IsOnMainThread()) return m_pClient ? m_pClient->LeaveConference(aReason) : 0;
    RT_INFO_TRACE("CAdapterConfClient::LeaveConference,GetThreadID()"
                  << m_switch.GetMainThreadId());
    m_switch.Switch2MainThread(Bind::bind(this, &CAdapterConfClient::LeaveConference, aReason),
                               CAdapterBase::kPost);
    return 0;
}

void CAdapterConfClient::GetSelfID(unsigned int* aId) {
    // The lock keeps simultaneous GetSelfID callers apart and nothing more, since no other method
    // here takes it. Without a component *aId keeps its old value.
    CRtMutexGuardT<CRtMutexThread> guard(m_selfIdMutex);
    if (m_pClient) m_pClient->GetSelfID(aId);
}

// Posted from other threads, so the conference may still be open when this returns there.
void CAdapterConfClient::CloseConference() {
    if (m_switch.IsOnMainThread()) {
        if (m_pClient) m_pClient->CloseConference();
        return;
    }
    RT_INFO_TRACE("CAdapterConfClient::CloseConference,GetThreadID()"
                  << m_switch.GetMainThreadId());
    m_switch.Switch2MainThread(Bind::bind(this, &CAdapterConfClient::CloseConference),
                               CAdapterBase::kPost);
}

// The identifier is bound by value, which lets the post outlive the caller's stack frame; the two
// role changes below rely on the same.
void CAdapterConfClient::KickUser(unsigned int aUserId) {
    if (m_switch.IsOnMainThread()) {
        if (m_pClient) m_pClient->KickUser(aUserId);
        return;
    }
    RT_INFO_TRACE("CAdapterConfClient::KickUser,GetThreadID()" << m_switch.GetMainThreadId());
    m_switch.Switch2MainThread(Bind::bind(this, &CAdapterConfClient::KickUser, aUserId),
                               CAdapterBase::kPost);
}

void CAdapterConfClient::UserRole2Host(unsigned int aUserId) {
    if (m_switch.IsOnMainThread()) {
        if (m_pClient) m_pClient->UserRole2Host(aUserId);
        return;
    }
    RT_INFO_TRACE("CAdapterConfClient::UserRole2Host,GetThreadID()" << m_switch.GetMainThreadId());
    m_switch.Switch2MainThread(Bind::bind(this, &CAdapterConfClient::UserRole2Host, aUserId),
                               CAdapterBase::kPost);
}

void CAdapterConfClient::UserRole2Attendee(unsigned int aUserId) {
    if (m_switch.IsOnMainThread()) {
        if (m_pClient) m_pClient->UserRole2Attendee(aUserId);
        return;
    }
    RT_INFO_TRACE("CAdapterConfClient::UserRole2Attendee,GetThreadID()"
                  << m_switch.GetMainThreadId());
    m_switch.Switch2MainThread(Bind::bind(this, &CAdapterConfClient::UserRole2Attendee, aUserId),
                               CAdapterBase::kPost);
}

// Does nothing on any thread; role changes reach the component through UserRole2Host and
// UserRole2Attendee.
void CAdapterConfClient::SetUserRole(unsigned int, unsigned int, unsigned int) {}

void CAdapterConfClient::SetUserPriviledge(unsigned int, unsigned int) {}

// Sent, not posted, because aName is bound as a bare pointer: the wait keeps the caller's buffer
// in place until the component has finished. Turning this into a post would need a copy first, as
// JoinConference makes.
void CAdapterConfClient::SetUserName(unsigned int aUserId, char* aName, int aLength) {
    if (m_switch.IsOnMainThread()) {
        if (m_pClient) m_pClient->SetUserName(aUserId, aName, aLength);
        return;
    }
    RT_INFO_TRACE("CAdapterConfClient::SetUserName,GetThreadID()" << m_switch.GetMainThreadId());
    m_switch.Switch2MainThread(
        Bind::bind(this, &CAdapterConfClient::SetUserName, aUserId, aName, aLength),
        CAdapterBase::kSend);
}

// No pointer is bound here, yet the call is sent, so once the main thread has taken it the
// component has already run when this returns.
void CAdapterConfClient::BeginRecord(bool aStart) {
    if (m_switch.IsOnMainThread()) {
        if (m_pClient) m_pClient->BeginRecord(aStart);
        return;
    }
    RT_INFO_TRACE("CAdapterConfClient::BeginRecord,GetThreadID()" << m_switch.GetMainThreadId());
    m_switch.Switch2MainThread(Bind::bind(this, &CAdapterConfClient::BeginRecord, aStart),
                               CAdapterBase::kSend);
}

// Both texts stay the caller's and must remain unchanged during the wait. The caller must not hold
// a lock that the main thread needs, or neither thread can go on.
void CAdapterConfClient::InvitePhones(char* aNumber, int aNumberLength, char* aName,
                                      int aNameLength) {
    if (m_switch.IsOnMainThread()) {
        if (m_pClient) m_pClient->InvitePhones(aNumber, aNumberLength, aName, aNameLength);
        return;
    }
    RT_INFO_TRACE("CAdapterConfClient::InvitePhones,GetThreadID()" << m_switch.GetMainThreadId());
    m_switch.Switch2MainThread(Bind::bind(this, &CAdapterConfClient::InvitePhones, aNumber,
                                          aNumberLength, aName, aNameLength),
                               CAdapterBase::kSend);
}

// The number is bound by address, so this too depends on the blocking send.
void CAdapterConfClient::CancelInvitePhone(char* aNumber, int aLength) {
    if (m_switch.IsOnMainThread()) {
        if (m_pClient) m_pClient->CancelInvitePhone(aNumber, aLength);
        return;
    }
    RT_INFO_TRACE("CAdapterConfClient::CancelInvitePhone,GetThreadID()"
                  << m_switch.GetMainThreadId());
    m_switch.Switch2MainThread(
        Bind::bind(this, &CAdapterConfClient::CancelInvitePhone, aNumber, aLength),
        CAdapterBase::kSend);
}

// All three values are copied into the bound call; the send only makes the caller wait for the
// component to finish.
void CAdapterConfClient::CallRespose(bool aStart, int aSeconds, unsigned long aCallerId) {
    if (m_switch.IsOnMainThread()) {
        if (m_pClient) m_pClient->CallRespose(aStart, aSeconds, aCallerId);
        return;
    }
    RT_INFO_TRACE("CAdapterConfClient::CallRespose,GetThreadID()" << m_switch.GetMainThreadId());
    m_switch.Switch2MainThread(
        Bind::bind(this, &CAdapterConfClient::CallRespose, aStart, aSeconds, aCallerId),
        CAdapterBase::kSend);
}
