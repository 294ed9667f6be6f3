#ifndef I_VIDEO_COMPONENT_H
#define I_VIDEO_COMPONENT_H

#include "h/SDKInterfaces/CIdleComponentBase.h"
#include "h/SDKInterfaces/interfaces.h"
#include "h/SDKInterfaces/tagComponetNode.h"

// The video component (type 8); it takes its session and sends no media yet: every IVideo
// call does nothing.
class IVideoComponent : public CIdleComponentBase<COMPONENT_TYPE_VIDEO>, public IVideo {
public:
    static IVideoComponent* CreateInstance(IVideoComponent** aComponent) {
        IVideoComponent* component = new IVideoComponent;
        if (aComponent) *aComponent = component;
        return component;
    }
    static IVideoComponent** DestoryInstance(IVideoComponent** aComponent) {
        if (aComponent && *aComponent) {
            delete *aComponent;
            *aComponent = nullptr;
        }
        return aComponent;
    }

    // Not owned; null allowed.
    virtual void SetSink(IVideoSink* aSink) { m_pSink = aSink; }
    IVideoSink* GetSink() const { return m_pSink; }

    void InitializeMyVideo(int, int, int) override {}
    void SendMyVideoData(const unsigned char*, int, bool, int, int, bool) override {}
    void CloseMyVideo() override {}
    void OpenMyVideo() override {}
    void OpenVideo(unsigned long) override {}
    void CloseVideo(unsigned long) override {}
    void SetVideoSync(unsigned long, int) override {}
    void EXchange(int, int) override {}
    void SetLiveVideo(unsigned long, int) override {}
    void SetHardDecoder(unsigned long, bool) override {}
    void CreateLocalChannel(int) override {}
    void RemoveLocalChannel(unsigned long) override {}

private:
    IVideoSink* m_pSink = nullptr;
};

#endif
