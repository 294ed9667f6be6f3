#include "client/fakesdk/FakeMedia.h"

#include <string>

#include "client/fakesdk/FakeSdk.h"

int FakeAudio::OpenAudio(int value) {
    FakeSdk::Record("OpenAudio(" + std::to_string(value) + ")");
    return 0;
}

void FakeVideo::CloseMyVideo() { FakeSdk::Record("CloseMyVideo()"); }

void FakeVideo::OpenMyVideo() { FakeSdk::Record("OpenMyVideo()"); }
