#ifndef CAUDIO_H
#define CAUDIO_H

#include <atomic>
#include <map>
#include <memory>

#include "Common/BrenSessionCommon/CBrenChannel.h"
#include "Common/BrenSessionCommon/CBrenResource.h"
#include "Common/BrenSessionCommon/CBrenRosterInfo.h"
#include "Common/BrenSessionCommon/CSessRosterInfo.h"
#include "conference/Audio_mac/CPlayChannel.h"
#include "conference/VoiceEngineWrapper/IBVKVoiceEngine.h"
#include "h/SDKInterfaces/IComponentBaseEx.h"
#include "h/SDKInterfaces/IConfData.h"
#include "h/SDKInterfaces/interfaces.h"
#include "util/confcli/ISessionClient.h"
#include "util/confcli/ISessionClientSink.h"
#include "util/h/RtMutex.h"
#include "util/h/RtThreadAnnotations.h"
#include "util/h/RtTimerWrapper.h"
#include "util/h/RtUtilTemplates.h"

class CBrenAVCPduBase;
class CRtThread;
class IBrnAudioPkt;

// The conference's two-way voice over its audio session: asks the server for the floor, sends
// what the voice engine captures to the speaker destination, plays what the server forwards on
// one of three slots, and reports who has a microphone and whose is open.
//
// Threads: the library's main thread for everything but OnSendPacket and OnLogCallBack (the
// engine's threads) and the device and volume calls (the client's thread, straight to the
// engine). The lock guards only the session pointer that the capture thread copies.
class CAudio : public IAudio,
               public IComponentBaseEx,
               public ISessionClientSink,
               public CRtTimerWrapperSink,
               public IBVKVoiceEngineSink {
public:
    enum {
        kEnrollFlag = 17,
        kCommandDataFlag = 1,
        kAudioDataFlag = 3,
        kCommandChannelType = 4,
        kDataChannelType = 110,
        kStatusHasDevice = 0x40000000,
        kStatusOpen = 0x8000000,
        kStatusOpenToo = 0x2000000,
        kRoleHost = 0x80000000u,
        // The engine's packet and ours around it both fit this.
        kBufferSize = 1152,
        // The session option that carries the session's data encryption.
        kOptionDataSecurity = 4355,
        kSpeexPacketiser = 42,
        kPassOrBackPdu = 18,
        // The codec the engine sends with once the floor is ours: iSAC, payload type 103.
        kSendCodec = 4,
    };

    CAudio();
    // Over an engine already made, which it then owns and frees with DestroyBVKVoiceEngine;
    // null for none.
    explicit CAudio(IBVKVoiceEngine* aEngine);
    ~CAudio() override;

    // IAudio
    int OpenAudio(int aOpen) override;
    void SetStatus(int aStatus) override;
    void SetConfData(IConfData* aConfData) override;
    void GetAudioData(unsigned char*, int*) override {}
    int SendData(const unsigned char*, int) override { return 0; }
    void SetIsStartAudio(bool) override {}
    bool GetRecordDeviceNum(int& aCount) override;
    bool GetRecordDeviceName(int aIndex, char* aName) override;
    bool SetRecordDevice(int aIndex) override;
    bool GetPlayoutDeviceNum(int& aCount) override;
    bool GetPlayoutDeviceName(int aIndex, char* aName) override;
    bool SetPlayoutDevice(int aIndex) override;
    bool SetPlayoutVolume(int aVolume) override;
    int GetPlayoutVolume() override;
    bool SetRecordVolume(int aVolume) override;
    int GetRecordVolume() override;

    void OnTimer(CRtTimerWrapper* aTimer) override;
    virtual void SetSink(IAudioSink* aSink);

    // IComponentBaseEx
    int Attach(ISessionClient* aSession) override;
    int Detach(int aReason) override;
    int GetComponentType() override;
    void SetUserInfo(const CBrenRosterInfo& aInfo) override;
    void BeginRecord(bool) override {}

    // ISessionClientSink
    void OnEnrollConfirm(int aResult, const CBrenSID& aUserID, const CBrenSID& aSecond,
                         const CBrenSID& aThird) override;
    void OnDetach(int aReason) override;
    void OnUpdateResource(unsigned int aCount, const CUpdateResource* aUpdates) override;
    void OnChannelUpdate(unsigned int aCount, const CUpdateChannel* aUpdates) override;
    void OnReceiveData(const CBrenSID& aSrcID, const CBrenSID& aDstID, DATA_Priority aPriority,
                       unsigned int aDataFlag, unsigned int aLength, unsigned char* aData) override;
    void OnRosterUpdate(unsigned int aCount, const CUpdateSessRoster* aUpdates) override;
    void OnUserStatus(const CBrenSID& aSrcID, const CBrenSID& aUpdatedID, unsigned int aOldStatus,
                      unsigned int aNewStatus) override;
    void OnQueryUserID(const CBrenSID& aNodeID, const CBrenSID& aUserID) override;

    void SetSecurity(bool aOn) override { m_security = aOn; }

    // IBVKVoiceEngineSink
    void OnSendPacket(unsigned char* aRtp, int aLength, unsigned short aLevel) override;
    void OnLogCallBack(char* aText) override;

    void SetH323UserInside(bool) override {}

    // Main thread: plays one packet the server forwarded.
    void OnReceiveAudio(unsigned int aLength, const unsigned char* aData);
    // A floor request on behalf of another roster user.
    int SendPassOrBackMicroPdu(const CBrenSID& aUser, int aOpen);
    void UpdateConfVoipCodec(int aCodec);
    int UpdateResource(CUpdateResource* aUpdate);

    IConfData* GetConfData() const { return m_pConfData; }
    IAudioSink* GetSink() const { return m_pSink; }
    // What the tests read back.
    IBVKVoiceEngine* Engine() const { return m_pEngine; }
    const CPlayChannel& PlaySlot(int aSlot) const { return m_playChannels[aSlot]; }
    unsigned int MicroStatus() const { return m_microStatus; }
    size_t RosterSize() const { return m_roster.size(); }

private:
    int HandlePassOrBackMicro(CBrenAVCPduBase* aPdu);
    int SendFloorRequest(const CBrenSID& aRequester, const CBrenSID& aTarget, int aOpen,
                         const char* aEncodeFailure);
    void HandleCommand(unsigned int aLength, unsigned char* aData);
    CPlayChannel* GetPlayChannel(int aSlot, const CBrenSID& aUser);
    void ReleasePlayChannel(const CBrenSID& aUser);
    int AddRoster(const CSessRosterInfo& aEntry);
    int RemoveRoster(const CSessRosterInfo& aEntry);
    CSessRosterInfo* FindRosterInfo(const CBrenSID& aKey);
    CSessRosterInfo* EarseRosterInfo(const CBrenSID& aKey);
    void ClearRoster();
    CRtAutoPtr<ISessionClient> SessionForSending();

    CRtMutexThread m_sessionLock;
    CRtAutoPtr<ISessionClient> m_session RT_GUARDED_BY(m_sessionLock);
    IBVKVoiceEngine* m_pEngine;  // owned
    CPlayChannel m_playChannels[3];
    CSessRosterInfo m_ownSessionEntry;
    CBrenSID m_allChannelId;
    CBrenSID m_allUserChannelId;
    CBrenSID m_enrollSecond;
    CBrenSID m_enrollThird;
    IAudioSink* m_pSink;          // not owned
    IConfData* m_pConfData;       // not owned
    CBrenRosterInfo m_ownRoster;  // role, status and node id of the local user
    IBrnAudioPkt* m_pPacketiser;  // owned
    CBrenSID m_commandChannelId;
    CRtThread* m_pMainThread;
    // Shared with the packets queued for the main thread, which may outlive the component
    // (it goes on that thread).
    std::shared_ptr<std::atomic<bool>> m_pAlive = std::make_shared<std::atomic<bool>>(true);
    unsigned int m_microStatus;
    int m_confCodec;
    CBrenChannel m_sendChannel;
    std::map<CBrenSID, CSessRosterInfo*> m_roster;  // keyed by node id; owns the entries
    CBrenResource* m_pVoipCodec;                    // owned
    bool m_security;
    bool m_openPending;
    bool m_firstOpen;
    CRtTimerWrapper m_openTimer;
    int m_hostFirstRequest;  // what the host's first OpenAudio asked for
    // The capture thread's packet, with the session's word in front of the payload.
    unsigned char m_sendBuffer[kBufferSize];
    unsigned char m_receiveBuffer[kBufferSize];

    CAudio(const CAudio&) = delete;
    CAudio& operator=(const CAudio&) = delete;
};

#endif
