#ifndef I_CONF_DATA_H
#define I_CONF_DATA_H

#include "Common/BrenSessionCommon/CBrenRosterInfo.h"
#include "h/SDKInterfaces/interfaces.h"

// The roster store: the conference's participants, matched by node identifier (the packed
// identifier with its index byte cleared). Lives on the library's main thread.
class IConfData {
public:
    virtual void ClearAllRosterInfo() = 0;
    // Leaves aInfo untouched when no record matches.
    virtual void GetRosterInfo(unsigned long aUserId, CBrenRosterInfo& aInfo) = 0;
    virtual void UpdateCBrenRosterInfo(const CBrenRosterInfo& aInfo,
                                       UpdateRosterInfoType aType) = 0;
    // Valid until the next call or the store's end.
    virtual const char* GetUserInfoXml() = 0;
    // False, aInfo untouched, when there is no host.
    virtual bool GetHostInfo(CBrenRosterInfo& aInfo) = 0;
    virtual bool HaveH323() { return false; }
    virtual ~IConfData() {}
};

#endif
