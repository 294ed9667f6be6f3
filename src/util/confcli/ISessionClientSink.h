/*
 * Brings a session's answers and updates to the component that passed this sink to
 * ISessionClient::OpenWith. The enrol confirmation answers Enroll and OnQueryUserID answers
 * QueryUserID; the update calls pass a count and a pointer to that many entries.
 */
#ifndef I_SESSION_CLIENT_SINK_H
#define I_SESSION_CLIENT_SINK_H

#include "Common/BrenSessionCommon/BrenSessionTypes.h"
#include "Common/BrenSessionCommon/CBrenSID.h"
#include "Common/BrenSessionCommon/CUpdateChannel.h"
#include "Common/BrenSessionCommon/CUpdateResource.h"
#include "Common/BrenSessionCommon/CUpdateSessRoster.h"

// What a session tells its component. Pointers and bytes are valid during the call only.
class ISessionClientSink {
public:
    virtual void OnEnrollConfirm(int aResult, const CBrenSID& aUserID, const CBrenSID& aServerID,
                                 const CBrenSID& aTopServerID) = 0;
    virtual void OnDetach(int aReason) = 0;
    virtual void OnRosterUpdate(unsigned int aCount, const CUpdateSessRoster* aUpdates) = 0;
    virtual void OnUpdateResource(unsigned int aCount, const CUpdateResource* aUpdates) = 0;
    virtual void OnChannelUpdate(unsigned int aCount, const CUpdateChannel* aUpdates) = 0;
    virtual void OnUserStatus(const CBrenSID& aSrcID, const CBrenSID& aUpdatedID,
                              unsigned int aOldStatus, unsigned int aNewStatus) = 0;
    // Source first, then destination, the reverse of IConferenceSink::OnReceiveData; both are
    // CBrenSID, so a mix-up still compiles.
    virtual void OnReceiveData(const CBrenSID& aSrcID, const CBrenSID& aDstID,
                               DATA_Priority aPriority, unsigned int aDataFlag,
                               unsigned int aLength, unsigned char* aData) = 0;
    virtual void OnQueryUserID(const CBrenSID& aNodeID, const CBrenSID& aUserID) = 0;

    virtual ~ISessionClientSink() {}
};

#endif
