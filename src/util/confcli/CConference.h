#ifndef C_CONFERENCE_H
#define C_CONFERENCE_H

#include <pthread.h>

#include <atomic>
#include <deque>
#include <list>
#include <map>
#include <vector>

#include "Common/BrenSessionCommon/CBrenSvrPduBase.h"
#include "Common/BrenSessionCommon/CSessRosterInfo.h"
#include "Common/BrenSessionCommon/CUpdateRoster.h"
#include "Common/BrenSessionCommon/CUpdateSessRoster.h"
#include "Common/connmgr/IConnProvider.h"
#include "h/sharedata/ISDFileServiceSink.h"
#include "h/sharedata/ISDGroup.h"
#include "h/sharedata/ISDGroupSink.h"
#include "util/confcli/CConfPing.h"
#include "util/confcli/CConfPort.h"
#include "util/confcli/COrientation.h"
#include "util/confcli/CPingBase.h"
#include "util/confcli/IConfPingSink.h"
#include "util/confcli/IConference.h"
#include "util/h/Function.h"
#include "util/h/RtMutex.h"
#include "util/h/RtObserver.h"
#include "util/h/RtThreadInterface.h"
#include "util/h/RtTimerWrapper.h"
#include "util/h/RtUtilTemplates.h"

class CConfSession;
class CBrenSvrJoinConfRspnPdu;
class CBrenSvrEnrollConfRspnPdu;
class CBrenSvrLeaveConfRspnPdu;
class CBrenSvrLeaveNotifyPdu;
class CBrenSvrUserBindDataChannelRspnPdu;
class CBrenSvrUpdateRosterPdu;
class CBrenSvrUpdatePriviledgePdu;
class CBrenSvrUpdateRolePdu;
class CBrenSvrUpdateConfStatusPdu;
class CBrenSvrConfApplicationData;
class CBrenSvrDelayTimeIndicationPdu;
class CBrenSvrInviteH323UserRspnPdu;
class CBrenSvrSessionCreateRspnPdu;
class CBrenSvrSessionClosedIndicatePdu;
class CBrenSvrSessionCreateIndicatePdu;
class CBrenSvrUpdateConfResourceIndicationPdu;
class CBrenSvrUpdateConfChannelIndicationPdu;
class CBrenSvrUpdateSubConferenceIndicationPdu;
class CBrenSvrNotifyUserDisconnectPdu;
class CBrenSvrEnrollSessionRspnPdu;
class CBrenSvrUpdateSessRosterPdu;
class CBrenSvrSessApplicationData;
class CBrenSvrUpdateSessResourceIndicationPdu;
class CBrenSvrUpdateSessChannelIndicationPdu;
class CBrenSvrAudioDataPdu;
class CBrenSvrAudioCombineData;
class CInviteTelUserResponsePdu;
class CTelUserUpdateIndication;
class CAppDataBetweenClientAndTCS;

// Join states; the value 2 is not used.
enum {
    CONF_STATUS_IDLE = 0,
    CONF_STATUS_ORIENTING = 1,
    CONF_STATUS_PINGING = 3,
    CONF_STATUS_CONNECTING = 4,
    CONF_STATUS_JOIN_REQUEST = 5,
    CONF_STATUS_JOIN_SUCCESS = 6,
    CONF_STATUS_ENROLL_REQUEST = 7,
    CONF_STATUS_ENROLL_SUCCESS = 8,
    CONF_STATUS_DESTROYING = 9,
};

// Join and leave results of the session core.
enum {
    ConfJoinErr_ClientFailed = 40100,
    ConfJoinErr_PubAddrChanged = 40102,
    ConfJoinErr_NoJoinResponse = 40205,
    ConfSysErrCode_User_Leave_Noraml = 40501,
    ConfSysErrCode_User_Leave_Destroy = 40505,
};

// The client side of one conference on a conference server: the join from the first ping to
// enrolment, the command and data connections, the dispatch of every received PDU, the
// sessions and the conference-wide requests.
//
// Belongs to the thread that constructs it: operations, sink calls, timers, the pings and the
// connection provider's answers run there. The data connection lives on the network thread:
// what arrives on it is handled there, and what must change the conference is posted back.
// The join state and the data-connection state are atomic because the network thread reads
// them; the channel map is guarded by m_mutex; nothing else is locked.
class CConference : public IConference,
                    public IConnProviderSink,
                    public CRtTimerWrapperSink,
                    public ISDGroupSink,
                    public ISDFileServiceSink,
                    public IRtObserver,
                    public IConfPingSink,
                    public CRtReferenceControlT<CRtMutexThread> {
public:
    enum {
        kJoinTimeoutSec = 300,
        kLeaveTimeoutSec = 10,
        kDataRetrySec = 5,
        kDataLostRetrySec = 1,
        kBindRepeatSec = 5,
        kRecordTimeoutSec = 15,
        kConnectTimeoutSec = 7,
        kSessionAppDataLimit = 8192,
        kLetGoRemembered = 256,
    };
    enum { DATA_TRANSPORT_NONE = 0, DATA_TRANSPORT_CONNECTING = 1, DATA_TRANSPORT_BINDING = 2,
           DATA_TRANSPORT_BOUND = 3 };
    enum { FLAG_P2P = 1, FLAG_DATA_TCP_ONLY = 2, FLAG_SD_GROUP_AT_PING = 4 };

    CConference(const CRtString& aConfID, const CCmUserID& aUserID, unsigned aSpeedThreshold,
                const IConferenceSink* aSink);
    ~CConference() override;

    uint32_t AddReference() override;
    uint32_t ReleaseReference() override;

    // IConference
    int JoinConference(const CConfDetailInfo& aConfInfo, const CBrenRosterInfo& aUserInfo,
                       unsigned short aNumberController, const CRtString* aControllers,
                       int aIsSingleServer, unsigned aJoinFlag, unsigned aOrientWord,
                       const CJoinInfo& aJoinInfo) override;
    int GetJoinConferenceErrorInfo(bool& aPingStage,
                                   std::list<TransportAddress>& aAddresses) override;
    int LeaveConference(unsigned aReason, int aConfClose) override;
    int ResetConference(unsigned aReason) override;
    int CreateSubConference(CBrenSubConference& aSubConf, const CCmUserID& aUserID,
                            const IConferenceSink* aSink, IConference*& aConference) override;
    int DestorySubConference(const CRtString& aConfID) override;
    int UpdateSubConference(unsigned aCount, const CUpdateSubConference* aUpdates) override;
    int UpdateResource(unsigned aCount, const CUpdateResource* aUpdates) override;
    int UpdateChannel(unsigned aCount, const CUpdateChannel* aUpdates) override;
    int UpdateRoster(const CBrenRosterInfo& aInfo) override;
    int SetUserRole(unsigned aOldRole, unsigned aNewRole, const CBrenSID& aNodeID,
                    int aFlag) override;
    int SetUserPriviledge(unsigned aCount, const CUpdatePriviledge* aUpdates) override;
    int SetUserStatus(unsigned aOldStatus, unsigned aNewStatus, const CBrenSID& aNodeID) override;
    int SetConferenceStatus(CONF_STATUS_TYPE aStatus) override;
    int EjectUser(const CBrenSID& aNodeID) override;
    int SendData(const CBrenSID& aDestID, DATA_Priority aPriority, unsigned aDataFlag,
                 unsigned aLength, unsigned char* aData) override;
    int CreateSession(const CSessionKey& aKey, unsigned aNumberResource,
                      const CBrenResource* aResources, const CRtString& aName) override;
    int CloseSession(const CSessionKey& aKey, int aReason) override;
    int SetOption(unsigned aOption, void* aValue) override;
    int GetOption(unsigned aOption, void* aValue) override;
    int EncryptData(unsigned char* aIn, unsigned aLength, unsigned char* aOut,
                    unsigned& aOutLength) override;
    int DecryptData(unsigned char* aIn, unsigned aLength, unsigned char* aOut,
                    unsigned& aOutLength) override;
    void BeginRecord(bool aIsBegin) override;
    int InviteH323User(const CRtString& aGatewayIP, const CRtString& aMcuIP,
                       const CRtString& aUserName, InviteType aType) override;
    int InvitePhones(const std::list<CPhoneInfo>& aPhones) override;
    int CancelInvitePhone(const CRtString& aPhoneNo) override;
    int EjectPhone(const CPhoneInfo& aPhone) override;
    int Send2TCSData(unsigned aLength, unsigned char* aData) override;

    // IConfPingSink: the pings and the orientation.
    const CConfDetailInfo& GetConferenceInfo() const override { return m_conf_info; }
    const CBrenRosterInfo& GetRosterInfo() const override { return m_roster_info; }
    unsigned int GetMainConfServerRealID() const override;
    void OnPingResult(int aResult, unsigned int aServerID, unsigned short aCount,
                      const TransportAddress* aAddresses,
                      const TransportAddress& aTopAddress) override;
    int HandleBillingErr(int aResult) override;
    void Destroy(int aReason) override;
    void OnFirstResult(OrientResult aResult, const CRtString& aPubAddr, const CRtString& aArea,
                       const CRtString& aSvrAddr) override;
    void OnNonFirstResult(OrientResult aResult) override;

    void OnConnectionReady(int aResult, IConnection* aConn, const CRtInetAddr* aPeer) override;
    void OnTimer(CRtTimerWrapper* aTimer) override;
    void OnJoinSDGroup(const CRtString& aGroupID, int aResult) override;
    void OnShareBlockConfirm(ISDFileService* aService, const CBrenSID& aUserId,
                             unsigned int aFileHandle, unsigned int aBlockID,
                             int aResult) override;
    void OnRetrieveBlockConfirm(ISDFileService* aService, const CBrenSID& aUserId,
                                unsigned int aFileHandle, unsigned int aBlockID,
                                unsigned int aLength, unsigned char* aData) override;
    int OnObserve(const char* aTopic, void* aData) override;

    // The receive path and the connections' events.
    void OnReceiveData(CRtMessageBlock& aBlock);
    // Network thread: the data connection carries only the bind response and audio.
    void OnReceiveDataConnection(CRtMessageBlock& aBlock);
    void OnDisconnect(int aIsCommand);

    int Ping();
    // The command connection takes data again after a refusal: every session sends what its
    // send buffers hold back, each buffer oldest first, until the connection refuses again.
    void ResumeMediaSends();
    int SendData(CBrenSvrPduBase* aPdu, DATA_Priority aPriority, unsigned aDataFlag);
    int SendData(CRtMessageBlock& aBlock, DATA_Priority aPriority, unsigned aDataFlag);
    int Switch2CnfThread(Function::Functor* aFunctor, int aAsync);
    void ChangeRoleService(unsigned aRole);

    // Sessions.
    CConfSession* GetSession(const CSessionKey& aKey, int aRemove);
    // The session a destination identifier (a session user or a channel) routes to.
    CRtAutoPtr<CConfSession> GetSession(const CBrenSID& aId);
    int CreateDataConnection(CConfSession* aSession);
    void BindDataChannelRequest();
    void BindDataChannelResult(int aResult);
    void ResetDataTransportStatus() { m_data_transport_status = DATA_TRANSPORT_NONE; }
    void ResetDataConnection();
    int UpdateSessionChannel(CConfSession* aSession, unsigned aCount,
                             const CUpdateChannel* aUpdates, int aFromServer, int aIsRequest);
    void DetachSession(CConfSession* aSession);
    int CreateSharedataGroup(CConfSession* aSession);
    static CBrenSID GetSessRosterID(const CBrenSID& aNodeID, unsigned short aId);
    void GetSessionRosters(unsigned short aSessionID, unsigned& aCount, CUpdateSessRoster* aUpdates);
    int HandleUpdateRoster(CBrenSvrUpdateRosterPdu* aPdu, int aNotifySink);

    // Accessors.
    const CBrenSID& GetNodeID() const { return m_roster_info.GetUserId(); }
    const CRtString& GetConfID() const { return m_conf_info.m_confID; }
    CCmUserID GetUserID() const { return m_roster_info.GetImUserId(); }
    pthread_t GetThreadID() const { return m_threadID; }
    unsigned int GetServerRealID() const { return m_server_real_id; }
    // The shared-data sessions check it on their callers' threads while the conference thread
    // sets and drops it: a reference taken under its lock.
    CRtAutoPtr<ISDFileService> GetFileService() const;
    // Whether the group's file service is there, from any thread: unlike a copy of it, this
    // leaves the group's count, which only the main thread may touch, alone.
    bool HasFileService() const;
    CJoinInfo GetJoinInfo() const { return m_join_info; }
    bool IsSupportSecurity() const { return m_support_security != 0; }
    CConference* GetMainConference() const;
    void SetTCSPortID(const CBrenSID& aId) { m_tcs_serverID = aId; }
    const CBrenSID& GetTCSPortID() const { return m_tcs_serverID; }
    int GetConfStatus() const { return m_conf_status; }
    int GetDataTransportStatus() const { return m_data_transport_status; }
    unsigned GetFlags() const { return m_flags; }
    unsigned GetRecordStatus() const { return m_lubo_status; }
    const std::vector<TransportAddress>& GetDataAddresses() const { return m_data_addrs; }
    const std::map<CBrenSID, CSessRosterInfo>& GetParticipants() const { return m_sess_rosters; }
    bool IsChannelMapped(const CBrenSID& aId);
    // Whether aId named a session or channel of this conference that has been detached since.
    // What the server sent it before it heard of the detach still arrives and is dropped
    // without a complaint; an id never known stays a fault worth the assertion.
    bool IsLetGo(const CBrenSID& aId);
    bool IsOnConferenceThread() const;
    CRtString GetNewSubConferenceID();
    static CRtString ProtocolName(Net_Protocol_Type aType);
    static int GetReleaseMainConfTime() { return m_ReleaseMainConfTime; }
    static int GetReleaseSubConfTime() { return m_ReleaseSubConfTime; }

    // The owner has let the conference go. The orientation survives a teardown, so that the
    // same object can join again, but it holds the conference: kept, it would keep the
    // conference alive for good.
    void ReleaseOrientation() { m_orientation = nullptr; }

    // Connections come from the process's provider unless a test gives another; the pings
    // get the same.
    void SetConnProvider(IConnProvider* aProvider) { m_provider = aProvider; }
    // The port's option 104: where this conference's command connection is bound locally.
    TransportAddress GetLocalAddress();

protected:
    int HandleJoinConfRspn(CBrenSvrJoinConfRspnPdu* aPdu);
    int HandleEnrollConfRspn(CBrenSvrEnrollConfRspnPdu* aPdu);
    int HandleLeaveConfRspn(CBrenSvrLeaveConfRspnPdu* aPdu);
    int HandleLeaveNotify(CBrenSvrLeaveNotifyPdu* aPdu);
    int HandleUserBindDataChannelRspn(CBrenSvrUserBindDataChannelRspnPdu* aPdu);
    int HandleUpdatePriviledge(CBrenSvrUpdatePriviledgePdu* aPdu);
    int HandleUpdateRole(CBrenSvrUpdateRolePdu* aPdu);
    int HandleUpdateConfStatus(CBrenSvrUpdateConfStatusPdu* aPdu);
    int HandleConfApplicationData(CBrenSvrConfApplicationData* aPdu);
    int HandleDelayTimeIndication(CBrenSvrDelayTimeIndicationPdu* aPdu);
    int HandleInviteH323UserRspn(CBrenSvrInviteH323UserRspnPdu* aPdu);
    int HandleUpdateConfResource(CBrenSvrUpdateConfResourceIndicationPdu* aPdu);
    int HandleUpdateConfChannel(CBrenSvrUpdateConfChannelIndicationPdu* aPdu);
    int HandleUpdateConfUserStatus(CBrenSvrPduBase* aPdu);
    int HandleUpdateSubConference(CBrenSvrUpdateSubConferenceIndicationPdu* aPdu);
    int HandleConfUserDisconnect(CBrenSvrNotifyUserDisconnectPdu* aPdu);
    int HandleSessionCreateRspn(CBrenSvrSessionCreateRspnPdu* aPdu);
    int HandleSessionClosedIndicate(CBrenSvrSessionClosedIndicatePdu* aPdu);
    int HandleSessionCreateIndicate(CBrenSvrSessionCreateIndicatePdu* aPdu);
    int HandleEnrollSessionRspn(CBrenSvrEnrollSessionRspnPdu* aPdu);
    int HandleUpdateSessRoster(CBrenSvrUpdateSessRosterPdu* aPdu);
    int HandleUpdateSessUserStatus(CBrenSvrPduBase* aPdu);
    int HandleSessApplicationData(CBrenSvrSessApplicationData* aPdu);
    int HandleQueryUserIdRspn(CBrenSvrPduBase* aPdu);
    int HandleUpdateSessResource(CBrenSvrUpdateSessResourceIndicationPdu* aPdu);
    int HandleUpdateSessChannel(CBrenSvrUpdateSessChannelIndicationPdu* aPdu);
    int HandleUserBeginRecordRspn(CBrenSvrPduBase* aPdu);
    int HandleUserEndRecordRspn(CBrenSvrPduBase* aPdu);
    int HandleAudioCombineData(CBrenSvrAudioCombineData* aPdu);
    int HandleAudioData(CBrenSvrAudioDataPdu* aPdu);
    int HandlePhoneInviteResponse(CInviteTelUserResponsePdu* aPdu);
    int HandlePhoneUpdateIndication(CTelUserUpdateIndication* aPdu);
    int HandlePhoneAppData(CAppDataBetweenClientAndTCS* aPdu);

private:
    void SetFileService(ISDFileService* aService);
    void CancelBindTimer();
    void SetTcpOnlyAndReset();
    void OnConnectionReadyCommand(int aResult, IConnection* aConn);
    void OnConnectionReadyData(int aResult, IConnection* aConn);
    void ReportJoinConfirm(int aResult);
    void ReportJoinFailure(int aReport, int aDestroyReason);
    void SetStatus(int aStatus, const char* aWhere);
    void CalcSecurityKEY(const CRtString& aKeyText);
    void ClearSecurityKey();
    void UpdateRoster_i(const CBrenRosterInfo& aInfo);
    void UpdateUserPriviledge_i(unsigned aCount, const CUpdatePriviledge* aUpdates);
    void RebuildDataAddresses(const CBrenSvrJoinConfRspnPdu& aPdu);
    int SendToTop(CBrenSvrPduBase& aPdu);
    bool RequireEnrolled();
    CRtAutoPtr<CConfSession> MakeSession(const CSessionKey& aKey);
    void AnswerSharedDataWaiters(int aResult);
    IConnProvider* Provider() const;
    template <class PingType>
    PingType* PreparePing(PingType* aPing);

    std::atomic<unsigned> m_lubo_status;
    IConferenceSink* m_sink;
    std::atomic<int> m_conf_status;
    CConfDetailInfo m_conf_info;
    CBrenRosterInfo m_roster_info;
    pthread_t m_threadID;
    IRtEventQueue* m_selfEvtQueue;
    CRtAutoPtr<CConfPort> m_conn;
    CBrenSID m_src_serverID;
    CBrenSID m_top_serverID;
    CBrenSID m_tcs_serverID;
    std::map<CBrenSID, CRtAutoPtr<CConfSession> > m_ID2Session RT_GUARDED_BY(m_mutex);
    // The ids DetachSession took out of m_ID2Session, the newest kLetGoRemembered of them.
    std::deque<CBrenSID> m_letGo RT_GUARDED_BY(m_mutex);
    std::list<CRtAutoPtr<CConfSession> > m_sessions;
    int m_support_security;
    CRtString m_security_key;
    CRtAutoPtr<ISDGroup> m_sd_group;
    mutable CRtMutexThread m_fileServiceMutex;
    CRtAutoPtr<ISDFileService> m_sd_file_service RT_GUARDED_BY(m_fileServiceMutex);
    unsigned m_shae_status;
    CRtAutoPtr<CConfPing> m_gcPing;
    unsigned m_join_flag;
    int m_single_server;
    std::vector<CRtString> m_controllers;
    unsigned m_server_real_id;
    TransportAddress m_cmd_addr;
    std::vector<TransportAddress> m_data_addrs;
    std::atomic<int> m_data_transport_status;
    std::list<CRtAutoPtr<CConfSession> > m_wait_data_sessions;
    std::list<CRtAutoPtr<CConfSession> > m_wait_sd_sessions;
    CRtTimerWrapper m_join_timer;
    CRtTimerWrapper m_data_timer;
    CRtTimerWrapper m_bind_timer;
    CRtTimerWrapper m_leave_timer;
    CRtTimerWrapper m_begin_record_timer;
    CRtTimerWrapper m_end_record_timer;
    std::atomic<unsigned> m_flags;
    CRtMutexThread m_mutex;
    std::map<CBrenSID, CSessRosterInfo> m_sess_rosters;
    int m_join_error_stage;
    std::list<TransportAddress> m_connect_addrs;
    unsigned m_speed_threshold;
    CJoinInfo m_join_info;
    CRtAutoPtr<CPingBase> m_ping;
    CRtAutoPtr<COrientation> m_orientation;
    CRtString m_pub_addr;
    CRtString m_area;
    CRtString m_ping_svr_addr;
    IConnProvider* m_provider;  // not owned; null: the process's provider
    bool m_noServiceLogged;     // the missing shared-data service is logged once

    static int m_ReleaseMainConfTime;
    static int m_ReleaseSubConfTime;
};

#endif
