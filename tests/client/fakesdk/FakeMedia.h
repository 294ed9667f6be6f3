#ifndef FAKE_MEDIA_H
#define FAKE_MEDIA_H

#include <condition_variable>
#include <mutex>

#include "h/SDKInterfaces/interfaces.h"

// An audio component that records the calls a window makes ("OpenAudio(1)") with
// FakeSdk::Record and does nothing else. Any thread.
class FakeAudio : public IAudio {
public:
    int OpenAudio(int value) override;
    void SetStatus(int) override {}
    void SetConfData(IConfData*) override {}
    void GetAudioData(unsigned char*, int* length) override {
        if (length) *length = 0;
    }
    int SendData(const unsigned char*, int) override { return 0; }
    void SetIsStartAudio(bool) override {}
    bool GetRecordDeviceNum(int& count) override {
        count = 0;
        return true;
    }
    bool GetRecordDeviceName(int, char*) override { return false; }
    bool SetRecordDevice(int) override { return false; }
    bool GetPlayoutDeviceNum(int& count) override {
        count = 0;
        return true;
    }
    bool GetPlayoutDeviceName(int, char*) override { return false; }
    bool SetPlayoutDevice(int) override { return false; }
    bool SetPlayoutVolume(int) override { return false; }
    int GetPlayoutVolume() override { return 0; }
    bool SetRecordVolume(int) override { return false; }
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

private:
    std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_hold = false;
};

#endif
