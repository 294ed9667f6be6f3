// One chat participant as a process of its own, driving the library only through its exported
// functions, as the client program does: it joins through a controller, agrees with the other
// participant that both hear each other, streams numbered messages to everyone while counting
// the other's, agrees that both are done, and leaves.
//
//   chat_peer --controller 127.0.0.1:P --meeting M --user N [--count K] [--pace-us U]
//             [--reply 1] [--leave-early 1] [--private 1] [--echo 1] [--senders S] [--site 1]
//             [--teardown exit-in-leave|release-with-sinks|exit-in-callback|exit-on-thread]
//             [--deadline-s S]
//
// --reply 1 answers each of the other's numbered messages from the library's callback;
// --leave-early 1 leaves as soon as the own stream is sent, without waiting for the other;
// --private 1 sends the stream to the other alone instead of to everyone;
// --echo 1 sends each of the other's numbered messages straight back from the callback, with
// the very text the library handed in, as the other kind of message (private or to everyone);
// --senders S runs S more threads of the program that send unnumbered messages at the same
// time as the stream, until the leave (which happens while they still send);
// --site 1 joins through a conference site of its own (in this process) and the conference
// manager, as the client program does, instead of with the join parameters directly.
// --teardown ends the way a careless program may, once the own stream is sent, with the
// other's messages still coming in and every sink still set: exit-in-leave asks for the leave
// and ends the process at once, without releaseSDK (the sinks stay alive, as a program's own
// objects do until its exit); release-with-sinks calls releaseSDK in the conference;
// exit-in-callback ends the process from the library's callback of the other's next message;
// exit-on-thread ends it from another thread of the program, without asking for the leave, while
// the program's own thread waits for the library.
// Lines on stdout: "joined", "streaming", "got N" every 100 of the other's messages, then
// "result received=R duplicates=D gaps=G extra=X echoes=E" (X the other's unnumbered messages,
// E the echoes of this one's own) and "left", followed by what went wrong if anything did.
// "reconnected R" whenever the library reports a reconnection to the server.
// Exit 0 once it has left, 1 on a refused join or when the deadline (--deadline-s, 60 by
// default) passes first.
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "h/SDKInterfaces/interfaces.h"
#include "support/NoSoundDevices.h"
#include "support/NullConfClientSink.h"
#include "support/PeerHome.h"
#include "support/PeerJoinReply.h"
#include "support/TestConfSite.h"

namespace {

using Clock = std::chrono::steady_clock;

// Text as UTF-16 bytes, as the client program passes it.
std::string Wide(const std::string& aText) {
    std::string wide;
    for (char c : aText) {
        wide += c;
        wide += '\0';
    }
    return wide;
}

std::string Narrow(const char* aText, int aLength) {
    std::string narrow;
    for (int i = 0; i < aLength; i += 2) narrow += aText[i];
    return narrow;
}

// What the library reports, on its main thread; read by the program's thread.
class Peer : public NullConfClientSink, public IChatSink {
public:
    void OnJoinConference(int aResult) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_joinResult = aResult;
        m_changed.notify_all();
    }
    void OnReconnectServer(int aResult) override {
        std::printf("reconnected %d\n", aResult);
        std::fflush(stdout);
    }
    void OnLeaveConference(int) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_left = true;
        m_changed.notify_all();
    }
    int OnReceiveData(unsigned int aSender, const char* aName, int aNameLength, const char* aText,
                      int aTextLength, bool aToAll) override {
        if (exitInCallback) {
            std::printf("left\n");
            std::fflush(stdout);
            std::exit(0);
        }
        // The other's echo of one of this one's own messages is the other kind of message.
        const bool echoed = aTextLength > 0 && aText[0] == 'm' && aToAll == privateStream;
        if (aTextLength > 0 && aText[0] == 'm' && !echoed && echo)
            echo(aSender, aName, aNameLength, aText, aTextLength);
        std::string text = Narrow(aText, aTextLength);
        std::lock_guard<std::mutex> lock(m_mutex);
        if (echoed) {
            ++m_echoes;
            return 0;
        }
        if (text.empty()) return 0;
        m_other = aSender;
        switch (text[0]) {
            case 'x':
                ++m_extra;
                break;
            case 'p':
                m_heard = true;
                break;
            case 'q':
                m_heard = m_heardBack = true;
                break;
            case 'd':
                m_heardDone = true;
                break;
            case 'm':
                OnNumbered(std::strtoul(text.c_str() + 1, nullptr, 10));
                // Answered from the callback itself, on the library's thread.
                if (reply) reply("r" + text.substr(1));
                break;
        }
        m_changed.notify_all();
        return 0;
    }
    void OnReceivePermission(int) override {}

    std::string Result() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return "result received=" + std::to_string(m_next) +
               " duplicates=" + std::to_string(m_duplicates) + " gaps=" + std::to_string(m_gaps) +
               " extra=" + std::to_string(m_extra) + " echoes=" + std::to_string(m_echoes);
    }

    // Waits for the condition under the lock, at most aLimit.
    template <class Condition>
    bool WaitFor(Condition aCondition, std::chrono::milliseconds aLimit) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, aLimit, [&] { return aCondition(*this); });
    }

    // Set before the join when each numbered message is answered at once.
    std::function<void(const std::string&)> reply;
    std::function<void(unsigned, const char*, int, const char*, int)> echo;
    bool privateStream = false;
    std::atomic<bool> exitInCallback{false};
    std::atomic<unsigned> m_other{0};  // the other's node, once heard
    unsigned long m_extra = 0;
    unsigned long m_echoes = 0;
    int m_joinResult = 1;
    bool m_left = false;
    bool m_heard = false;      // the other's probe came
    bool m_heardBack = false;  // the other hears this one
    bool m_heardDone = false;
    unsigned long m_next = 0;  // the other's next number
    unsigned long m_duplicates = 0;
    unsigned long m_gaps = 0;

private:
    void OnNumbered(unsigned long aNumber) {
        m_heard = m_heardBack = true;  // the other streams: it heard this one
        if (aNumber < m_next) {
            ++m_duplicates;
            return;
        }
        if (aNumber > m_next) ++m_gaps;
        m_next = aNumber + 1;
        if (m_next % 100 == 0) {
            std::printf("got %lu\n", m_next);
            std::fflush(stdout);
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
};

// The manager's reports: its join and leave stand for the conference client's.
class ManagerSink : public IConfManagerSink {
public:
    explicit ManagerSink(IConfClientSink& aClient) : m_client(aClient) {}
    void OnConfListItem(int, const char*, const char*, const char*, const char*, int, int,
                        const char*, const char*, int, int, int) override {}
    void OnConfListItemEx(int, unsigned int, const char*, const char*, const char*, const char*,
                          int, int, const char*, const char*, int, int, int) override {}
    void OnScheduleConfResult(int, const char*) override {}
    void OnJoinConf(int aResult) override { m_client.OnJoinConference(aResult); }
    void OnLeaveConf(int aReason) override { m_client.OnLeaveConference(aReason); }
    void OnSiteInfoResult(int) override {}

private:
    IConfClientSink& m_client;
};

struct Options {
    std::string controller, meeting = "chat-peer";
    unsigned user = 0;
    unsigned long count = 1000;
    long paceUsec = 0;
    bool reply = false;       // answer each numbered message from the receiving callback
    bool leaveEarly = false;  // leave once the own stream is sent, with messages in flight
    bool privateStream = false;
    bool echo = false;
    unsigned senders = 0;
    bool site = false;
    long deadlineSeconds = 60;
    std::string teardown;  // empty: leave, wait for it, clear the sinks and release
};

bool Parse(int argc, char** argv, Options& aOptions) {
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string option = argv[i], value = argv[i + 1];
        if (option == "--controller")
            aOptions.controller = value;
        else if (option == "--meeting")
            aOptions.meeting = value;
        else if (option == "--user")
            aOptions.user = static_cast<unsigned>(std::stoul(value));
        else if (option == "--count")
            aOptions.count = std::stoul(value);
        else if (option == "--pace-us")
            aOptions.paceUsec = std::stol(value);
        else if (option == "--reply")
            aOptions.reply = value == "1";
        else if (option == "--leave-early")
            aOptions.leaveEarly = value == "1";
        else if (option == "--private")
            aOptions.privateStream = value == "1";
        else if (option == "--echo")
            aOptions.echo = value == "1";
        else if (option == "--site")
            aOptions.site = value == "1";
        else if (option == "--teardown" &&
                 (value == "exit-in-leave" || value == "release-with-sinks" ||
                  value == "exit-in-callback" || value == "exit-on-thread"))
            aOptions.teardown = value;
        else if (option == "--deadline-s")
            aOptions.deadlineSeconds = std::stol(value);
        else if (option == "--senders")
            aOptions.senders = static_cast<unsigned>(std::stoul(value));
        else
            return false;
    }
    return !aOptions.controller.empty() && aOptions.user != 0;
}

void Say(const char* aLine) {
    std::printf("%s\n", aLine);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: chat_peer --controller HOST:PORT --meeting M --user N [--count K] "
                     "[--pace-us U] [--reply 1] [--leave-early 1] [--private 1] [--echo 1] "
                     "[--senders S] [--site 1] [--teardown exit-in-leave|release-with-sinks|"
                     "exit-in-callback|exit-on-thread] [--deadline-s S]\n");
        return 2;
    }
    const auto deadline = Clock::now() + std::chrono::seconds(options.deadlineSeconds);
    auto left = [&] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    };

    // A library home of its own, so that its logs are apart from every other process's.
    PeerHome home("/tmp/confkit-chat-peer-XXXXXX");
    if (home.Path().empty()) return 1;

    UseNoSoundDevices();
    initSDK();
    Peer peer;
    ConfComponents components;
    components.setConfClient(&peer);
    components.setChatSink(&peer);
    const std::string user = std::to_string(options.user);
    const std::string join = PeerJoinReply(options.meeting, user, options.controller);
    IChat* chat = components.getChat();
    const std::string name = Wide("U" + user);
    auto sendTo = [&](unsigned aUser, bool aToAll, const std::string& aText) {
        const std::string text = Wide(aText);
        chat->SendData(aUser, name.data(), static_cast<int>(name.size()), text.data(),
                       static_cast<int>(text.size()), aToAll);
    };
    auto send = [&](const std::string& aText) { sendTo(0, true, aText); };
    if (options.reply) peer.reply = send;
    peer.privateStream = options.privateStream;
    if (options.echo)
        peer.echo = [&, toAll = options.privateStream](unsigned aSender, const char* aName,
                                                       int aNameLength, const char* aText,
                                                       int aTextLength) {
            chat->SendData(aSender, aName, aNameLength, aText, aTextLength, toAll);
        };
    // The other senders run from the stream's start until the leave has been asked for.
    std::atomic<bool> sendersGo{false}, sendersStop{false};
    std::atomic<unsigned long> sentByOthers{0};
    std::vector<std::thread> senders;
    for (unsigned s = 0; s < options.senders; ++s)
        senders.emplace_back([&, s] {
            while (!sendersGo && !sendersStop)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            for (unsigned long k = 0; !sendersStop; ++k) {
                send("x" + std::to_string(s) + "." + std::to_string(k));
                ++sentByOthers;
                // Paced, so that the library's queue does not grow without bound.
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
    struct JoinSenders {
        std::atomic<bool>& stop;
        std::vector<std::thread>& threads;
        void operator()() {
            stop = true;
            for (std::thread& thread : threads)
                if (thread.joinable()) thread.join();
        }
        ~JoinSenders() { (*this)(); }
    } joinSenders{sendersStop, senders};
    ManagerSink managerSink(peer);
    std::unique_ptr<TestConfSite> site;
    if (options.site) {
        TestConfSite::Config config;
        config.joinReply = "<result><return>0</return>" + join.substr(std::strlen("<reply>"));
        config.joinReply.replace(config.joinReply.size() - std::strlen("</reply>"),
                                 std::strlen("</reply>"), "</result>");
        site.reset(new TestConfSite(config));
        IConfManager* manager = getConfManager();
        if (!site->Started() || !manager) return 1;
        manager->SetSink(&managerSink);
        // Site, login, lookup and join, as the client's dialog does them.
        char subject[256] = {}, password[256] = {}, host[256] = {}, start[256] = {}, end[256] = {};
        int subjectLength = 255, passwordLength = 255, hostLength = 255, startLength = 255,
            endLength = 255, attendees = 0, needLogin = 0;
        ConfStatus status;
        int step = manager->SetSite(site->Url().c_str(), false);
        if (step == 0) step = manager->Login(config.user.c_str(), config.password.c_str());
        if (step == 0)
            step = manager->GetConfInfoEx("123456", subject, subjectLength, password,
                                          passwordLength, host, hostLength, start, startLength, end,
                                          endLength, status, attendees, needLogin);
        if (step == 0) step = manager->JoinConf("123456", "", ("U" + user).c_str());
        if (step != 0) {
            std::fprintf(stderr, "chat_peer: the site refused, %d\n", step);
            return 1;
        }
    } else {
        components.getConfClient()->JoinConference(join.c_str(), static_cast<int>(join.size()));
    }
    if (!peer.WaitFor([](Peer& p) { return p.m_joinResult == 0; }, left())) return 1;
    Say("joined");

    // Probes until the other is heard to hear this one; the all-users channel may come late.
    while (!peer.WaitFor([](Peer& p) { return p.m_heardBack; }, std::chrono::milliseconds(20))) {
        if (left().count() <= 0) return 1;
        bool heard = peer.WaitFor([](Peer& p) { return p.m_heard; }, std::chrono::milliseconds(0));
        send(heard ? "q" : "p");
    }
    send("q");
    Say("streaming");
    sendersGo = true;
    for (unsigned long i = 0; i < options.count; ++i) {
        const std::string text = "m" + std::to_string(i);
        if (options.privateStream)
            sendTo(peer.m_other, false, text);
        else
            send(text);
        if (options.paceUsec > 0)
            std::this_thread::sleep_for(std::chrono::microseconds(options.paceUsec));
    }
    if (!options.teardown.empty()) {
        Say(peer.Result().c_str());
        joinSenders();
        if (options.teardown == "exit-in-leave") {
            components.getConfClient()->LeaveConference(0);
            Say("left");
            std::exit(0);
        }
        if (options.teardown == "exit-in-callback") {
            peer.exitInCallback = true;
            peer.WaitFor([](Peer&) { return false; }, left());
            return 1;
        }
        if (options.teardown == "exit-on-thread") {
            std::thread([] {
                Say("left");
                std::exit(0);
            }).detach();
            peer.WaitFor([](Peer&) { return false; }, left());
            return 1;
        }
        releaseSDK();
        Say("left");
        return 0;
    }
    if (options.leaveEarly) {
        Say(peer.Result().c_str());
        components.getConfClient()->LeaveConference(0);
        bool left = peer.WaitFor([](Peer& p) { return p.m_left; }, std::chrono::seconds(10));
        joinSenders();
        Say("left");
        components.setConfClient(nullptr);
        components.setChatSink(nullptr);
        releaseSDK();
        return left ? 0 : 1;
    }
    const unsigned long expected = options.count;
    peer.WaitFor([&](Peer& p) { return p.m_next >= expected; }, left());
    // The other threads' first messages are handed in before the done, so the other hears
    // them before it: ten from each.
    while (sentByOthers < 10ul * options.senders && left().count() > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Done when both are: this one says so until it has heard the other say it too.
    do {
        send("d");
    } while (!peer.WaitFor([](Peer& p) { return p.m_heardDone; }, std::chrono::milliseconds(20)) &&
             left().count() > 0);
    send("d");
    bool ok = peer.WaitFor([](Peer& p) { return p.m_heardDone; }, std::chrono::milliseconds(0));
    Say(peer.Result().c_str());

    components.getConfClient()->LeaveConference(0);
    const bool leftInTime =
        peer.WaitFor([](Peer& p) { return p.m_left; }, std::chrono::seconds(10));
    joinSenders();
    std::printf("left%s%s\n", ok ? "" : " without the other's done", leftInTime ? "" : " late");
    std::fflush(stdout);
    ok = ok && leftInTime;
    components.setConfClient(nullptr);
    components.setChatSink(nullptr);
    releaseSDK();
    return ok ? 0 : 1;
}
