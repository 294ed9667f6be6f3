#ifndef FAKE_SDK_H
#define FAKE_SDK_H

#include <functional>
#include <string>
#include <vector>

#include "h/SDKInterfaces/interfaces.h"

class FakeConfManager;

// The answers the fake conference manager gives. Set on the test's thread before the calls
// they script; a manager made by a later initSDK answers from the same script.
struct FakeConfScript {
    int setSiteResult = 0;
    int loginResult = 0;
    int confInfoResult = 0;
    std::string subject, password, host, startTime, endTime;
    ConfStatus status = ConfStatus(0);
    int attendeeAmount = 0;
    int needLogin = 0;
    int joinResult = 0;   // reported through OnJoinConf after JoinConf
    int leaveResult = 0;  // reported through OnLeaveConf after LeaveConf
    bool answerJoin = true;
    bool answerLeave = true;
};

// The sinks the client handed over through ConfComponents, as the components would hold them.
struct FakeSinks {
    IChatSink* chat = nullptr;
    IConfClientSink* confClient = nullptr;
    IAudioSink* audio = nullptr;
    IVideoSink* video = nullptr;
    IDsSink* ds = nullptr;
    IASSink* as = nullptr;
    IFtSink* ft = nullptr;
};

// The fake library's state: the entry points of the real one act on it, and the tests script
// it and read back, in order, every call the client made ("SetSite(http://a,false)").
class FakeSdk {
public:
    static FakeConfScript& Script();
    static void Reset();  // a fresh script, no calls; the library must be released

    static void Record(const std::string& call);
    static std::vector<std::string> Calls();
    static void ClearCalls();
    // The calls whose names begin with prefix, in order.
    static std::vector<std::string> CallsNamed(const std::string& prefix);

    static FakeConfManager* Manager();  // the current manager, or null
    static int InitCount();
    static int ReleaseCount();
    static FakeSinks Sinks();

    // The call interfaces the getters of ConfComponents hand out; null unless a test sets them.
    static void SetConfClient(IConfClient* client);
    static void SetChat(IChat* chat);
    static void SetAudio(IAudio* audio);
    static void SetVideo(IVideo* video);
    static void SetDs(IDs* ds);

    // Runs call on the current manager's library thread (nothing when the library is released).
    static void Post(std::function<void()> call);
    static void Drain();
};

#endif
