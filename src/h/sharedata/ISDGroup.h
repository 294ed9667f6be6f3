#ifndef I_SD_GROUP_H
#define I_SD_GROUP_H

#include <vector>

#include "Common/BrenSessionCommon/CBrenRosterInfo.h"
#include "Common/BrenSessionCommon/CCmUserID.h"
#include "h/sharedata/CSDGroupInfo.h"
#include "h/sharedata/ISDFileService.h"
#include "util/h/RtReferenceControl.h"
#include "util/h/RtString.h"

// One conference's membership in its shared-data group. The join's outcome reaches the
// group's sink, within the call when the group is already joined.
class ISDGroup : public IRtReferenceControl {
public:
    ~ISDGroup() override {}

    virtual const CRtString& GetGroupID() const = 0;
    virtual const CCmUserID& GetUserID() const = 0;
    virtual int JoinGroup(const CSDGroupInfo& aGroupInfo, const CBrenRosterInfo& aUserInfo,
                          unsigned short aNumberController, const CRtString* aControllers,
                          int aIsSingleServer) = 0;
    virtual int LeaveGroup(unsigned int aReason) = 0;
    virtual void GetServerAddresses(std::vector<CRtString>& aAddrs) const = 0;
    // The group seen as its file service; no reference is added.
    virtual ISDFileService* GetFileService() = 0;
};

#endif
