#ifndef I_SD_SERVICE_H
#define I_SD_SERVICE_H

#include "Common/BrenSessionCommon/CCmUserID.h"
#include "Common/BrenSessionCommon/TransportAddress.h"
#include "h/sharedata/ISDGroup.h"
#include "h/sharedata/ISDGroupSink.h"
#include "util/h/RtString.h"

// The process-wide shared-data service: the conferences' groups and the listening side of
// peer-to-peer transfer.
class ISDService {
public:
    // The installed service; made by the maker on first use while none is installed, else
    // null.
    static ISDService* Instance();
    // Installs the process's service (null removes it) and returns the one it replaces. Not
    // owned; it must outlive its use.
    static ISDService* SetInstance(ISDService* aService);
    // What makes the process's service when it is first asked for; null makes none. Called on
    // the thread of that first use, which the service then lives on.
    static void SetMaker(ISDService* (*aMaker)());

    virtual int IsSupportP2P() const = 0;
    virtual int StartP2P(const TransportAddress& aLocalAddress) = 0;
    virtual const TransportAddress& GetLocalAddress() const = 0;
    virtual void StoppP2P() = 0;
    virtual void StopService() = 0;
    virtual CRtString GetNewGroupID() = 0;
    // 0 for a new group, 10012 for an existing one; either way aGroup holds one reference.
    virtual int CreateGroup(const CRtString& aGroupID, const CCmUserID& aUserID,
                            ISDGroupSink* aSink, ISDGroup*& aGroup) = 0;
    virtual void DestoryGroup(ISDGroup* aGroup) = 0;

    virtual ~ISDService() {}
};

#endif
