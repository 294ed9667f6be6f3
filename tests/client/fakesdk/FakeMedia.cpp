#include "client/fakesdk/FakeMedia.h"

#include <string>

#include "client/fakesdk/FakeSdk.h"

int FakeAudio::OpenAudio(int value) {
    FakeSdk::Record("OpenAudio(" + std::to_string(value) + ")");
    return 0;
}

void FakeVideo::CloseMyVideo() { FakeSdk::Record("CloseMyVideo()"); }

void FakeVideo::OpenMyVideo() { FakeSdk::Record("OpenMyVideo()"); }

void FakeVideo::InitializeMyVideo(int width, int height, int frameRate) {
    FakeSdk::Record("InitializeMyVideo(" + std::to_string(width) + "," + std::to_string(height) +
                    "," + std::to_string(frameRate) + ")");
}

void FakeVideo::OpenVideo(unsigned long channel) {
    FakeSdk::Record("OpenVideo(" + std::to_string(channel) + ")");
}

void FakeVideo::CloseVideo(unsigned long channel) {
    FakeSdk::Record("CloseVideo(" + std::to_string(channel) + ")");
}

void FakeVideo::SetHardDecoder(unsigned long channel, bool hard) {
    FakeSdk::Record("SetHardDecoder(" + std::to_string(channel) + "," + (hard ? "true" : "false") +
                    ")");
}
