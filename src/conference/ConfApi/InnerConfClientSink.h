#ifndef INNER_CONF_CLIENT_SINK_H
#define INNER_CONF_CLIENT_SINK_H

#include "h/SDKInterfaces/interfaces.h"

class CConfManagerCore;

// The conference client's sink while the manager drives a conference: the join and leave
// results go to the manager's sink, every other event to the sink the component held when the
// relay was made. Arguments pass unchanged; without a target an event is dropped and a
// yes-or-no event answers its own argument.
//
// Lives on the library's main thread: the conference client calls it there, and it calls on.
class InnerConfClientSink final : public IConfClientSink {
public:
    // aForward may be null; neither pointer is owned, both outlive this.
    InnerConfClientSink(IConfClientSink* aForward, CConfManagerCore* aOwner);

    // Installs aRelay on the client's component, making it first (with the component's sink
    // as its target) when null. False when the client is not a component.
    static bool InstallOn(IConfClient* aClient, InnerConfClientSink*& aRelay,
                          CConfManagerCore* aOwner);
    // Gives the component back the target, if this relay is still its sink.
    void RemoveFrom(IConfClient* aClient);

    IConfClientSink* Forward() const { return m_pForward; }

    void OnCallAtt(bool aStart, int aSeconds, unsigned long aCallerId) override;
    void OnCallingResponseAtt(int aUserId) override;
    void OnJoinConference(int aResult) override;
    void OnLeaveConference(int aReason) override;
    void OnReconnectServer(int aResult) override;
    void OnRosterInfoUpdate(UpdateRosterInfoType aType, unsigned long aUserId, const char* aName,
                            int aNameLength, unsigned long aKinds) override;
    void OnUpdateUserPriviledge(USER_PRIVILEDGE_TYPE aType, bool aSet) override;
    void OnBeginRecordFailed(bool aStart) override;
    void OnRecordNotify(bool aOn) override;
    void OnInvitePhoneConfirm(const char* aNumber, int aLength, bool aOk) override;
    void OnUserRoleUpdate(unsigned long aUserId, unsigned long aRole) override;

private:
    IConfClientSink* const m_pForward;
    CConfManagerCore* const m_pOwner;
};

#endif
