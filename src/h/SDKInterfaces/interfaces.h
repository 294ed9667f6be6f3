#ifndef SDK_INTERFACES_INTERFACES_H
#define SDK_INTERFACES_INTERFACES_H

// The one header that both the library and the client program are built against. The client
// calls the library and the library calls the client's sinks through virtual tables, so the
// order of the operations in every class below, their argument and result types, and where a
// virtual destructor sits (a complete and a deleting one, two slots) are a binary contract:
// never reorder, insert or remove an operation. Classes without a destructor are never deleted
// through the interface. Standard headers only: the client sees nothing else of the library.

#include <string>

#define CONFKIT_EXPORT __attribute__((visibility("default")))

class IConfData;      // the roster store; only the library hands it around
class IAS;            // application sharing: the library's components reach it, the client not
class BrenNotifySink;

// The most a component writes as a device name: zero-terminated UTF-8 in a caller's buffer,
// which must hold this many bytes.
constexpr int kDeviceNameBufferSize = 128;

// What happened to a participant's roster entry.
enum UpdateRosterInfoType : unsigned int {
    UPDATE_ROSTER_ADD = 0,
    UPDATE_ROSTER_REMOVE = 1,
    UPDATE_ROSTER_CHANGE = 2,
};

// The privilege that OnUpdateUserPriviledge reports granted or withdrawn.
enum USER_PRIVILEDGE_TYPE : unsigned int {
    USER_PRIVILEDGE_1 = 1,
    USER_PRIVILEDGE_2 = 2,
    USER_PRIVILEDGE_3 = 3,
    USER_PRIVILEDGE_4 = 4,
    USER_PRIVILEDGE_5 = 5,
    USER_PRIVILEDGE_6 = 6,
    USER_PRIVILEDGE_9 = 9,
    USER_PRIVILEDGE_10 = 10,
};

// One entry of the file list, as FT_Get_FileInfo fills it.
struct tagConfBrenFileInfo {
    std::string m_userName;  // the offerer's name
    std::string m_time;      // the offer's time stamp
    std::string m_fileName;
    unsigned int m_fileHandle = 0;
    std::string m_description;
    std::string m_fileNameCopy;  // the file name again
    unsigned int m_fileSize = 0;
    unsigned int m_own = 0;  // 1 for the local participant's offer, 0 for one received
    unsigned int m_reserved = 0;
};

// The kind of screen data handed to OnRecieveData_Browser; the viewer's pictures come as 2.
enum SendDataType : int {};

// The kind of an own share: 16 an application, 17 a conference application, 18 the desktop.
enum SHARE_MODE : int {};

// How PullProcessID2As reads its identifiers: 0 one process identifier, 1 a list of them.
enum WndHandle_Type : int {};

// One keyboard or mouse action of application sharing. Its layout is the business of the client
// and the sink; the library only copies its bytes.
struct _tagActionNode {
    unsigned char m_bytes[24];
};
static_assert(sizeof(_tagActionNode) == 24, "an action is 24 bytes on the wire");

// ---- Call interfaces: the library owns them from initSDK to releaseSDK; the client borrows
// them at each use. Every call may come from any client thread; the facades behind them move
// it to the library's main thread where it must run there.

class IConfClient {
public:
    // aParam: the join parameters (XML) and their length in bytes.
    virtual int JoinConference(const char* aParam, int aLength) = 0;
    virtual int LeaveConference(int aReason) = 0;
    virtual void GetSelfID(unsigned int* aId) = 0;
    virtual void CloseConference() = 0;
    virtual void KickUser(unsigned int aUserId) = 0;
    virtual void UserRole2Host(unsigned int aUserId) = 0;
    virtual void UserRole2Attendee(unsigned int aUserId) = 0;
    virtual void SetUserRole(unsigned int aUserId, unsigned int aOldRole,
                             unsigned int aNewRole) = 0;
    virtual void SetUserPriviledge(unsigned int aUnused, unsigned int aPriviledge) = 0;
    virtual void SetUserName(unsigned int aUserId, char* aName, int aLength) = 0;
    virtual void BeginRecord(bool aStart) = 0;
    // One telephone participant described by the two texts.
    virtual void InvitePhones(char* aNumber, int aNumberLength, char* aName,
                              int aNameLength) = 0;
    virtual void CancelInvitePhone(char* aNumber, int aLength) = 0;
    // Answers a roll call to the participant who called it.
    virtual void CallRespose(bool aStart, int aSeconds, unsigned long aCallerId) = 0;

protected:
    ~IConfClient() = default;  // not deleted through the interface
};

class IChat {
public:
    // Name and text are UTF-16 bytes with their lengths in bytes. Recipient 0 with aToAll
    // true is the whole conference.
    virtual int SendData(unsigned int aUserId, const char* aName, int aNameLength,
                         const char* aText, int aTextLength, bool aToAll) = 0;
    virtual void SendChatPermission(int aPermission) = 0;
    virtual ~IChat() {}
};

// Device names are written as zero-terminated UTF-8 into a buffer of kDeviceNameBufferSize
// bytes; a caller must pass at least that much.
class IAudio {
public:
    virtual int OpenAudio(int aValue) = 0;
    virtual void SetStatus(int aStatus) = 0;
    virtual void SetConfData(IConfData* aConfData) = 0;
    virtual void GetAudioData(unsigned char* aBuffer, int* aLength) = 0;
    virtual int SendData(const unsigned char* aData, int aLength) = 0;
    virtual void SetIsStartAudio(bool aStart) = 0;
    virtual ~IAudio() {}
    virtual bool GetRecordDeviceNum(int& aCount) = 0;
    virtual bool GetRecordDeviceName(int aIndex, char* aName) = 0;
    virtual bool SetRecordDevice(int aIndex) = 0;
    virtual bool GetPlayoutDeviceNum(int& aCount) = 0;
    virtual bool GetPlayoutDeviceName(int aIndex, char* aName) = 0;
    virtual bool SetPlayoutDevice(int aIndex) = 0;
    virtual bool SetPlayoutVolume(int aVolume) = 0;
    virtual int GetPlayoutVolume() = 0;
    virtual bool SetRecordVolume(int aVolume) = 0;
    virtual int GetRecordVolume() = 0;
};

class IVideo {
public:
    virtual ~IVideo() {}
    virtual void InitializeMyVideo(int aWidth, int aHeight, int aFrameRate) = 0;
    // One captured local frame.
    virtual void SendMyVideoData(const unsigned char* aData, int aLength, bool aKeyFrame,
                                 int aWidth, int aHeight, bool aFlag) = 0;
    virtual void CloseMyVideo() = 0;
    virtual void OpenMyVideo() = 0;
    virtual void OpenVideo(unsigned long aChannel) = 0;
    virtual void CloseVideo(unsigned long aChannel) = 0;
    virtual void SetVideoSync(unsigned long aChannel, int aValue) = 0;
    virtual void EXchange(int aFirst, int aSecond) = 0;
    virtual void SetLiveVideo(unsigned long aChannel, int aValue) = 0;
    virtual void SetHardDecoder(unsigned long aChannel, bool aHard) = 0;
    virtual void CreateLocalChannel(int aValue) = 0;
    virtual void RemoveLocalChannel(unsigned long aChannel) = 0;
    // The local user closed (true) or opened (false) the camera. Others learn it from the
    // local channel's record, so that their views stop showing a picture that no longer comes;
    // the encoder's own pause (CloseMyVideo) follows who watches, not the camera.
    virtual void SetLocalChannelPaused(bool aPaused) = 0;
};

class IDs {
public:
    // aCommand: a document-sharing command object built by the caller.
    virtual int SendCommend(void* aCommand) = 0;

protected:
    ~IDs() = default;  // not deleted through the interface
};

class IFt {
public:
    // Assigns the offered file's identifier through aFileId.
    virtual int FT_Update_File(std::string aPath, int& aFileId, int aSize,
                               std::string aDescription) = 0;
    virtual int FT_Cancel_DownLoadFile(int aFileId) = 0;
    virtual int FT_Cancel_UpdateFile(int aFileId) = 0;
    virtual int FT_Delete_File(int aFileId) = 0;
    virtual int FT_Set_MaxFileSize(int aMegabytes) = 0;
    virtual int FT_DownLoad_File(int aFileId, std::string aSavePath) = 0;
    virtual bool FT_Get_FileInfo(int aFileId, tagConfBrenFileInfo& aInfo) = 0;
    virtual int FT_CleanUpFileList() = 0;
    virtual int FT_Set_TransferConfig(int aUnused, int aBlockKilobytes, int aMaxMegabytes) = 0;
    virtual int FT_init(int aUnused, int aBlockKilobytes, int aMaxMegabytes) = 0;

protected:
    ~IFt() = default;  // not deleted through the interface
};

// The library root's own interface; it never reaches the client.
class IConfController {
public:
    virtual int ConfInit(char* aName, int aLength) = 0;
    virtual int ConfExit(char* aName, int aLength) = 0;
    virtual ~IConfController() {}
};

// ---- Sinks: owned by the client; the library keeps raw pointers set and cleared only through
// the ConfComponents setters. Buffers passed to a sink are valid during the call only. A sink
// must not block the library's thread for long.

// Called on the library's main thread.
class IConfClientSink {
public:
    virtual void OnCallAtt(bool aStart, int aSeconds, unsigned long aCallerId) = 0;
    virtual void OnCallingResponseAtt(int aUserId) = 0;
    virtual void OnJoinConference(int aResult) = 0;
    virtual void OnLeaveConference(int aReason) = 0;
    virtual void OnReconnectServer(int aResult) = 0;
    // The name is UTF-16 bytes; aRole is the role class plus the kind mark.
    virtual void OnRosterInfoUpdate(UpdateRosterInfoType aType, unsigned long aUserId,
                                    const char* aName, int aNameLength,
                                    unsigned long aRole) = 0;
    virtual void OnUpdateUserPriviledge(USER_PRIVILEDGE_TYPE aType, bool aSet) = 0;
    virtual void OnBeginRecordFailed(bool aStart) = 0;
    virtual void OnRecordNotify(bool aOn) = 0;
    virtual void OnInvitePhoneConfirm(const char* aText, int aLength, bool aOk) = 0;
    // aRole: 1 host, 2 presenter, 4 assistant, 0 attendee.
    virtual void OnUserRoleUpdate(unsigned long aUserId, unsigned long aRole) = 0;

protected:
    ~IConfClientSink() = default;  // not deleted through the interface
};

// Called on the library's main thread.
class IChatSink {
public:
    // Name and text are UTF-16 bytes; the result is not used.
    virtual int OnReceiveData(unsigned int aSenderId, const char* aName, int aNameLength,
                              const char* aText, int aTextLength, bool aToAll) = 0;
    // Comes before OnReceiveData when a message carries a non-zero permission byte.
    virtual void OnReceivePermission(int aPermission) = 0;

protected:
    ~IChatSink() = default;  // not deleted through the interface
};

// The library calls only OnUpdateDeviceStatus, on the main thread.
class IAudioSink {
public:
    virtual void OnOpenAudioConfirm(bool aOk) = 0;
    virtual void OnUpdateDeviceStatus(unsigned long aUserId, bool aHasDevice,
                                      bool aDeviceOpen) = 0;
    virtual void OnSyncVoipCodec(int aCodec) = 0;
    virtual void OnAudioParamChanged(int aValue, short aFirst, short aSecond, short aThird) = 0;

protected:
    ~IAudioSink() = default;  // not deleted through the interface
};

// Frames and decoded-size changes arrive on the channel's decoder thread, the rest as noted.
class IVideoSink {
public:
    virtual void OnVideoData(const unsigned char* aFrame, int aLength, int aChannel) = 0;
    virtual void OnOpenVideo(int aOpen) = 0;  // main thread
    virtual void OnNewVideo(unsigned long aUserId, unsigned long aChannel) = 0;  // main thread
    virtual void OnVideoClose(unsigned long aChannel) = 0;  // main thread
    virtual void OnDeviceUpdate(unsigned long aUserId, unsigned long aChannel, int aState) = 0;
    // The local capture size changed.
    virtual void OnResolutionChanged(unsigned long aChannel, int aWidth, int aHeight) = 0;
    // A received channel's decoded size changed; comes before the first frame of that size.
    virtual void OnChangeResolution(unsigned long aChannel, int aWidth, int aHeight) = 0;
    virtual void OnChannelLiveUpdate(unsigned long aChannel, int aLive) = 0;
    // The gateway's send-to resource names another participant's channel (aOn 1).
    virtual void OnSendTo323Channel(unsigned long aChannel, int aOn) = 0;
    // The gateway's send-to resource starts (1) or stops (0) naming the local channel.
    virtual void OnSendMyVideoTo323(int aOn) = 0;
    virtual void OnEnrollCompleted() = 0;  // main thread
    // Another participant's camera closed (aPaused 1) or opened again (0); a channel added
    // closed reports 1 right after its OnDeviceUpdate. Main thread. It came after the others,
    // so its body is empty: a sink written without it builds unchanged and hears the rest. A
    // program built before it must be rebuilt, since the library calls this slot.
    virtual void OnChannelPauseUpdate(unsigned long /*aChannel*/, int /*aPaused*/) {}

protected:
    ~IVideoSink() = default;  // not deleted through the interface
};

// Called on the library's main thread with a command object valid during the call.
class IDsSink {
public:
    virtual void OnCommend(void* aCommand) = 0;

protected:
    ~IDsSink() = default;  // not deleted through the interface
};

// Empty interfaces that the sharing viewer and sharer hold; they share IASSink's address.
class IASBrowserSink {};
class IASSharerSink {};

// Start, stop, initialise and failure come on the main thread, screen data on the sharing
// viewer's decoding thread.
class IASSink : public IASBrowserSink, public IASSharerSink {
public:
    virtual void OnStartDeskTop_Browser() = 0;
    virtual void OnStopDeskTop_Browser() = 0;
    virtual void OnInitialize_Browser(int aWidth, int aHeight) = 0;
    virtual void OnRecieveData_Browser(void* aData, int aLength, SendDataType aType) = 0;
    virtual void OnApplyDeskTopControl(bool aGranted) = 0;
    virtual void OnApplyDeskTopControlRqst(unsigned int aUserId) = 0;
    virtual void PushKeybMouseData2UI(_tagActionNode* aAction) = 0;
    virtual void OnApplyDeskTopGrantCtrlRqst() = 0;
    virtual void OnCancleApplyDeskTopCtrlRqst() = 0;
    virtual void OnApplyCancleCtrl() = 0;
    virtual void OnAdmissionControl(int aValue) = 0;
    virtual void OnAsSharefailure(int aReason) = 0;
    // On the viewer's decoding thread, before the first picture of each mode: true when the
    // pictures come decoded as RGB rows, false when they come as the H.264 bytes received.
    virtual void OnDecodeMode_Browser(bool aDecoded) = 0;

protected:
    ~IASSink() = default;  // not deleted through the interface
};

// Application sharing's operations. The client program obtains none (ConfComponents::getAs
// answers null); the library's components reach it inside the library.
class IAS {
public:
    virtual void StartDesktopShare(SHARE_MODE aMode) = 0;
    virtual void StopDesktopShare() = 0;
    virtual void PauseDesktopShare() = 0;
    virtual void ContinueDesktopShare() = 0;
    virtual void PullProcessID2As(WndHandle_Type aType, unsigned int* aPids, int aCount) = 0;
    virtual void StartApplyControl() = 0;
    virtual void SendKeyBoardOrMouseData(const _tagActionNode& aAction) = 0;
    virtual void ApplyControlRsp(unsigned int aNodeId, bool aResult) = 0;
    virtual void CancleApplyCtrlRqst() = 0;
    virtual void AdmissionControl(int aFlag) = 0;
    virtual void GrantCtrlRqst(unsigned int aNodeId) = 0;
    virtual void GrantCtrlRsp(bool aAccept) = 0;
    virtual void AllowOthersComment(bool aAllow) = 0;
    virtual void SetShareParam(int aFirst, int aSecond) = 0;
    virtual ~IAS() {}
};

// Called by the file-transfer component on the main thread; the client program sets none.
class IFtSink {
public:
    // A file entered the file list.
    virtual void OnFT_FileInfo(const std::string& aUserName, const std::string& aTime,
                               const std::string& aFileName, unsigned int aFileHandle,
                               const std::string& aDescription,
                               const std::string& aFileNameCopy, unsigned int aFileSize,
                               unsigned int aOwn, unsigned int aReserved) = 0;
    // Progress in percent, 100 when complete; rates in bytes per second.
    virtual void OnFT_DownLoadFile(int aFileHandle, unsigned short aPercent, int aRate) = 0;
    virtual void OnFT_UpdateFile(int aFileHandle, unsigned short aPercent, int aRate) = 0;
    virtual void OnFT_DeleteFile(int aFileHandle) = 0;
    virtual void OnFT_DownLoadResult(int aCode, int aFileHandle) = 0;
    virtual void OnFT_UpdateResult(int aCode, int aFileHandle) = 0;

protected:
    ~IFtSink() = default;  // not deleted through the interface
};

// ---- The conference manager's pair.

// 1, 2 and 3 for the site's status values 0, 1 and 2; 0 for any other value.
enum ConfStatus : int {};

// The scheduling options, passed through unchanged to the site.
enum BREN_BandWidth : int {};
enum BREN_Resolution : int {};
enum BREN_AudioMode : int {};
enum BREN_H323_Resolution : int {};
enum BREN_H323_BandWidth : int {};
enum BREN_H323_VideoEncode : int {};
enum BREN_H323_AudioEncode : int {};

// Implemented by the client. The join and leave results come on the library's main thread;
// the list and schedule results on the web-service client's reply thread.
class IConfManagerSink {
public:
    virtual void OnConfListItem(int aResult, const char* aConfId, const char* aName,
                                const char* aPassword, const char* aHostName, int aConfType,
                                int aDuration, const char* aStartTime, const char* aEndTime,
                                int aServiceType, int aExtra, int aStatus) = 0;
    virtual void OnConfListItemEx(int aResult, unsigned int aCount, const char* aConfId,
                                  const char* aName, const char* aPassword,
                                  const char* aHostName, int aConfType, int aDuration,
                                  const char* aStartTime, const char* aEndTime,
                                  int aServiceType, int aExtra, int aStatus) = 0;
    virtual void OnScheduleConfResult(int aResult, const char* aText) = 0;
    virtual void OnJoinConf(int aResult) = 0;
    virtual void OnLeaveConf(int aErrorCode) = 0;
    virtual void OnSiteInfoResult(int aResult) = 0;

protected:
    ~IConfManagerSink() = default;  // not deleted through the interface
};

// Results: 0 success, -1 conference not found or its lookup failed, -3 login refused, -5 no
// conference client, -6 site information request failed. The site requests run on the caller's
// thread; JoinConf and LeaveConf return 0 at once and report through the sink.
class IConfManager {
public:
    virtual ~IConfManager() {}
    virtual void SetSink(IConfManagerSink* aSink) = 0;
    virtual int SetSite(const char* aUrl, bool aAsync) = 0;
    // Five buffers with their lengths; at most the given length is copied, unterminated.
    virtual void GetSiteInfo(char* aSiteName, int& aSiteNameLength, char* aClientName,
                             int& aClientNameLength, char* aUpdateUrl, int& aUpdateUrlLength,
                             char* aLatestVersion, int& aLatestVersionLength, char* aExtra,
                             int& aExtraLength) = 0;
    virtual void GetSiteName(char* aBuffer, int aLength) = 0;
    virtual int GetSiteId() = 0;
    virtual int GetLoginUserRole() = 0;
    virtual int GetLoginUserMonitor() = 0;
    virtual int Login(const char* aUser, const char* aPassword) = 0;
    virtual int LogOff() = 0;
    virtual void GetConfList() = 0;
    virtual int GetConfInfo(const char* aConfId, char* aSubject, int& aSubjectLength,
                            char* aPassword, int& aPasswordLength, char* aHostName,
                            int& aHostNameLength, char* aStartTime, int& aStartTimeLength,
                            char* aEndTime, int& aEndTimeLength, ConfStatus& aStatus) = 0;
    virtual int GetConfInfoEx(const char* aConfId, char* aSubject, int& aSubjectLength,
                              char* aPassword, int& aPasswordLength, char* aHostName,
                              int& aHostNameLength, char* aStartTime, int& aStartTimeLength,
                              char* aEndTime, int& aEndTimeLength, ConfStatus& aStatus,
                              int& aAttendeeAmount, int& aNeedLogin) = 0;
    virtual int JoinConf(const char* aConfId, const char* aPassword, const char* aNickName) = 0;
    virtual int LeaveConf() = 0;
    virtual int StartConf(const char* aConfId, const char* aPassword,
                          const char* aNickName) = 0;
    virtual int CloseConf() = 0;
    virtual int ScheduleReservedConf(const char* aSubject, const char* aPassword, int aFirst,
                                     const char* aSecond, const char* aThird, int aFourth,
                                     int aFifth, int aSixth, BREN_BandWidth aBandWidth,
                                     BREN_Resolution aResolution, BREN_AudioMode aAudioMode,
                                     const char* aSeventh, bool aEighth,
                                     BREN_H323_Resolution aH323Resolution,
                                     BREN_H323_BandWidth aH323BandWidth,
                                     BREN_H323_VideoEncode aH323VideoEncode,
                                     BREN_H323_AudioEncode aH323AudioEncode) = 0;
    virtual int ScheduleImmediatelyConf(const char* aSubject, const char* aPassword, int aFirst,
                                        unsigned int aSecond, int aThird) = 0;
    // Always null.
    virtual void* GetAudio(BrenNotifySink* aSink) = 0;
    virtual void* GetConfCtrl(BrenNotifySink* aSink) = 0;
    virtual void* GetChat(BrenNotifySink* aSink) = 0;
    virtual void* GetVideo(BrenNotifySink* aSink) = 0;
    virtual void* GetAs(BrenNotifySink* aSink) = 0;
    virtual void* GetDs(BrenNotifySink* aSink) = 0;
    virtual void* GetFt(BrenNotifySink* aSink) = 0;
    virtual void* GetMp(BrenNotifySink* aSink) = 0;
    virtual void* GetRecord(BrenNotifySink* aSink) = 0;
};

// ---- Entry points. All of them are meant for one client thread (the GUI thread) and work
// synchronously; none is guarded by a lock.

// Starts the library's main thread, creates the components, their facades and the conference
// manager. Always 0.
CONFKIT_EXPORT int initSDK();
// The current conference manager, or null before initSDK and after releaseSDK.
CONFKIT_EXPORT IConfManager* getConfManager();
// Destroys the manager, the facades and the components; the library's threads stay. No
// callback runs once it has returned. A program that ends without it is released at its exit.
CONFKIT_EXPORT void releaseSDK();

// The client's sinks, borrowed; any of them may be null.
struct tagConfComponentSinks {
    IChatSink* m_pChatSink = nullptr;
    IConfClientSink* m_pConfClientSink = nullptr;
    IAudioSink* m_pAudioSink = nullptr;
    IVideoSink* m_pVideoSink = nullptr;
    IDsSink* m_pDsSink = nullptr;
    IASSink* m_pAsSink = nullptr;
    IFtSink* m_pFtSink = nullptr;
};

// How the client hands its sinks to the components and reaches their call interfaces. Holds no
// data: make a temporary wherever one is needed. Each setter stores one sink in a process-wide
// record, kept across releaseSDK, and hands all seven to the components again. The getters
// return borrowed facades, null before initSDK and after releaseSDK.
class CONFKIT_EXPORT ConfComponents {
public:
    virtual IConfClient* GetConfClientInstance();
    void setChatSink(IChatSink* aSink);
    void setConfClient(IConfClientSink* aSink);
    void setAudioSink(IAudioSink* aSink);
    void setVideoSink(IVideoSink* aSink);
    void setDsSink(IDsSink* aSink);
    void setAsSink(IASSink* aSink);
    void setFtSink(IFtSink* aSink);
    IConfClient* getConfClient();
    IChat* getChat();
    IAudio* getAudio();
    IVideo* getVideo();
    IDs* getDs();
    IFt* getFt();
    // Always null: application sharing has no call interface for the client.
    IAS* getAs();

private:
    static tagConfComponentSinks _sinks;
};

#endif
