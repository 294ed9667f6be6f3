#ifndef SECOND_PARTICIPANT_H
#define SECOND_PARTICIPANT_H

#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

#include "support/ControllerParticipant.h"
#include "support/ThreadTestUtil.h"

// A second participant for the client's end-to-end test, run in a process of its own (the test
// program started again with "--participant"): it joins the conference through the library's
// components, reports on stdout, line by line, what it sees, and answers the client's chat.
//   joined                      once its join succeeded
//   got <1|0> <text>            each message, 1 for everybody, 0 for it alone (text UTF-8)
// Once it has had one message of each kind it sends "大家好" to everybody and "只给你" to the
// first sender alone, then waits for its standard input to close, and leaves.
namespace secondparticipant {

inline std::string Utf16(const std::u16string& aText) {
    return std::string(reinterpret_cast<const char*>(aText.data()), aText.size() * 2);
}

inline std::string Utf8(const std::string& aUtf16) {
    std::u16string units(reinterpret_cast<const char16_t*>(aUtf16.data()), aUtf16.size() / 2);
    std::string out;
    for (char16_t unit : units) {
        if (unit < 0x80) {
            out += char(unit);
        } else if (unit < 0x800) {
            out += char(0xC0 | (unit >> 6));
            out += char(0x80 | (unit & 0x3F));
        } else {
            out += char(0xE0 | (unit >> 12));
            out += char(0x80 | ((unit >> 6) & 0x3F));
            out += char(0x80 | (unit & 0x3F));
        }
    }
    return out;
}

template <typename Done>
bool WaitUntil(Done aDone, int aSeconds = 30) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(aSeconds);
    while (!aDone()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

inline int Run(const std::string& aController, const std::string& aMeeting, unsigned aUser) {
    // The components' singletons live on this thread until the process ends.
    static threadtest::TaskThread* main = new threadtest::TaskThread;
    ControllerParticipant self(*main);
    if (self.Join(aController, aMeeting, aUser) != 0) return 2;
    if (!WaitUntil([&] { return self.Joined(); })) return 3;
    std::printf("joined\n");
    std::fflush(stdout);
    // Printed as they come: the client may send again until it reads that one arrived.
    size_t printed = 0;
    bool toAll = false, toMe = false;
    unsigned int firstSender = 0;
    const bool both = WaitUntil([&] {
        const std::vector<ControllerParticipant::Received> got = self.Messages();
        for (; printed < got.size(); ++printed) {
            const ControllerParticipant::Received& message = got[printed];
            std::printf("got %d %s\n", message.toAll ? 1 : 0, Utf8(message.text).c_str());
            std::fflush(stdout);
            (message.toAll ? toAll : toMe) = true;
            if (!firstSender) firstSender = message.node;
        }
        return toAll && toMe;
    });
    if (!both) return 4;
    self.Send(0, Utf16(u"大家好"), true);
    self.Send(firstSender, Utf16(u"只给你"), false);
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    self.Exit();
    return 0;
}

}  // namespace secondparticipant

#endif
