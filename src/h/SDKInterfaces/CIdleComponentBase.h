#ifndef CIDLE_COMPONENT_BASE_H
#define CIDLE_COMPONENT_BASE_H

#include "h/SDKInterfaces/IComponentBaseEx.h"

// A session-taking component of type kType that accepts its session and the participant's
// record and does nothing with them, so that the controller and the conference client can
// hand them over before the component has any work of its own. Library's main thread.
template <int kType>
class CIdleComponentBase : public IComponentBaseEx {
public:
    int GetComponentType() override { return kType; }
    int Attach(ISessionClient*) override { return 0; }
    int Detach(int) override { return 0; }
    void SetUserInfo(const CBrenRosterInfo&) override {}
    void SetSecurity(bool) override {}
    void BeginRecord(bool) override {}
    void SetH323UserInside(bool) override {}
    virtual ~CIdleComponentBase() {}
};

#endif
