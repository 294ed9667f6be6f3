/*
 * Declares the chat worker that sits between a facade calling IChat, a session calling back
 * through ISessionClientSink, and an IChatSink that receives the decoded messages. Its state fills
 * in stages: Attach sets the session, the enrolment answer sets the ids, and channel and roster
 * updates set the destinations. Sending reads all of these, so it belongs after them.
 */
#ifndef CCHAT_H
#define CCHAT_H

#include <map>

#include "Common/BrenSessionCommon/CBrenRosterInfo.h"
#include "Common/BrenSessionCommon/CSessRosterInfo.h"
#include "conference/Chat/tagChatUserInfo.h"
#include "h/SDKInterfaces/interfaces.h"
#include "h/SDKInterfaces/IComponentBaseEx.h"
#include "h/SDKInterfaces/IConfData.h"
#include "util/confcli/ISessionClient.h"
#include "util/confcli/ISessionClientSink.h"
#include "util/h/RtUtilTemplates.h"

// Text messages over the conference's chat session: to everybody on the all-users channel or
// to one participant. Lives on the library's main thread, where the session delivers its
// callbacks and the chat facade posts its sends; no lock.
class CChat : public IChat, public IComponentBaseEx, public ISessionClientSink {
public:
    CChat();
    ~CChat() override;

    // aUserId is a node id. Lengths are in bytes, and the texts need no terminator.
    int SendData(unsigned int aUserId, const char* aSender, int aSenderLength, const char* aMessage,
                 int aMessageLength, bool aToAll) override;
    void SendChatPermission(int aPermission) override;
    // Null is allowed: incoming messages are then decoded and dropped.
    virtual void SetSink(IChatSink* aSink);
    int Attach(ISessionClient* aSession) override;
    int Detach(int aReason) override;
    int GetComponentType() override;
    void SetUserInfo(const CBrenRosterInfo& aInfo) override;
    void SetSecurity(bool aOn) override;
    // With null, received messages carry the sender name found in the PDU.
    virtual void SetConfData(IConfData* aConfData);
    void BeginRecord(bool aStart) override;
    void SetH323UserInside(bool aInside) override;

    void OnEnrollConfirm(int aResult, const CBrenSID& aUserID, const CBrenSID& aServerID,
                         const CBrenSID& aTopServerID) override;
    void OnDetach(int aReason) override;
    void OnRosterUpdate(unsigned int aCount, const CUpdateSessRoster* aUpdates) override;
    void OnUpdateResource(unsigned int aCount, const CUpdateResource* aUpdates) override;
    void OnChannelUpdate(unsigned int aCount, const CUpdateChannel* aUpdates) override;
    void OnUserStatus(const CBrenSID& aSrcID, const CBrenSID& aUpdatedID, unsigned int aOldStatus,
                      unsigned int aNewStatus) override;
    void OnReceiveData(const CBrenSID& aSrcID, const CBrenSID& aDstID, DATA_Priority aPriority,
                       unsigned int aDataFlag, unsigned int aLength, unsigned char* aData) override;
    void OnQueryUserID(const CBrenSID& aNodeID, const CBrenSID& aUserID) override;

    // The first goes with the enrolment request, the second with outgoing chat data.
    enum { kEnrollFlag = 17, kDataFlag = 2 };

private:
    int SecurityOption() const;
    int Send(const CBrenSID& aDestination, const CRtString& aEncoded);

    // Null until Attach.
    CRtAutoPtr<ISessionClient> m_session;
    // Blank until enrolment is confirmed; its virtual IP goes into the address of private
    // messages.
    CSessRosterInfo m_ownRecord;
    // Destination of broadcasts, learnt from OnChannelUpdate.
    CBrenSID m_allUserChannel;
    CBrenSID m_allChannel;
    CBrenSID m_serverId;
    CBrenSID m_topServerId;
    IChatSink* m_pSink;                                // not owned
    IConfData* m_pConfData;                            // not owned; outlives the chat
    // Keyed by node id, one record per node.
    std::map<unsigned int, tagChatUserInfo*> m_users;  // owns its records
    CBrenRosterInfo m_userInfo;

    // A copy would share the raw records in m_users, and both destructors would delete them.
    CChat(const CChat&) = delete;
    CChat& operator=(const CChat&) = delete;
};

#endif
