#ifndef CSD_CLI_USER_HOSTS_H
#define CSD_CLI_USER_HOSTS_H

#include "Common/BrenSessionCommon/CBrenRosterInfo.h"
#include "Common/BrenSessionCommon/CBrenSID.h"
#include "Common/BrenSessionCommon/TransportAddress.h"
#include "Common/sdcommon/pdu/SDDataAddressItem.h"
#include "util/h/RtString.h"

class CSDCliUser;
class CSDGroup;
class CSDUser;

// What the peer links, the server link and the server ping need of the client group they work
// for. The client group implements it; tests give a small fake. Main thread only.
class ISDCliUserGroup {
public:
    // The same object seen as its group base, which counts its references.
    virtual CSDGroup* GetGroupBase() = 0;
    virtual const CBrenRosterInfo& GetRosterInfo() const = 0;
    virtual const CCmUserID& GetUserID() const = 0;

    virtual void OnPingResult(int aResult, unsigned int aServerID, unsigned short aNumberAddr,
                              const TransportAddress* aAddrs,
                              const TransportAddress& aRootAddr) = 0;
    virtual void OnServerAuthentic(int aResult) = 0;
    virtual int OnServerDisconect() = 0;
    virtual void SetNodeID(const CBrenSID& aId) = 0;
    virtual const CBrenSID& GetOldNodeID() const = 0;
    virtual void OnDataPushResult(unsigned int aFileHandle, unsigned int aBlockID, int aResult) = 0;
    // The server answered a file-info request with a failure: that file's record will not come.
    virtual void OnFileInfoRefused(unsigned int aFileHandle) = 0;

    // The peer link of a holder's address, with one reference for the caller; made and
    // connected when there is none. aUser is left alone when the address does not parse.
    virtual void GetP2PUserByAddr(const SDDataAddressItem& aItem, CSDCliUser*& aUser) = 0;
    virtual void OnUserBehindWall(CSDCliUser* aUser) = 0;
    virtual void OnUpdatep2pNodeID(const CBrenSID& aOldID, const CBrenSID& aNewID) = 0;

protected:
    virtual ~ISDCliUserGroup() {}
};

// What the links need of the shared-data service. The process's service answers unless a
// test installs another with SetSDCliUserService.
class ISDCliUserService {
public:
    virtual const TransportAddress& GetLocalAddress() const = 0;
    virtual unsigned int GetCapability() const = 0;
    // 0 and the group with one reference for the caller, or 10011 and null.
    virtual int FindGroup(const CRtString& aGroupID, ISDCliUserGroup*& aGroup) = 0;
    virtual void RemoveTmpUser(CSDUser* aUser) = 0;
    virtual void Incp2pUser() = 0;
    virtual void Decp2pUser() = 0;

protected:
    virtual ~ISDCliUserService() {}
};

// Null puts the process's service back.
void SetSDCliUserService(ISDCliUserService* aService);
ISDCliUserService& GetSDCliUserService();

#endif
