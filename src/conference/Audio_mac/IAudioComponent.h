#ifndef I_AUDIO_COMPONENT_H
#define I_AUDIO_COMPONENT_H

#include "h/SDKInterfaces/IComponentBaseEx.h"
#include "h/SDKInterfaces/IConfData.h"
#include "h/SDKInterfaces/interfaces.h"

class CAudio;

// The audio as a component (type 9): forwards every call to its CAudio, and answers false or 0
// without one. Lives on the library's main thread, but for the device and volume calls, which
// run on the caller's thread.
class IAudioComponent : public IComponentBaseEx, public IAudio {
public:
    static IAudioComponent* CreateInstance(IAudioComponent** aComponent);
    static IAudioComponent** DestoryInstance(IAudioComponent** aComponent);

    int GetComponentType() override;
    int Attach(ISessionClient* aSession) override;
    int Detach(int aReason) override;
    void SetUserInfo(const CBrenRosterInfo& aInfo) override;
    void SetSecurity(bool aOn) override;
    void BeginRecord(bool) override {}
    void SetH323UserInside(bool) override {}
    int SendData(const unsigned char*, int) override { return 0; }
    void GetAudioData(unsigned char*, int*) override {}
    // Not owned; null allowed.
    virtual void SetSink(IAudioSink* aSink);
    int OpenAudio(int aOpen) override;
    void SetStatus(int aStatus) override;
    // Kept for roster look-ups; not owned, outlives the component.
    void SetConfData(IConfData* aConfData) override;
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
    ~IAudioComponent() override;

    IConfData* GetConfData() const;
    IAudioSink* GetSink() const;
    // The component's worker, for the tests.
    CAudio* Audio() const { return m_pAudio; }

private:
    IAudioComponent();

    CAudio* m_pAudio;  // owned

    IAudioComponent(const IAudioComponent&) = delete;
    IAudioComponent& operator=(const IAudioComponent&) = delete;
};

#endif
