/*
 * Carries the conference's reports back to the client that drives it through IConference: answers
 * to its own requests, such as the join and session confirmations, and changes made elsewhere,
 * such as roster, resource and channel updates. Batched updates come as a count and a pointer to
 * that many entries, so a receiver that needs them later copies them before it returns.
 */
#ifndef I_CONFERENCE_SINK_H
#define I_CONFERENCE_SINK_H

#include <list>

#include "Common/BrenSessionCommon/BrenSessionTypes.h"
#include "Common/BrenSessionCommon/CBrenRosterInfo.h"
#include "Common/BrenSessionCommon/CBrenSID.h"
#include "Common/BrenSessionCommon/CPhoneInfo.h"
#include "Common/BrenSessionCommon/CSessionKey.h"
#include "Common/BrenSessionCommon/CUpdateChannel.h"
#include "Common/BrenSessionCommon/CUpdatePriviledge.h"
#include "Common/BrenSessionCommon/CUpdateResource.h"
#include "Common/BrenSessionCommon/CUpdateRoster.h"
#include "Common/BrenSessionCommon/CUpdateSubConference.h"
#include "util/h/RtString.h"

// Sessions are passed by pointer here, so a declaration is enough; a sink that calls into one
// includes ISessionClient.h.
class ISessionClient;

// Everything a conference reports to the conference client, on the conference's thread.
// The join confirmation is the one report of a join's outcome. Pointers into received PDUs
// are valid during the call only.
class IConferenceSink {
public:
    // The three node ids have the same type and differ by position alone: the client's node, the
    // source server, the top server. The texts come by value, so a sink may alter its own without
    // touching the caller's.
    virtual void OnConferenceJoinConfirm(int aResult, const CBrenSID& aNodeID,
                                         const CBrenSID& aSrcServerID,
                                         const CBrenSID& aTopServerID, unsigned aEnrollFlag,
                                         CRtString aPubAddr, CRtString aArea,
                                         CRtString aPingSvrAddr) = 0;
    virtual void OnConferenceLeaveConfirm() = 0;
    virtual void OnConferenceLeave(int aReason, const CBrenSID& aSid) = 0;
    virtual void OnSubConferenceUpdate(unsigned aCount, const CUpdateSubConference* aUpdates) = 0;
    virtual void OnRosterUpdate(unsigned aCount, const CUpdateRoster* aUpdates) = 0;
    virtual void OnResourceUpdate(unsigned aCount, const CUpdateResource* aUpdates) = 0;
    virtual void OnChannelUpdate(unsigned aCount, const CUpdateChannel* aUpdates) = 0;
    virtual void OnUserRole(const CBrenSID& aSrc, const CBrenSID& aUpdated, unsigned aOldRole,
                            unsigned aNewRole) = 0;
    virtual void OnUserPriviledge(const CBrenSID& aSrc, unsigned aCount,
                                  const CUpdatePriviledge* aUpdates) = 0;
    virtual void OnUserStatus(const CBrenSID& aSrc, const CBrenSID& aUpdated,
                              unsigned aOldStatus, unsigned aNewStatus) = 0;
    virtual void OnUserDisconnected(const CBrenRosterInfo& aUser, unsigned aRole) = 0;
    virtual void OnConferenceStatus(const CBrenSID& aSrc, CONF_STATUS_TYPE aStatus) = 0;
    // The destination comes before the source here, while ISessionClientSink::OnReceiveData has
    // the source first. Both are CBrenSID, so the compiler does not notice a swap when data is
    // passed from one to the other.
    virtual void OnReceiveData(const CBrenSID& aDst, const CBrenSID& aSrc,
                               DATA_Priority aPriority, unsigned aDataFlag, unsigned aLength,
                               unsigned char* aData) = 0;
    // Answers this client's own CreateSession and therefore has a result, which has to be checked
    // before aSession is used.
    virtual void OnSessionCreateConfirm(int aResult, const CSessionKey& aKey,
                                        const CRtString& aUserData, ISessionClient* aSession) = 0;
    // Has no result but names the creator. The session is reference-counted, so a sink that keeps
    // the pointer needs a reference of its own.
    virtual void OnSessionCreateIndication(const CBrenSID& aCreator, const CSessionKey& aKey,
                                           const CRtString& aUserData,
                                           ISessionClient* aSession) = 0;
    virtual void OnSessionClose(int aReason, const CSessionKey& aKey, const CBrenSID& aSrc) = 0;
    virtual void OnInviteH323Response(const CRtString& aGatewayIP, const CRtString& aMcuIP,
                                      const CRtString& aUserName, int aResult) = 0;
    virtual void OnDelayTime(unsigned aDelayCount, unsigned aDelaySecond) = 0;
    virtual void OnBeginRecordFailed(bool aBegin) = 0;
    virtual void OnRecordNotify(bool aBegin) = 0;
    virtual void OnInvitePhoneConfirm(int aResult, const CRtString& aPhone) = 0;
    virtual void OnConferencePhone(CUpdateType aType, const std::list<CPhoneInfo>& aPhones) = 0;
    virtual void OnReceiveTCSData(unsigned aLength, unsigned char* aData) = 0;
    // The type behind aValue depends on aOption, as with IConference::SetOption.
    virtual void OnOptionUpdate(unsigned aOption, void* aValue) = 0;

    virtual ~IConferenceSink() {}
};

#endif
