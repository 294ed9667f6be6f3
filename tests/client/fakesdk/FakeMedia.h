#ifndef FAKE_MEDIA_H
#define FAKE_MEDIA_H

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "h/SDKInterfaces/interfaces.h"

// An audio component that records the calls a window makes ("OpenAudio(1)",
// "SetPlayoutVolume(204)") with FakeSdk::Record and knows the devices a test gives it.
class FakeAudio : public IAudio {
public:
    std::vector<std::string> microphones;
    std::vector<std::string> speakers;

    int OpenAudio(int value) override;
    void SetStatus(int) override {}
    void SetConfData(IConfData*) override {}
    void GetAudioData(unsigned char*, int* length) override {
        if (length) *length = 0;
    }
    int SendData(const unsigned char*, int) override { return 0; }
    void SetIsStartAudio(bool) override {}
    bool GetRecordDeviceNum(int& count) override;
    bool GetRecordDeviceName(int index, char* name) override;
    bool SetRecordDevice(int index) override;
    bool GetPlayoutDeviceNum(int& count) override;
    bool GetPlayoutDeviceName(int index, char* name) override;
    bool SetPlayoutDevice(int index) override;
    bool SetPlayoutVolume(int volume) override;
    int GetPlayoutVolume() override { return 0; }
    bool SetRecordVolume(int volume) override;
    int GetRecordVolume() override { return 0; }
};

// A video component that records the calls the video views make ("OpenVideo(7)",
// "InitializeMyVideo(640,480,30)", "SendMyVideoData(115200,320,240)") and does nothing else.
// A held send waits, on the caller's thread, until the test lets it go.
class FakeVideo : public IVideo {
public:
    void HoldSends(bool hold);

    void InitializeMyVideo(int width, int height, int frameRate) override;
    void SendMyVideoData(const unsigned char* data, int length, bool keyFrame, int width,
                         int height, bool flag) override;
    void CloseMyVideo() override;
    void OpenMyVideo() override;
    void OpenVideo(unsigned long channel) override;
    void CloseVideo(unsigned long channel) override;
    void SetVideoSync(unsigned long, int) override {}
    void EXchange(int, int) override {}
    void SetLiveVideo(unsigned long, int) override {}
    void SetHardDecoder(unsigned long channel, bool hard) override;
    void CreateLocalChannel(int value) override;
    void RemoveLocalChannel(unsigned long channel) override;
    void SetLocalChannelPaused(bool paused) override;

private:
    std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_hold = false;
};

#endif
