#ifndef I_SESSION_CLIENT_H
#define I_SESSION_CLIENT_H

#include "Common/BrenSessionCommon/BrenSessionTypes.h"
#include "Common/BrenSessionCommon/CBrenResource.h"
#include "Common/BrenSessionCommon/CBrenSID.h"
#include "Common/BrenSessionCommon/CSessRosterInfo.h"
#include "Common/BrenSessionCommon/CUpdateChannel.h"
#include "Common/BrenSessionCommon/CUpdateResource.h"
#include "util/confcli/ISessionClientSink.h"
#include "util/confcli/IShareData.h"
#include "util/h/RtReferenceControl.h"

// A component's session on the conference: enrol, send on a participant or channel, follow
// the session's roster, resources and channels.
class ISessionClient : public IRtReferenceControl, public IShareData {
public:
    ~ISessionClient() override {}

    virtual int OpenWith(ISessionClientSink* aSink) = 0;
    virtual int Enroll(unsigned int aNumberResource, const CBrenResource* aResources,
                       const CSessRosterInfo& aInfo, unsigned int aEnrollFlag) = 0;
    virtual int Detach(int aReason) = 0;
    // UpdateResource, UpdateChannel, UpdateRoster, SetUseStatus and QueryUserID may come from
    // any thread: away from the conference's thread they are copied and moved there, and
    // answer RT_OK once queued; on it they answer with the send's result.
    virtual int UpdateResource(unsigned int aNumberResource, CUpdateResource* aUpdates) = 0;
    virtual int UpdateChannel(unsigned int aNumberChannel, const CUpdateChannel* aUpdates) = 0;
    virtual int UpdateRoster(const CSessRosterInfo& aInfo) = 0;
    virtual int SetUseStatus(unsigned int aOldStatus, unsigned int aNewStatus,
                             const CBrenSID& aNodeID, const CBrenSID& aDestID) = 0;
    // Any thread; the bytes are copied when the call has to move.
    virtual int SendData(const CBrenSID& aDestID, DATA_Priority aPriority, unsigned int aDataFlag,
                         unsigned int aLength, unsigned char* aData) = 0;
    virtual int SetOption(unsigned int aOptType, void* aValue) = 0;
    virtual int GetOption(unsigned int aOptType, void* aValue) = 0;
    virtual int EncryptData(unsigned char* aIn, unsigned int aLength, unsigned char* aOut,
                            unsigned int& aOutLength) = 0;
    virtual int DecryptData(unsigned char* aIn, unsigned int aLength, unsigned char* aOut,
                            unsigned int& aOutLength) = 0;
    virtual int QueryUserID(const CBrenSID& aNodeID) = 0;
};

#endif
