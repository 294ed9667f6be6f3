#ifndef I_CONF_CLIENT_SINK_H
#define I_CONF_CLIENT_SINK_H

// What happened to a participant's roster entry.
enum UpdateRosterInfoType : unsigned int {
    UPDATE_ROSTER_ADD = 0,
    UPDATE_ROSTER_REMOVE = 1,
    UPDATE_ROSTER_CHANGE = 2,
};

// The privilege that OnUpdateUserPriviledge reports granted or withdrawn.
enum USER_PRIVILEDGE_TYPE : unsigned int {
    USER_PRIVILEDGE_1 = 1,
    USER_PRIVILEDGE_2 = 2,
    USER_PRIVILEDGE_3 = 3,
    USER_PRIVILEDGE_4 = 4,
    USER_PRIVILEDGE_5 = 5,
    USER_PRIVILEDGE_6 = 6,
    USER_PRIVILEDGE_9 = 9,
    USER_PRIVILEDGE_10 = 10,
};

// The application's view of the conference client's events, called on the library's main
// thread. The client program calls through the table, so the order of the operations is part
// of the contract. Buffers are valid for the call only.
class IConfClientSink {
public:
    virtual void OnCallAtt(bool aStart, int aSeconds, unsigned long aCallerId) = 0;
    virtual void OnCallingResponseAtt(int aUserId) = 0;
    virtual void OnJoinConference(int aResult) = 0;
    virtual void OnLeaveConference(int aReason) = 0;
    virtual void OnReconnectServer(int aResult) = 0;
    // The name is UTF-16 bytes; aKinds is the device kind plus the role kind.
    virtual void OnRosterInfoUpdate(UpdateRosterInfoType aType, unsigned long aUserId,
                                    const char* aName, int aNameLength,
                                    unsigned long aKinds) = 0;
    virtual void OnUpdateUserPriviledge(USER_PRIVILEDGE_TYPE aType, bool aSet) = 0;
    virtual void OnBeginRecordFailed(bool aStart) = 0;
    virtual void OnRecordNotify(bool aOn) = 0;
    virtual void OnInvitePhoneConfirm(const char* aNumber, int aLength, bool aOk) = 0;
    // aRole: 1 host, 2 presenter, 4 assistant, 0 attendee.
    virtual void OnUserRoleUpdate(unsigned long aUserId, unsigned long aRole) = 0;
};

#endif
