#ifndef I_AUDIO_COMPONENT_H
#define I_AUDIO_COMPONENT_H

#include "h/SDKInterfaces/CIdleComponentBase.h"
#include "h/SDKInterfaces/IConfData.h"
#include "h/SDKInterfaces/interfaces.h"
#include "h/SDKInterfaces/tagComponetNode.h"

// The audio component (type 9); it takes its session and sends no media yet: every IAudio call
// answers 0 or false and writes nothing into a caller's buffer.
class IAudioComponent : public CIdleComponentBase<COMPONENT_TYPE_AUDIO>, public IAudio {
public:
    static IAudioComponent* CreateInstance(IAudioComponent** aComponent) {
        IAudioComponent* component = new IAudioComponent;
        if (aComponent) *aComponent = component;
        return component;
    }
    static IAudioComponent** DestoryInstance(IAudioComponent** aComponent) {
        if (aComponent && *aComponent) {
            delete *aComponent;
            *aComponent = nullptr;
        }
        return aComponent;
    }

    // Kept for roster look-ups; not owned, outlives the component.
    void SetConfData(IConfData* aConfData) override { m_pConfData = aConfData; }
    IConfData* GetConfData() const { return m_pConfData; }
    // Not owned; null allowed.
    virtual void SetSink(IAudioSink* aSink) { m_pSink = aSink; }
    IAudioSink* GetSink() const { return m_pSink; }

    int OpenAudio(int) override { return 0; }
    void SetStatus(int) override {}
    void GetAudioData(unsigned char*, int*) override {}
    int SendData(const unsigned char*, int) override { return 0; }
    void SetIsStartAudio(bool) override {}
    bool GetRecordDeviceNum(int&) override { return false; }
    bool GetRecordDeviceName(int, char*) override { return false; }
    bool SetRecordDevice(int) override { return false; }
    bool GetPlayoutDeviceNum(int&) override { return false; }
    bool GetPlayoutDeviceName(int, char*) override { return false; }
    bool SetPlayoutDevice(int) override { return false; }
    bool SetPlayoutVolume(int) override { return false; }
    int GetPlayoutVolume() override { return 0; }
    bool SetRecordVolume(int) override { return false; }
    int GetRecordVolume() override { return 0; }

private:
    IConfData* m_pConfData = nullptr;
    IAudioSink* m_pSink = nullptr;
};

#endif
