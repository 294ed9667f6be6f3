#ifndef CCONF_CLIENT_H
#define CCONF_CLIENT_H

#include "conference/ConfClient/CConfJoinParam.h"
#include "conference/ConfClient/CONF_SESSRESOURCE_MANAGE.h"
#include "h/SDKInterfaces/IComponentBaseEx.h"
#include "h/SDKInterfaces/interfaces.h"
#include "h/SDKInterfaces/IConfData.h"
#include "h/SDKInterfaces/tagComponetNode.h"
#include "util/confcli/IConference.h"
#include "util/confcli/IConferenceSink.h"
#include "util/h/RtTimerWrapper.h"

// The conference client: joins one conference for the application from the site's join
// parameters, retries and reconnects, hands each conference session to its component, keeps
// the roster store and the conference resources current and reports every event to the
// application's sink. Lives on the library's main thread: every call, conference callback and
// timer tick happens there, so it takes no lock.
class CConfClient : public IConfClient, public IConferenceSink, public CRtTimerWrapperSink {
public:
    // The client's progress through a join.
    enum ClientState {
        STATE_NONE = 0,
        STATE_JOIN_REQUESTED = 1,
        STATE_JOIN_CALL_FAILED = 2,
        STATE_RETRYING = 5,
        STATE_JOINED = 9,
        STATE_SESSIONS_READY = 10,
    };
    enum { RECONNECT_ATTEMPTS = 3 };

    CConfClient();
    ~CConfClient() override;

    // IConfClient. The join result is that of the first attempt; unparseable parameters
    // give 0 here and -5 to the sink.
    int JoinConference(const char* aParam, int aLength) override;
    // 0 normal leave, 1 leave and give up; any other reason does nothing.
    int LeaveConference(int aReason) override;
    void GetSelfID(unsigned int* aId) override;
    void CloseConference() override;
    void KickUser(unsigned int aUserId) override;
    void UserRole2Host(unsigned int aUserId) override;
    void UserRole2Attendee(unsigned int aUserId) override;
    void SetUserRole(unsigned int aUserId, unsigned int aOldRole, unsigned int aNewRole) override;
    // The request always concerns the local participant; the first argument takes no part.
    void SetUserPriviledge(unsigned int aUnused, unsigned int aPriviledge) override;
    void SetUserName(unsigned int aUserId, char* aName, int aLength) override;
    void BeginRecord(bool aStart) override;
    void InvitePhones(char* aNumber, int aNumberLength, char* aName, int aNameLength) override;
    void CancelInvitePhone(char* aNumber, int aLength) override;
    void CallRespose(bool aAccept, int aValue, unsigned long aUserId) override;

    virtual void SetSink(IConfClientSink* aSink);
    virtual IConfClientSink* GetSink();
    // The component controller's list (not owned; outlives the client) and its slot count.
    virtual void SetComponents(tagComponetNode** aComponents, int aCount);
    // Not owned; outlives the client.
    virtual void SetConfdata(IConfData* aConfData);
    // The user name is UTF-16 up to its zero unit; -1 without a conference.
    virtual int InviteH323User(const char* aGatewayIP, const char* aMcuIP,
                               const unsigned short* aUserName, int aType);

    // IConferenceSink
    void OnBeginRecordFailed(bool aBegin) override;
    void OnRecordNotify(bool aBegin) override;
    void OnTimer(CRtTimerWrapper* aId) override;
    void OnConferenceJoinConfirm(int aResult, const CBrenSID& aNodeID,
                                 const CBrenSID& aSrcServerID, const CBrenSID& aTopServerID,
                                 unsigned aEnrollFlag, CRtString aPubAddr, CRtString aArea,
                                 CRtString aPingSvrAddr) override;
    void OnConferenceLeaveConfirm() override;
    void OnConferenceLeave(int aReason, const CBrenSID& aSid) override;
    void OnSubConferenceUpdate(unsigned, const CUpdateSubConference*) override {}
    void OnRosterUpdate(unsigned aCount, const CUpdateRoster* aUpdates) override;
    void OnResourceUpdate(unsigned aCount, const CUpdateResource* aUpdates) override;
    void OnChannelUpdate(unsigned, const CUpdateChannel*) override {}
    void OnUserRole(const CBrenSID& aSrc, const CBrenSID& aUpdated, unsigned aOldRole,
                    unsigned aNewRole) override;
    void OnUserPriviledge(const CBrenSID& aSrc, unsigned aCount,
                          const CUpdatePriviledge* aUpdates) override;
    void OnUserStatus(const CBrenSID& aSrc, const CBrenSID& aUpdated, unsigned aOldStatus,
                      unsigned aNewStatus) override;
    void OnUserDisconnected(const CBrenRosterInfo&, unsigned) override {}
    void OnConferenceStatus(const CBrenSID&, CONF_STATUS_TYPE) override {}
    void OnReceiveData(const CBrenSID& aDst, const CBrenSID& aSrc, DATA_Priority aPriority,
                       unsigned aDataFlag, unsigned aLength, unsigned char* aData) override;
    void OnSessionCreateConfirm(int aResult, const CSessionKey& aKey, const CRtString& aUserData,
                                ISessionClient* aSession) override;
    void OnSessionCreateIndication(const CBrenSID& aCreator, const CSessionKey& aKey,
                                   const CRtString& aUserData,
                                   ISessionClient* aSession) override;
    void OnSessionClose(int, const CSessionKey&, const CBrenSID&) override {}
    void OnInviteH323Response(const CRtString&, const CRtString&, const CRtString&,
                              int) override {}
    void OnDelayTime(unsigned, unsigned) override {}
    void OnInvitePhoneConfirm(int aResult, const CRtString& aPhone) override;
    void OnConferencePhone(CUpdateType aType, const std::list<CPhoneInfo>& aPhones) override;
    void OnReceiveTCSData(unsigned, unsigned char*) override {}
    void OnOptionUpdate(unsigned, void*) override {}

    // Option 1 keeps a zero-terminated text; any other option is 10004.
    int SetOption(unsigned aOption, void* aValue);
    // Rejoin with the current join records after leaving with aReason.
    int JoinConference(int aReason);
    // Creates the conference when there is none and joins it.
    int JoinConference(const CConfDetailInfo& aConfInfo, const CBrenRosterInfo& aUserInfo,
                       const CRtString& aControllers);

    int GetClientState() const { return m_clientState; }
    int GetReconnectCount() const { return m_reconnectCount; }

protected:
    // Where the conference comes from and goes to: the conference provider.
    virtual int CreateConferenceInstance(const CRtString& aConfID, const CCmUserID& aUserID,
                                         IConference*& aConference);
    virtual void DestroyConferenceInstance(IConference* aConference);
    // Through DestroyConferenceInstance; a subclass that overrides it calls this from its own
    // destructor, since the base's destructor no longer reaches the override.
    void ReleaseConference();

private:
    // Join, retry and leave.
    void InitConfFinish();
    void OnConnectTimer();
    void OnReconnectTimer();
    // Whether ten minutes passed since the first attempt that has not succeeded yet.
    bool IsWindowOver() const;
    // The window is over: one last attempt (true), or, after it, the final leave (false).
    bool AttemptAfterWindow();
    // The delay before the next retry: the first ones wait aFirstDelay, later ones back off.
    CRtTimeValue NextRetryDelay(const CRtTimeValue& aFirstDelay);
    void OnJoined();
    void SetUpSecurity();
    static bool IsFinalJoinResult(int aResult);

    // Sessions and conference events.
    void CreateAllSessions();
    void SetSessionAllInterface(const CSessionKey& aKey, ISessionClient* aSession);
    int SetConferenceResource(const CUpdateResource* aUpdate, unsigned aCount);
    void PublishResource(CUpdateType aAction, unsigned int aType, unsigned int aValue);
    void SetPriNormal(int aApply);
    void UpdatePri(const CBrenSID& aUser, unsigned int aNew, unsigned int aOld);
    void OnPrivilegeTimer();
    int SendConfMsg(unsigned char aMsgType, unsigned int aValue, const CRtString& aText,
                    const CBrenSID& aDest, IConference* aConference);
    void OnCalling(const CRtString& aText, const CBrenSID& aUser);
    void OnCallingResponse(const CBrenSID& aUser);
    bool MayCallRoll(const CBrenSID& aUser);
    IComponentBase* GetComponentFromList(int aType) const;
    IComponentBaseEx* GetSessionComponent(int aType) const;

    CConfJoinParam m_join;
    IConference* m_pConference;  // owned through the provider
    IConfClientSink* m_pSink;    // not owned
    IConfData* m_pConfData;      // not owned
    tagComponetNode** m_ppComponents;  // not owned
    int m_componentCount;
    CBrenSID m_nodeID;

    CRtTimerWrapper m_connectTimer;
    CRtTimerWrapper m_reconnectTimer;
    CRtTimerWrapper m_priTimer;
    long long m_connectStartMs;
    // Retries since the last join call of the user or the last success.
    unsigned m_retryRound;

    int m_connectMute;
    int m_attemptPending;
    int m_lastTryAllowed;
    bool m_bConnect;
    int m_confDestroyed;
    int m_reconnectNext;
    bool m_firstJoiner;
    int m_reconnectCount;
    int m_clientState;
    int m_lastJoinResult;

    CONF_SESSRESOURCE_MANAGE m_resources;
    int m_bPriNormal;
    unsigned int m_savedPriviledge;
    long long m_callerVirtualIP;
    CRtString m_option1;

    CConfClient(const CConfClient&) = delete;
    CConfClient& operator=(const CConfClient&) = delete;
};

#endif
