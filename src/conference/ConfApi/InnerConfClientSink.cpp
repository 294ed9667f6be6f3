/*
 * Stands between the conference client and the sink it had before, so that the manager learns the
 * join and leave results. InstallOn() puts the relay in place and RemoveFrom() undoes it; in
 * between, the two results go to the owner's sink and the other events go on to m_pForward.
 */
#include "conference/ConfApi/InnerConfClientSink.h"

#include "conference/ConfApi/CConfManagerCore.h"
#include "conference/ConfClient/IConfClientComponent.h"

InnerConfClientSink::InnerConfClientSink(IConfClientSink* aForward, CConfManagerCore* aOwner)
    : m_pForward(aForward), m_pOwner(aOwner) {}

bool InnerConfClientSink::InstallOn(IConfClient* aClient, InnerConfClientSink*& aRelay,
                                    CConfManagerCore* aOwner) {
    // A null client also ends here, since dynamic_cast of a null pointer gives null.
    IConfClientComponent* component = dynamic_cast<IConfClientComponent*>(aClient);
    if (!component) return false;
    // An existing relay is reused with its first target. Making a new one while the old is
    // installed would take the old relay as the target and chain the two.
    if (!aRelay) aRelay = new InnerConfClientSink(component->GetSink(), aOwner);
    component->SetSink(aRelay);
    return true;
}

void InnerConfClientSink::RemoveFrom(IConfClient* aClient) {
    IConfClientComponent* component = dynamic_cast<IConfClientComponent*>(aClient);
    // A sink that someone else has installed since then stays in place; only this relay is
    // replaced.
    if (component && component->GetSink() == this) component->SetSink(m_pForward);
}

void InnerConfClientSink::OnCallAtt(bool aStart, int aSeconds, unsigned long aCallerId) {
    if (m_pForward) m_pForward->OnCallAtt(aStart, aSeconds, aCallerId);
}

void InnerConfClientSink::OnCallingResponseAtt(int aUserId) {
    if (m_pForward) m_pForward->OnCallingResponseAtt(aUserId);
}

// The sink is asked of the owner at each result, so one set after the relay was installed is used
// too. The former sink, m_pForward, does not hear this result.
void InnerConfClientSink::OnJoinConference(int aResult) {
    if (IConfManagerSink* sink = m_pOwner->Sink()) sink->OnJoinConf(aResult);
}

void InnerConfClientSink::OnLeaveConference(int aReason) {
    if (IConfManagerSink* sink = m_pOwner->Sink()) sink->OnLeaveConf(aReason);
}

void InnerConfClientSink::OnReconnectServer(int aResult) {
    if (m_pForward) m_pForward->OnReconnectServer(aResult);
}

void InnerConfClientSink::OnRosterInfoUpdate(UpdateRosterInfoType aType, unsigned long aUserId,
                                             const char* aName, int aNameLength,
                                             unsigned long aKinds) {
    if (m_pForward) m_pForward->OnRosterInfoUpdate(aType, aUserId, aName, aNameLength, aKinds);
}

void InnerConfClientSink::OnUpdateUserPriviledge(USER_PRIVILEDGE_TYPE aType, bool aSet) {
    if (m_pForward) m_pForward->OnUpdateUserPriviledge(aType, aSet);
}

void InnerConfClientSink::OnBeginRecordFailed(bool aStart) {
    if (m_pForward) m_pForward->OnBeginRecordFailed(aStart);
}

void InnerConfClientSink::OnRecordNotify(bool aOn) {
    if (m_pForward) m_pForward->OnRecordNotify(aOn);
}

void InnerConfClientSink::OnInvitePhoneConfirm(const char* aNumber, int aLength, bool aOk) {
    if (m_pForward) m_pForward->OnInvitePhoneConfirm(aNumber, aLength, aOk);
}

void InnerConfClientSink::OnUserRoleUpdate(unsigned long aUserId, unsigned long aRole) {
    if (m_pForward) m_pForward->OnUserRoleUpdate(aUserId, aRole);
}
