/*
 * Two test doubles that sit on either side of a video manager: one takes the channel, resource and
 * data requests meant for a session, the other the callbacks meant for an application. Both keep
 * what they are given as records, which a test reads back and clears with Forget, so that it can
 * look at one step at a time. Each double locks its own mutex in its methods, so calls may arrive
 * on one thread while the test reads on another.
 */
#ifndef VIDEO_MANAGER_DOUBLES_H
#define VIDEO_MANAGER_DOUBLES_H

#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "h/SDKInterfaces/interfaces.h"
#include "support/RecordingSessionClient.h"

// A video session that also records the channel and resource updates asked of it, each with
// the flag word or value it carried, and answers them with a chosen result. Any thread.
class RecordingVideoSession : public RecordingSessionClient {
public:
    // Copies of two fields of an update; its requester is not kept.
    struct ChannelUpdate {
        CUpdateType type;
        CBrenChannel channel;
    };

    int UpdateChannel(unsigned int aCount, const CUpdateChannel* aUpdates) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A count of 0 records nothing and still returns the chosen result.
        for (unsigned int i = 0; i < aCount; ++i)
            channelUpdates.push_back({aUpdates[i].m_action, aUpdates[i].m_channel});
        return channelResult;
    }
    int UpdateResource(unsigned int aCount, CUpdateResource* aUpdates) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (unsigned int i = 0; i < aCount; ++i) resourceUpdates.push_back(aUpdates[i]);
        return resourceResult;
    }
    int SendData(const CBrenSID& aDestID, DATA_Priority aPriority, unsigned int aDataFlag,
                 unsigned int aLength, unsigned char* aData) override {
        // The base call runs under the mutex that SentData and Forget hold when they touch `sent`.
        std::lock_guard<std::mutex> lock(m_mutex);
        return RecordingSessionClient::SendData(aDestID, aPriority, aDataFlag, aLength, aData);
    }
    // "type:word" per channel update, in order.
    std::string Updates() {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::ostringstream out;
        // tellp() is 0 only before the first entry, so a blank precedes each later one: types 1
        // and 2 with words 5 and 8 give "1:5 2:8".
        for (const ChannelUpdate& update : channelUpdates)
            out << (out.tellp() ? " " : "") << update.type << ":" << update.channel.m_value;
        return out.str();
    }
    std::vector<Sent> SentData() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return sent;
    }
    // Clears the records only; the chosen results stay in force.
    void Forget() {
        std::lock_guard<std::mutex> lock(m_mutex);
        channelUpdates.clear();
        resourceUpdates.clear();
        sent.clear();
    }

    // Reading these fields directly bypasses the mutex, so do it only when no other thread can
    // still be calling the session.
    std::vector<ChannelUpdate> channelUpdates;
    std::vector<CUpdateResource> resourceUpdates;
    // Returned after recording, so a test that sets another value still sees what was asked.
    int channelResult = 0;
    int resourceResult = 0;

private:
    std::mutex m_mutex;
};

// Records every call but the pictures as text, in order: "NewVideo(owner,channel)" and so on.
// Any thread.
class RecordingVideoSink : public IVideoSink {
public:
    void OnVideoData(const unsigned char*, int aLength, int aChannel) override {
        // The channel is printed in decimal here, unlike the hex of the other calls: 0x07500300
        // appears as 122684160. The cast keeps an identifier with its top bit set from printing as
        // negative.
        Note("VideoData(" + std::to_string(aLength) + "," +
             std::to_string(static_cast<uint32_t>(aChannel)) + ")");
    }
    void OnOpenVideo(int aOpen) override { Note("OpenVideo(" + std::to_string(aOpen) + ")"); }
    void OnNewVideo(unsigned long aUser, unsigned long aChannel) override {
        Note("NewVideo(" + Hex(aUser) + "," + Hex(aChannel) + ")");
    }
    void OnVideoClose(unsigned long aChannel) override {
        Note("VideoClose(" + Hex(aChannel) + ")");
    }
    void OnDeviceUpdate(unsigned long aUser, unsigned long aChannel, int aState) override {
        Note("DeviceUpdate(" + Hex(aUser) + "," + Hex(aChannel) + "," + std::to_string(aState) +
             ")");
    }
    void OnResolutionChanged(unsigned long aChannel, int aWidth, int aHeight) override {
        Note("ResolutionChanged(" + Hex(aChannel) + "," + std::to_string(aWidth) + "x" +
             std::to_string(aHeight) + ")");
    }
    // Expectations must spell this one VideoSizeChanged, not the method's name.
    void OnChangeResolution(unsigned long aChannel, int aWidth, int aHeight) override {
        Note("VideoSizeChanged(" + Hex(aChannel) + "," + std::to_string(aWidth) + "x" +
             std::to_string(aHeight) + ")");
    }
    void OnChannelLiveUpdate(unsigned long aChannel, int aLive) override {
        Note("LiveUpdate(" + Hex(aChannel) + "," + std::to_string(aLive) + ")");
    }
    void OnSendTo323Channel(unsigned long aChannel, int aOn) override {
        Note("SendTo323Channel(" + Hex(aChannel) + "," + std::to_string(aOn) + ")");
    }
    void OnSendMyVideoTo323(int aOn) override {
        Note("SendMyVideoTo323(" + std::to_string(aOn) + ")");
    }
    void OnEnrollCompleted() override { Note("EnrollComplete"); }
    void OnChannelPauseUpdate(unsigned long aChannel, int aPaused) override {
        Note("PauseUpdate(" + Hex(aChannel) + "," + std::to_string(aPaused) + ")");
    }

    std::string Calls() {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::string all;
        // Single blanks between calls let a test compare the whole history with one literal; no
        // calls give an empty string.
        for (const std::string& call : m_calls) all += (all.empty() ? "" : " ") + call;
        return all;
    }
    void Forget() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.clear();
    }
    // Lower case without prefix or padding: 0x07500300 becomes "7500300".
    static std::string Hex(unsigned long aValue) {
        std::ostringstream out;
        out << std::hex << aValue;
        return out.str();
    }

private:
    void Note(const std::string& aCall) {
        // Callers build their text before this lock, so the order across threads is the order in
        // which they get the mutex.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.push_back(aCall);
    }

    std::mutex m_mutex;
    std::vector<std::string> m_calls;
};

#endif
