/*
 * Sets out the calls by which a client makes, joins, uses and leaves a conference, with the
 * answers that come later going to the IConferenceSink given at creation. CreateInstance hands out
 * the conference, JoinConference starts the join, and OnConferenceJoinConfirm tells how it ended;
 * the int a call returns is not that outcome. Calls that take several records take a count
 * followed by a pointer to that many entries.
 */
#ifndef I_CONFERENCE_H
#define I_CONFERENCE_H

#include <list>

#include "Common/BrenSessionCommon/BrenSessionTypes.h"
#include "Common/BrenSessionCommon/CBrenResource.h"
#include "Common/BrenSessionCommon/CBrenRosterInfo.h"
#include "Common/BrenSessionCommon/CBrenSubConference.h"
#include "Common/BrenSessionCommon/CCmUserID.h"
#include "Common/BrenSessionCommon/CConfDetailInfo.h"
#include "Common/BrenSessionCommon/CPhoneInfo.h"
#include "Common/BrenSessionCommon/CSessionKey.h"
#include "Common/BrenSessionCommon/CUpdateChannel.h"
#include "Common/BrenSessionCommon/CUpdatePriviledge.h"
#include "Common/BrenSessionCommon/CUpdateResource.h"
#include "Common/BrenSessionCommon/CUpdateSubConference.h"
#include "Common/BrenSessionCommon/TransportAddress.h"
#include "util/confcli/CJoinInfo.h"
#include "util/confcli/IConferenceSink.h"
#include "util/h/RtReferenceControl.h"
#include "util/h/RtString.h"

// One conference on a conference server, as the conference client drives it. It belongs to
// the thread that creates it: every operation is called there and every report comes there.
class IConference : public IRtReferenceControl {
public:
    // The options of SetOption and GetOption.
    enum {
        // The numbers are written out, so a new entry cannot shift the others. SetOption and
        // GetOption take a plain unsigned, so the compiler does not catch a number missing from
        // this list.
        OPT_RTT = 117,
        OPT_COMMAND_ADDRESS = 4097,
        OPT_SECURITY = 4098,
        OPT_SECURITY_KEY_TEXT = 4099,
        OPT_COMMAND_4100 = 4100,
        OPT_COMMAND_4101 = 4101,
        OPT_P2P = 4102,
        OPT_DATA_TCP_ONLY = 4103,
        OPT_SD_GROUP_AT_PING = 4104,
        OPT_4353 = 4353,
    };

    // How the gateway is to call the H.323 user; one byte in the description's user data,
    // passed through unchanged.
    enum InviteType : unsigned char {};

    // 0 for a new conference, 10012 for the one already made for the same id and user, 10008
    // for an empty id, a zero user number or a null sink (aConference untouched).
    static int CreateInstance(const CRtString& aConfID, const CCmUserID& aUserID,
                              unsigned aSpeedThreshold, const IConferenceSink* aSink,
                              IConference*& aConference);
    // The pointer is passed by value: the caller's own variable keeps its old address after the
    // call and has to be cleared by the caller.
    static void DestoryInstance(IConference* aConference);

    ~IConference() override;

    // aNumberController is the number of texts at aControllers and must match that array, since
    // the pointer carries no length.
    virtual int JoinConference(const CConfDetailInfo& aConfInfo, const CBrenRosterInfo& aUserInfo,
                               unsigned short aNumberController, const CRtString* aControllers,
                               int aIsSingleServer, unsigned aJoinFlag, unsigned aOrientWord,
                               const CJoinInfo& aJoinInfo) = 0;
    virtual int GetJoinConferenceErrorInfo(bool& aPingStage,
                                           std::list<TransportAddress>& aAddresses) = 0;
    virtual int LeaveConference(unsigned aReason, int aConfClose) = 0;
    virtual int ResetConference(unsigned aReason) = 0;
    // The sub-conference comes back through aConference as an IConference of its own, with its own
    // sink. aSubConf is not const, so the call may change the caller's record.
    virtual int CreateSubConference(CBrenSubConference& aSubConf, const CCmUserID& aUserID,
                                    const IConferenceSink* aSink, IConference*& aConference) = 0;
    virtual int DestorySubConference(const CRtString& aConfID) = 0;
    virtual int UpdateSubConference(unsigned aCount, const CUpdateSubConference* aUpdates) = 0;
    virtual int UpdateResource(unsigned aCount, const CUpdateResource* aUpdates) = 0;
    virtual int UpdateChannel(unsigned aCount, const CUpdateChannel* aUpdates) = 0;
    virtual int UpdateRoster(const CBrenRosterInfo& aInfo) = 0;
    // Takes the old role beside the new one, as OnUserRole does in its report. Both are plain
    // unsigned, so swapped arguments still compile.
    virtual int SetUserRole(unsigned aOldRole, unsigned aNewRole, const CBrenSID& aNodeID,
                            int aFlag) = 0;
    virtual int SetUserPriviledge(unsigned aCount, const CUpdatePriviledge* aUpdates) = 0;
    virtual int SetUserStatus(unsigned aOldStatus, unsigned aNewStatus,
                              const CBrenSID& aNodeID) = 0;
    virtual int SetConferenceStatus(CONF_STATUS_TYPE aStatus) = 0;
    virtual int EjectUser(const CBrenSID& aNodeID) = 0;
    virtual int SendData(const CBrenSID& aDestID, DATA_Priority aPriority, unsigned aDataFlag,
                         unsigned aLength, unsigned char* aData) = 0;
    // The session itself is not returned here; OnSessionCreateConfirm delivers it with the result
    // and the key, by which the caller can match it to this request.
    virtual int CreateSession(const CSessionKey& aKey, unsigned aNumberResource,
                              const CBrenResource* aResources, const CRtString& aName) = 0;
    virtual int CloseSession(const CSessionKey& aKey, int aReason) = 0;
    // What aValue must point to depends on aOption. The compiler cannot check a void pointer, so
    // caller and implementation have to agree on the type for each option.
    virtual int SetOption(unsigned aOption, void* aValue) = 0;
    virtual int GetOption(unsigned aOption, void* aValue) = 0;
    virtual int EncryptData(unsigned char* aIn, unsigned aLength, unsigned char* aOut,
                            unsigned& aOutLength) = 0;
    virtual int DecryptData(unsigned char* aIn, unsigned aLength, unsigned char* aOut,
                            unsigned& aOutLength) = 0;
    // Returns nothing, so a caller learns of a failure through the sink's OnBeginRecordFailed.
    virtual void BeginRecord(bool aIsBegin) = 0;
    // InviteType has no enumerators, so callers cast their byte to it, and each value from 0 to
    // 255 is valid. OnInviteH323Response repeats the gateway, the MCU and the user name, which
    // lets an answer be matched to its invitation.
    virtual int InviteH323User(const CRtString& aGatewayIP, const CRtString& aMcuIP,
                               const CRtString& aUserName, InviteType aType) = 0;
    // Takes a whole list, while OnInvitePhoneConfirm reports on a single phone.
    virtual int InvitePhones(const std::list<CPhoneInfo>& aPhones) = 0;
    virtual int CancelInvitePhone(const CRtString& aPhoneNo) = 0;
    virtual int EjectPhone(const CPhoneInfo& aPhone) = 0;
    virtual int Send2TCSData(unsigned aLength, unsigned char* aData) = 0;
};

#endif
