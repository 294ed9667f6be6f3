#ifndef CADAPTER_VIDEO_H
#define CADAPTER_VIDEO_H

#include "h/SDKInterfaces/interfaces.h"

// Video as the client program reaches it: every call goes straight to the component on the
// caller's thread (captured frames from the client's sender thread, the rest from the GUI
// thread); without a component nothing happens.
class CAdapterVideo final : public IVideo {
public:
    // Borrowed; may be null (a missing component).
    explicit CAdapterVideo(IVideo* aVideo);
    ~CAdapterVideo() override;

    void InitializeMyVideo(int aWidth, int aHeight, int aFrameRate) override;
    void SendMyVideoData(const unsigned char* aData, int aLength, bool aKeyFrame, int aWidth,
                         int aHeight, bool aFlag) override;
    void CloseMyVideo() override;
    void OpenMyVideo() override;
    void OpenVideo(unsigned long aChannel) override;
    void CloseVideo(unsigned long aChannel) override;
    void SetVideoSync(unsigned long aChannel, int aValue) override;
    void EXchange(int aFirst, int aSecond) override;
    void SetLiveVideo(unsigned long aChannel, int aValue) override;
    void SetHardDecoder(unsigned long aChannel, bool aHard) override;
    void CreateLocalChannel(int aValue) override;
    void RemoveLocalChannel(unsigned long aChannel) override;
    void SetLocalChannelPaused(bool aPaused) override;

private:
    IVideo* m_pVideo;

    CAdapterVideo(const CAdapterVideo&) = delete;
    CAdapterVideo& operator=(const CAdapterVideo&) = delete;
};

#endif
