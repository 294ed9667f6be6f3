#ifndef C_VIDEO_MANAGER_H
#define C_VIDEO_MANAGER_H

#include <atomic>
#include <list>
#include <map>

#include "Common/BrenSessionCommon/CBrenChannel.h"
#include "Common/BrenSessionCommon/CBrenResource.h"
#include "Common/BrenSessionCommon/CBrenRosterInfo.h"
#include "Common/BrenSessionCommon/CBrenSID.h"
#include "conference/H264Encode/CaptureChannelSink.h"
#include "conference/Video/CVideoCalls.h"
#include "conference/Video/CVideoThreadManager.h"
#include "h/SDKInterfaces/IComponentBaseEx.h"
#include "h/SDKInterfaces/interfaces.h"
#include "util/confcli/ISessionClient.h"
#include "util/confcli/ISessionClientSink.h"
#include "util/h/RtMutex.h"
#include "util/h/RtUtilTemplates.h"

class CaptureChannel;
class CBrenAVCPduBase;
class CBrenAVCPduVideoParam;
class CBrenAVCPduVideoFilterParam;
class CVideoEncoderThread;

// The video side of one conference (component type 8): the conference's video channels and
// their flag words, the users subscribed to the local camera, the three resources that steer
// video, sending the local camera's pictures and handing received video to one decoder thread
// per opened channel.
//
// Threads: the IVideo operations come on the application's threads (SendMyVideoData on its
// sender thread), the component and session callbacks on the library's main thread,
// SendVideoRtpPacket on the video sender thread; the decoder threads call the sink's picture
// and size operations themselves. One manager lock guards the channel store, the subscribers,
// the kept resources, the flags, the enrolment state and the identities. It is a leaf: under
// it the manager only reads and writes its own state, and every call out (sink, session,
// decoder threads, capture channel) is kept in a CVideoCalls and made after it is released.
// Being a leaf, it may be taken under the capture lock and by the sender thread. The capture
// lock guards the capture channel, the encoder-thread lock the sender thread; those two are
// never held together. Own-video size, rate and the sending flags are atomics.
class CVideoManager : public IVideo,
                      public IComponentBaseEx,
                      public ISessionClientSink,
                      public CaptureChannelSink {
public:
    enum ChannelBit : uint32_t {
        kSubscribed = 1,
        kMustSubscribe = 2,
        kPaused = 4,
        kCloseRequest = 16,
        kBit64 = 64,
        kFullScreen = 128,
        kLive = 1024,
    };
    enum ResourceType : unsigned {
        kResourceSendTo323 = 22,
        kResourceVideoSync = 24,
        kResourceLiveVideo = 33,
    };
    enum {
        kComponentType = 8,
        kVideoChannelType = 5,
        kEnrollFlag = 17,
        kSyncOnBit = 8,
        kSyncKeepBit = 2,
        kMaxRawPixels = 640 * 480,
        kEncoderFrameRate = 15,
    };
    enum EnrolState : unsigned { kNotEnrolled = 0, kEnrolRequested = 1, kEnrolled = 2 };

    CVideoManager();
    ~CVideoManager() override;

    // IVideo
    void InitializeMyVideo(int aWidth, int aHeight, int aFrameRate) override;
    void SendMyVideoData(const unsigned char* aData, int aLength, bool aKeyFrame, int aWidth,
                         int aHeight, bool aIsHardEncode) override;
    void CloseMyVideo() override;
    void OpenMyVideo() override;
    void OpenVideo(unsigned long aVideoID) override;
    void CloseVideo(unsigned long aVideoID) override;
    void SetVideoSync(unsigned long aChannelID, int aIsSync) override;
    void EXchange(int aWidth, int aHeight) override;
    void SetLiveVideo(unsigned long aChannelID, int aIsLive) override;
    void SetHardDecoder(unsigned long aVideoID, bool aHard) override;
    void CreateLocalChannel(int aUnused) override;
    void RemoveLocalChannel(unsigned long aChannelID) override;
    void SetLocalChannelPaused(bool aPaused) override;

    virtual void SetSink(IVideoSink* aSink);
    IVideoSink* GetSink();

    // IComponentBaseEx
    int Attach(ISessionClient* aSession) override;
    int Detach(int aReason) override;
    int GetComponentType() override { return kComponentType; }
    void SetUserInfo(const CBrenRosterInfo& aInfo) override;
    void SetSecurity(bool) override {}
    void BeginRecord(bool aStart) override;
    void SetH323UserInside(bool) override {}

    // ISessionClientSink
    void OnEnrollConfirm(int aResult, const CBrenSID& aUserID, const CBrenSID& aServerID,
                         const CBrenSID& aTopServerID) override;
    void OnDetach(int aReason) override;
    void OnRosterUpdate(unsigned int, const CUpdateSessRoster*) override {}
    void OnUpdateResource(unsigned int aCount, const CUpdateResource* aUpdates) override;
    void OnChannelUpdate(unsigned int aCount, const CUpdateChannel* aUpdates) override;
    void OnUserStatus(const CBrenSID&, const CBrenSID&, unsigned int, unsigned int) override {}
    void OnReceiveData(const CBrenSID& aSrcID, const CBrenSID& aDstID, DATA_Priority aPriority,
                       unsigned int aDataFlag, unsigned int aLength, unsigned char* aData) override;
    void OnQueryUserID(const CBrenSID&, const CBrenSID&) override {}

    // CaptureChannelSink: the sender thread's.
    void SendVideoRtpPacket(const void* aData, int aLength,
                            SCALABILITY_PRIORITY aPriority) override;

    // Queries nothing in the system asks; for tests and dumps.
    bool IsChannelOwnerHide(unsigned long) const { return false; }
    bool IsChannelLooped(unsigned long) const { return false; }
    bool IsLocalChannelPause(unsigned long aChannelID);
    bool HasUserEnrolled();
    // The stored flag word of a channel; false when none is stored.
    bool ChannelWord(unsigned long aChannelID, uint32_t& aWord);
    unsigned long LocalChannelID();
    size_t SubscriberCount();
    bool IsSending() const { return m_sending; }
    bool IsPaused() const { return m_paused; }
    bool NeedsReinitialise() const { return m_reinitialise; }
    unsigned EnrolmentState();
    // A copy of a kept resource (22, 24 or 33); false when none is kept.
    bool KeptResource(unsigned aType, CBrenResource& aCopy);

private:
    // The mapping tables of a sent packet: priority to the application's flag, and that flag
    // to the session's data flag.
    static unsigned SessionFlagOf(int aVideoDataFlag);
    static int VideoDataFlagOf(int aPriority);

    // --- predicates, under the lock ------------------------------------------------------
    bool IsLocalId(unsigned aId) const RT_REQUIRES(m_mutex);
    bool IsLocalChannel(unsigned aChannelID) const RT_REQUIRES(m_mutex);
    bool IsVideoSyncbySelf() const RT_REQUIRES(m_mutex);
    bool IsVideoSync() const RT_REQUIRES(m_mutex);
    bool IsVideoNeedSync(const CBrenChannel& aChannel) const RT_REQUIRES(m_mutex);
    bool HasMustSubedChannel() const RT_REQUIRES(m_mutex);
    bool IsSendTo323Local() const RT_REQUIRES(m_mutex);
    CBrenChannel* FindChannel(unsigned aChannelID) RT_REQUIRES(m_mutex);

    // --- what the lock's holder decides; the calls go to `aCalls` --------------------------
    void ToSink(CVideoCalls& aCalls, std::function<void(IVideoSink&)> aCall) RT_REQUIRES(m_mutex);
    // The same for a sink read under the lock before; nothing without one.
    static void AddSinkCall(CVideoCalls& aCalls, IVideoSink* aSink,
                            std::function<void(IVideoSink&)> aCall);
    // A channel update through the session; the result is logged with `aFailure` (level 0)
    // and, when `aAlso` is given, with that too. False without a session.
    bool QueueChannelUpdate(CVideoCalls& aCalls, const CBrenChannel& aChannel, CUpdateType aType,
                            const char* aFailure, std::function<void(int)> aAlso = nullptr)
        RT_REQUIRES(m_mutex);
    int SubVideoChannel(unsigned aChannelID, CVideoCalls& aCalls) RT_REQUIRES(m_mutex);
    int UnSubVideoChannel(unsigned aChannelID, CVideoCalls& aCalls) RT_REQUIRES(m_mutex);
    int ChangeSubscription(unsigned aChannelID, bool aSubscribe, CVideoCalls& aCalls)
        RT_REQUIRES(m_mutex);
    void OpenVideoLocked(unsigned long aVideoID, CVideoCalls& aCalls) RT_REQUIRES(m_mutex);
    void CloseVideoLocked(unsigned long aVideoID, CVideoCalls& aCalls) RT_REQUIRES(m_mutex);
    void CloseAllVideo(CVideoCalls& aCalls) RT_REQUIRES(m_mutex);
    void OnChannelUpdateItem(const CUpdateChannel& aUpdate, CVideoCalls& aCalls)
        RT_REQUIRES(m_mutex);
    int AddVideoChannel(const CBrenChannel& aIncoming, CVideoCalls& aCalls) RT_REQUIRES(m_mutex);
    int RemoveVideoChannel(const CBrenChannel& aIncoming, CVideoCalls& aCalls) RT_REQUIRES(m_mutex);
    int ModifyVideoChannel(const CBrenChannel& aIncoming, CVideoCalls& aCalls) RT_REQUIRES(m_mutex);
    // The local channel's stored record takes the camera's state; true when it changed.
    bool MarkLocalPause(CBrenChannel& aStored) RT_REQUIRES(m_mutex);
    // The same, and a change is sent as a modify of the record.
    void SendLocalPause(CBrenChannel& aStored, CVideoCalls& aCalls) RT_REQUIRES(m_mutex);
    int OnSubVideoChannel(const CUpdateChannel& aUpdate, CVideoCalls& aCalls) RT_REQUIRES(m_mutex);
    int OnUnSubVideoChannel(const CUpdateChannel& aUpdate, CVideoCalls& aCalls)
        RT_REQUIRES(m_mutex);
    void ModifyAllVideoChannels(int aMustSub, CVideoCalls& aCalls) RT_REQUIRES(m_mutex);
    int AddResource(const CBrenResource& aResource, CVideoCalls& aCalls) RT_REQUIRES(m_mutex);
    int RemoveResource(const CBrenResource& aResource) RT_REQUIRES(m_mutex);
    int ModifyResource(const CBrenResource& aResource, CVideoCalls& aCalls) RT_REQUIRES(m_mutex);
    int HandleVideoParam(const CBrenAVCPduVideoParam& aPdu, const CBrenSID& aSource,
                         CVideoCalls& aCalls) RT_REQUIRES(m_mutex);
    int HandleVideoFilterParam(const CBrenAVCPduVideoFilterParam&) { return 0; }

    // --- outside the manager lock ---------------------------------------------------------
    void HandleVideoData(const CRtMessageBlock* aData);
    // By the PDU's type; a null PDU (a type the decoder has no class for) counts as type 0.
    void DispatchPdu(CBrenAVCPduBase* aPdu, const CBrenSID& aSource);
    void SendPacket(const CBrenSID& aDestination, int aVideoDataFlag, const void* aData,
                    int aLength);
    // The encoder set up again for the gateway's picture, then the sink told; the capture
    // lock's.
    void ReinitialiseForGateway(IVideoSink* aSink, bool aLocal, unsigned aChannel);
    void CreateSendingMachinery();
    void TearDown();
    bool SendTo323Switch();
    CRtAutoPtr<ISessionClient> Session();

    CRtMutexThread m_mutex;                             // the manager lock
    IVideoSink* m_pSink RT_GUARDED_BY(m_mutex);         // borrowed; may be null
    ISessionClient* m_pSession RT_GUARDED_BY(m_mutex);  // borrowed; null when detached
    CBrenRosterInfo m_ownUser RT_GUARDED_BY(m_mutex);
    CBrenSID m_serverNode RT_GUARDED_BY(m_mutex);  // the conference server's node, once enrolled
    std::map<CBrenSID, CBrenChannel*> m_channels RT_GUARDED_BY(m_mutex);  // owns the records
    std::list<CBrenSID> m_subscribers RT_GUARDED_BY(m_mutex);
    CRtString m_cameraName RT_GUARDED_BY(m_mutex);
    CBrenSID m_localChannelId RT_GUARDED_BY(m_mutex);
    CVideoThreadManager m_threads;
    unsigned m_enrolState RT_GUARDED_BY(m_mutex);
    CBrenResource* m_pResForSyncVideo RT_GUARDED_BY(m_mutex);
    CBrenResource* m_pResForLiveVideo RT_GUARDED_BY(m_mutex);
    CBrenResource* m_pResForSendTo323 RT_GUARDED_BY(m_mutex);
    std::map<unsigned long, bool> m_hardDecoder RT_GUARDED_BY(m_mutex);
    bool m_record RT_GUARDED_BY(m_mutex);
    // The local camera is closed; a client that never says so keeps its channel unpaused.
    bool m_localPaused RT_GUARDED_BY(m_mutex);

    std::atomic<int> m_width;
    std::atomic<int> m_height;
    std::atomic<int> m_frameRate;
    std::atomic<bool> m_paused;
    std::atomic<bool> m_reinitialise;
    std::atomic<bool> m_sending;

    CRtMutexThread m_captureMutex;
    CaptureChannel* m_pCapture RT_GUARDED_BY(m_captureMutex);
    CRtMutexThread m_encoderThreadMutex;
    CVideoEncoderThread* m_pEncoderThread RT_GUARDED_BY(m_encoderThreadMutex);

    CVideoManager(const CVideoManager&) = delete;
    CVideoManager& operator=(const CVideoManager&) = delete;
};

#endif
