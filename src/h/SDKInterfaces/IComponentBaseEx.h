#ifndef I_COMPONENT_BASE_EX_H
#define I_COMPONENT_BASE_EX_H

#include "Common/BrenSessionCommon/CBrenRosterInfo.h"
#include "h/SDKInterfaces/IComponentBase.h"
#include "util/confcli/ISessionClient.h"

// A component that works through a session of its own type: the conference client hands it
// the session and the local participant's record. Called on the library's main thread.
class IComponentBaseEx : public IComponentBase {
public:
    virtual int Attach(ISessionClient* aSession) = 0;
    virtual int Detach(int aReason) = 0;
    virtual void SetUserInfo(const CBrenRosterInfo& aInfo) = 0;
    virtual void SetSecurity(bool aOn) = 0;
    virtual void BeginRecord(bool aStart) = 0;
    virtual void SetH323UserInside(bool aInside) = 0;
};

#endif
