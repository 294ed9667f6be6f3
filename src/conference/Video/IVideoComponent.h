#ifndef I_VIDEO_COMPONENT_H
#define I_VIDEO_COMPONENT_H

#include "h/SDKInterfaces/IComponentBaseEx.h"
#include "h/SDKInterfaces/interfaces.h"

class CVideoManager;

// The video component (type 8) as the conference controller and the application see it: it
// owns one video manager and forwards every call to it on the caller's thread; the manager
// states its own threads.
class IVideoComponent : public IComponentBaseEx, public IVideo {
public:
    static IVideoComponent* CreateInstance(IVideoComponent** aComponent);
    static IVideoComponent** DestoryInstance(IVideoComponent** aComponent);

    int GetComponentType() override;
    int Attach(ISessionClient* aSession) override;
    int Detach(int aReason) override;
    void SetUserInfo(const CBrenRosterInfo& aInfo) override;
    // Not forwarded: the manager has no use for them.
    void SetSecurity(bool) override {}
    void BeginRecord(bool aStart) override;
    void SetH323UserInside(bool) override {}
    // Not owned; null allowed.
    virtual void SetSink(IVideoSink* aSink);
    IVideoSink* GetSink() const;
    void SetLiveVideo(unsigned long aChannelID, int aIsLive) override;
    void SendMyVideoData(const unsigned char* aData, int aLength, bool aKeyFrame, int aWidth,
                         int aHeight, bool aIsHardEncode) override;
    void InitializeMyVideo(int aWidth, int aHeight, int aFrameRate) override;
    void OpenVideo(unsigned long aVideoID) override;
    void CloseVideo(unsigned long aVideoID) override;
    void CloseMyVideo() override;
    void OpenMyVideo() override;
    void SetVideoSync(unsigned long aChannelID, int aIsSync) override;
    void EXchange(int aWidth, int aHeight) override;
    void SetHardDecoder(unsigned long aVideoID, bool aHard) override;
    void RemoveLocalChannel(unsigned long aChannelID) override;
    void CreateLocalChannel(int aValue) override;
    void SetLocalChannelPaused(bool aPaused) override;
    ~IVideoComponent() override;

    // For tests: the manager every call reaches.
    CVideoManager* Manager() const { return m_pManager; }

private:
    IVideoComponent();

    CVideoManager* m_pManager;  // owned

    IVideoComponent(const IVideoComponent&) = delete;
    IVideoComponent& operator=(const IVideoComponent&) = delete;
};

#endif
