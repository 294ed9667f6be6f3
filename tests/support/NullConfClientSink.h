#ifndef NULL_CONF_CLIENT_SINK_H
#define NULL_CONF_CLIENT_SINK_H

#include "h/SDKInterfaces/interfaces.h"

// A conference-client sink that hears every event and does nothing; a test overrides the
// events it watches. Interface header only, so tests of the shared library can use it too.
class NullConfClientSink : public IConfClientSink {
public:
    void OnCallAtt(bool, int, unsigned long) override {}
    void OnCallingResponseAtt(int) override {}
    void OnJoinConference(int) override {}
    void OnLeaveConference(int) override {}
    void OnReconnectServer(int) override {}
    void OnRosterInfoUpdate(UpdateRosterInfoType, unsigned long, const char*, int,
                            unsigned long) override {}
    void OnUpdateUserPriviledge(USER_PRIVILEDGE_TYPE, bool) override {}
    void OnBeginRecordFailed(bool) override {}
    void OnRecordNotify(bool) override {}
    void OnInvitePhoneConfirm(const char*, int, bool) override {}
    void OnUserRoleUpdate(unsigned long, unsigned long) override {}
};

#endif
