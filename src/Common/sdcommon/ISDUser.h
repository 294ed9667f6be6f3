#ifndef I_SD_USER_H
#define I_SD_USER_H

#include "Common/BrenSessionCommon/CBrenSID.h"
#include "Common/BrenSessionCommon/TransportAddress.h"
#include "Common/sdcommon/pdu/CSDPduBase.h"
#include "util/h/RtReferenceControl.h"

// A member node of a shared-data group as the group, the file cache's retrieve and owner
// records and the send regulator hold it: the link to the server or to a peer. Members live
// on the library's main thread; their counts take no lock.
class ISDUser : public IRtReferenceControl {
public:
    ~ISDUser() override {}

    virtual const CBrenSID& GetNodeID() const = 0;
    virtual int SendData(CSDPduBase* aPdu) = 0;
    virtual int IsSupportP2P() const = 0;
    virtual int IsPublic() const = 0;
    virtual int IsAuthorized() const = 0;
    // The member's external IPv4 address, network byte order.
    virtual unsigned int GetExternalIP() const = 0;
    virtual const TransportAddress& GetAddress() const = 0;
};

#endif
