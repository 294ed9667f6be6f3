/*
 * Turns calls on the audio and video components into text in the FakeSdk record, which tests
 * compare literally, so the wording and the argument order matter. Device queries are not
 * recorded; they answer from the lists the test filled in. The one call that can block is
 * SendMyVideoData, which waits while HoldSends is in force.
 */
#include "client/fakesdk/FakeMedia.h"

#include <cstring>
#include <string>

#include "client/fakesdk/FakeSdk.h"

int FakeAudio::OpenAudio(int value) {
    FakeSdk::Record("OpenAudio(" + std::to_string(value) + ")");
    return 0;
}

namespace {
// A device name as the engine gives it: UTF-8 within the caller's 128 bytes.
bool NameOf(const std::vector<std::string>& devices, int index, char* name) {
    // An index outside the list returns false and leaves the buffer untouched. Shorter names are
    // padded with zeros up to 127 bytes, so the buffer must hold at least that many.
    if (index < 0 || index >= static_cast<int>(devices.size())) return false;
    std::strncpy(name, devices[index].c_str(), 127);
    return true;
}

// Gives the setters their shared result: they succeed for whatever value comes in, so
// SetPlayoutVolume(204) is recorded as it stands, with no range check.
bool Recorded(const char* call, int value) {
    FakeSdk::Record(std::string(call) + "(" + std::to_string(value) + ")");
    return true;
}
}  // namespace

bool FakeAudio::GetRecordDeviceNum(int& count) {
    count = static_cast<int>(microphones.size());
    return true;
}

bool FakeAudio::GetRecordDeviceName(int index, char* name) {
    return NameOf(microphones, index, name);
}

bool FakeAudio::SetRecordDevice(int index) { return Recorded("SetRecordDevice", index); }

bool FakeAudio::GetPlayoutDeviceNum(int& count) {
    count = static_cast<int>(speakers.size());
    return true;
}

bool FakeAudio::GetPlayoutDeviceName(int index, char* name) {
    return NameOf(speakers, index, name);
}

bool FakeAudio::SetPlayoutDevice(int index) { return Recorded("SetPlayoutDevice", index); }

bool FakeAudio::SetPlayoutVolume(int volume) { return Recorded("SetPlayoutVolume", volume); }

bool FakeAudio::SetRecordVolume(int volume) { return Recorded("SetRecordVolume", volume); }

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

void FakeVideo::HoldSends(bool hold) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_hold = hold;
    }
    // Wakes every waiting sender, since more than one thread may be held; a call with hold set to
    // true wakes them only to wait again.
    m_released.notify_all();
}

void FakeVideo::SendMyVideoData(const unsigned char*, int length, bool, int width, int height,
                                bool) {
    // Recorded before the wait, so a test can see that the send has arrived while its caller is
    // still held.
    FakeSdk::Record("SendMyVideoData(" + std::to_string(length) + "," + std::to_string(width) +
                    "," + std::to_string(height) + ")");
    std::unique_lock<std::mutex> lock(m_mutex);
    m_released.wait(lock, [this] { return !m_hold; });
}

void FakeVideo::CreateLocalChannel(int value) {
    FakeSdk::Record("CreateLocalChannel(" + std::to_string(value) + ")");
}

void FakeVideo::RemoveLocalChannel(unsigned long channel) {
    FakeSdk::Record("RemoveLocalChannel(" + std::to_string(channel) + ")");
}

void FakeVideo::SetLocalChannelPaused(bool paused) {
    FakeSdk::Record(std::string("SetLocalChannelPaused(") + (paused ? "1" : "0") + ")");
}
