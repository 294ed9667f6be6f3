#ifndef CADAPTER_AUDIO_H
#define CADAPTER_AUDIO_H

#include "conference/IOSAdapter/CAdapterBase.h"
#include "h/SDKInterfaces/interfaces.h"

class CRtThread;

// Audio as the client program reaches it. Opening audio and the status run on the library's
// main thread (posted from elsewhere); data, devices and volumes reach the component on the
// caller's thread. Without a component every call does nothing and answers 0 or false.
class CAdapterAudio final : public IAudio {
public:
    // Both borrowed; aAudio may be null (a missing component).
    CAdapterAudio(CRtThread* aMainThread, IAudio* aAudio);

    int OpenAudio(int aValue) override;
    void SetStatus(int aStatus) override;
    // The controller wires the roster store itself.
    void SetConfData(IConfData* aConfData) override;
    void GetAudioData(unsigned char* aBuffer, int* aLength) override;
    int SendData(const unsigned char* aData, int aLength) override;
    void SetIsStartAudio(bool aStart) override;
    ~CAdapterAudio() override;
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

private:
    CAdapterBase m_switch;
    IAudio* m_pAudio;

    CAdapterAudio(const CAdapterAudio&) = delete;
    CAdapterAudio& operator=(const CAdapterAudio&) = delete;
};

#endif
