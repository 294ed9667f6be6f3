#ifndef TEST_SHARER_H
#define TEST_SHARER_H

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "conference/AS/CAS.h"
#include "conference/AS/IASComponent.h"
#include "support/ControllerParticipant.h"
#include "support/RecordingAsSink.h"

// A participant that shares its desktop, for the sharing end-to-end test, run in a process of
// its own: it joins through the library's components, asks the conference for its share and,
// once granted, sends an H.264 stream (an Annex B file) to the sharing channel as the sharer's
// side speaks it: the stream header (PDU 114) with the picture size, then each frame as
// packets (PDU 113) of at most kPacketPayload bytes, data flag 13 for a key frame and 14 for
// another. It grants control to whoever asks. It reports on stdout, line by line:
//   sharing                 the share was granted
//   sent <n>                all n frames were sent
//   control request <id>    a viewer asked for control (granted at once)
//   action <hex>            a keyboard or mouse action reached it (its first 4 bytes)
//   control cancelled       the controller gave control back
// A line "stop" on its standard input stops the share; the end of its input makes it leave.
namespace testsharer {

constexpr size_t kPacketPayload = 6000;

inline void Put(std::string& aOut, unsigned int aValue, int aBytes) {
    for (int i = 0; i < aBytes; ++i) aOut.push_back(static_cast<char>((aValue >> (8 * i)) & 0xFF));
}

// PDU 114: type, first value, second value, width, height, third value, an empty string.
inline std::string StreamHeader(int aWidth, int aHeight) {
    std::string pdu;
    Put(pdu, 114, 4);
    Put(pdu, 0, 4);
    Put(pdu, 0, 4);
    Put(pdu, static_cast<unsigned int>(aWidth), 4);
    Put(pdu, static_cast<unsigned int>(aHeight), 4);
    Put(pdu, 0, 4);
    Put(pdu, 0, 2);
    return pdu;
}

// PDU 113: type, frame number, packet count, packet index, payload length, payload.
inline std::string FramePacket(unsigned int aFrame, int aCount, int aIndex,
                               const std::string& aPayload) {
    std::string pdu;
    Put(pdu, 113, 4);
    Put(pdu, aFrame, 4);
    Put(pdu, static_cast<unsigned int>(aCount), 1);
    Put(pdu, static_cast<unsigned int>(aIndex), 1);
    Put(pdu, static_cast<unsigned int>(aPayload.size()), 4);
    return pdu + aPayload;
}

struct Frame {
    std::string bytes;
    bool key = false;
};

// The access units of an Annex B stream with one slice per picture: each picture's slice ends
// a frame, and the parameter sets before an IDR slice belong to its frame.
inline std::vector<Frame> SplitFrames(const std::string& aStream) {
    std::vector<size_t> starts;
    for (size_t i = 0; i + 3 < aStream.size(); ++i)
        if (aStream[i] == 0 && aStream[i + 1] == 0 && aStream[i + 2] == 1)
            starts.push_back(i > 0 && aStream[i - 1] == 0 ? i - 1 : i);
    std::vector<Frame> frames;
    Frame current;
    for (size_t n = 0; n < starts.size(); ++n) {
        const size_t end = n + 1 < starts.size() ? starts[n + 1] : aStream.size();
        const std::string unit = aStream.substr(starts[n], end - starts[n]);
        const size_t header = unit[2] == 1 ? 3 : 4;
        const int type = unit.size() > header ? unit[header] & 0x1F : 0;
        current.bytes += unit;
        if (type == 5) current.key = true;
        if (type == 1 || type == 5) {
            frames.push_back(current);
            current = Frame();
        }
    }
    return frames;
}

template <typename Done>
bool WaitUntil(Done aDone, int aSeconds = 30) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(aSeconds);
    while (!aDone()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

inline void Say(const std::string& aLine) {
    std::printf("%s\n", aLine.c_str());
    std::fflush(stdout);
}

inline int Run(const std::string& aController, const std::string& aMeeting, unsigned aUser,
               const std::string& aStreamPath, int aWidth, int aHeight) {
    std::ifstream file(aStreamPath, std::ios::binary);
    const std::string stream((std::istreambuf_iterator<char>(file)),
                             std::istreambuf_iterator<char>());
    const std::vector<Frame> frames = SplitFrames(stream);
    if (frames.empty() || !frames[0].key) return 5;

    static threadtest::TaskThread* main = new threadtest::TaskThread;
    ControllerParticipant self(*main);
    RecordingAsSink sink;
    CAS* as = nullptr;
    self.Run([&] {
        IASComponent* component = self.Components().m_pAS;
        as = component->GetAS();
        component->SetSink(&sink);
    });
    if (self.Join(aController, aMeeting, aUser) != 0) return 2;
    if (!WaitUntil([&] { return self.Joined(); })) return 3;
    // A viewer must be in the sharing session to see the start, and the channels known.
    auto ready = [&] {
        bool known = false;
        self.Run([&] {
            known = as->Data().GetAllChannelID().GetBuffer() != 0 &&
                    as->Data().GetAsChannelID().GetBuffer() != 0 && as->Data().GetUserCount() >= 2;
        });
        return known;
    };
    if (!WaitUntil(ready)) {
        self.Run([&] {
            std::fprintf(stderr, "not ready: all %x sharing %x users %zu\n",
                         as->Data().GetAllChannelID().GetBuffer(),
                         as->Data().GetAsChannelID().GetBuffer(), as->Data().GetUserCount());
        });
        return 4;
    }
    self.Run([&] { as->StartDesktopShare(static_cast<SHARE_MODE>(18)); });
    auto sharing = [&] {
        int state = 0;
        self.Run([&] { state = as->Mgr().GetCurState(); });
        return state == AS_SHARER_SHARING;
    };
    if (!WaitUntil(sharing)) return 6;
    Say("sharing");

    auto send = [&](const std::string& aPdu, unsigned int aFlag) {
        self.Run([&] {
            std::string bytes(aPdu);
            as->Data().SendDataToAsChannel(aFlag, static_cast<unsigned int>(bytes.size()),
                                           reinterpret_cast<unsigned char*>(&bytes[0]));
        });
    };
    send(StreamHeader(aWidth, aHeight), 2);
    for (size_t n = 0; n < frames.size(); ++n) {
        const std::string& bytes = frames[n].bytes;
        const int count = static_cast<int>((bytes.size() + kPacketPayload - 1) / kPacketPayload);
        for (int i = 0; i < count; ++i)
            send(FramePacket(static_cast<unsigned int>(n + 1), count, i,
                             bytes.substr(i * kPacketPayload, kPacketPayload)),
                 frames[n].key ? 13 : 14);
        // Paced as a screen would be: the viewer decodes as they come.
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    Say("sent " + std::to_string(frames.size()));

    // Answers and reports from here on, until the input ends.
    std::atomic<bool> inputEnded{false};
    std::thread input([&] {
        std::string line;
        while (std::getline(std::cin, line))
            if (line == "stop") self.Run([&] { as->StopDesktopShare(); });
        inputEnded = true;
    });
    size_t seen = 0;
    size_t actionsSeen = 0;
    while (!inputEnded) {
        const std::vector<std::string> calls = sink.Calls();
        const std::vector<std::string> actions = sink.Actions();
        for (; seen < calls.size(); ++seen) {
            const std::string& call = calls[seen];
            if (call.rfind("control request ", 0) == 0) {
                const unsigned int viewer = static_cast<unsigned int>(std::stoul(call.substr(16)));
                self.Run([&] { as->ApplyControlRsp(viewer, true); });
                Say(call);
            } else if (call == "control cancelled") {
                Say(call);
            } else if (call == "action") {
                char hex[16];
                const std::string& action = actions[actionsSeen++];
                std::snprintf(
                    hex, sizeof(hex), "%02x%02x%02x%02x", static_cast<unsigned char>(action[0]),
                    static_cast<unsigned char>(action[1]), static_cast<unsigned char>(action[2]),
                    static_cast<unsigned char>(action[3]));
                Say(std::string("action ") + hex);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    input.join();
    self.Exit();
    return 0;
}

}  // namespace testsharer

#endif
