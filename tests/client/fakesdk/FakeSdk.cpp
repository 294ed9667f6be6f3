/*
 * Holds the one state behind the library's entry points and the FakeSdk calls with which tests
 * script and inspect it. A client's calls come in through initSDK, getConfManager and
 * ConfComponents and leave a line in the record, except for the component getters, which just
 * return what a test set. initSDK makes the manager and releaseSDK destroys it; in between, Post
 * and Drain reach its library thread. The mutex guards only the record and the sinks, so script,
 * components and counters must be set while no other thread uses them.
 */
#include "client/fakesdk/FakeSdk.h"

#include <memory>
#include <mutex>

#include "client/fakesdk/FakeConfManager.h"

namespace {

struct State {
    std::mutex mutex;
    std::vector<std::string> calls;  // guarded by mutex
    FakeSinks sinks;                 // guarded by mutex
    FakeConfScript script;
    std::unique_ptr<FakeConfManager> manager;
    int initCount = 0;
    int releaseCount = 0;
    IConfClient* confClient = nullptr;
    IChat* chat = nullptr;
    IAudio* audio = nullptr;
    IVideo* video = nullptr;
    IDs* ds = nullptr;
};

State& state() {
    static State* s = new State;  // outlives every exit handler that may still record
    return *s;
}

// Every setter hands all current sinks to the components again, as the library's does.
void storeSink(const char* name, void (*store)(FakeSinks&, void*), void* sink) {
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        store(state().sinks, sink);
    }
    // Record locks the same non-recursive mutex, so the block above has to release it first.
    FakeSdk::Record(std::string(name) + (sink ? "(sink)" : "(null)"));
}

}  // namespace

FakeConfScript& FakeSdk::Script() { return state().script; }

// Leaves the sinks, the components and the init and release counts as they are; a test that checks
// the counts has to compare against their earlier values.
void FakeSdk::Reset() {
    state().script = FakeConfScript();
    ClearCalls();
}

void FakeSdk::Record(const std::string& call) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().calls.push_back(call);
}

std::vector<std::string> FakeSdk::Calls() {
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().calls;
}

void FakeSdk::ClearCalls() {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().calls.clear();
}

std::vector<std::string> FakeSdk::CallsNamed(const std::string& prefix) {
    std::vector<std::string> named;
    // Calls() returns a copy, so the lock is not held during the search. The match is on the
    // leading text alone: "Open" finds both "OpenAudio(1)" and "OpenVideo(7)", while "OpenVideo("
    // finds only the latter.
    for (const std::string& call : Calls()) {
        if (call.compare(0, prefix.size(), prefix) == 0) {
            named.push_back(call);
        }
    }
    return named;
}

FakeConfManager* FakeSdk::Manager() { return state().manager.get(); }
int FakeSdk::InitCount() { return state().initCount; }
int FakeSdk::ReleaseCount() { return state().releaseCount; }

FakeSinks FakeSdk::Sinks() {
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().sinks;
}

void FakeSdk::SetConfClient(IConfClient* client) { state().confClient = client; }
void FakeSdk::SetChat(IChat* chat) { state().chat = chat; }
void FakeSdk::SetAudio(IAudio* audio) { state().audio = audio; }
void FakeSdk::SetVideo(IVideo* video) { state().video = video; }
void FakeSdk::SetDs(IDs* ds) { state().ds = ds; }

void FakeSdk::Post(std::function<void()> call) {
    // With no manager the call is dropped without being run, so a test must not wait for its
    // effect.
    if (FakeConfManager* manager = Manager()) {
        manager->LibraryThread().Post(std::move(call));
    }
}

void FakeSdk::Drain() {
    if (FakeConfManager* manager = Manager()) {
        manager->LibraryThread().Drain();
    }
}

// The library's exported entry points, over the fake state.

int initSDK() {
    FakeSdk::Record("initSDK()");
    ++state().initCount;
    // A second initSDK without a release replaces the manager: the new one is built first, then
    // the old one is destroyed, which runs its queued calls and joins its thread.
    state().manager.reset(new FakeConfManager);
    return 0;
}

IConfManager* getConfManager() {
    FakeSdk::Record("getConfManager()");
    return state().manager.get();
}

void releaseSDK() {
    FakeSdk::Record("releaseSDK()");
    ++state().releaseCount;
    // Blocks until the library thread has run what was queued. The stored pointer is already null
    // by then, so whatever those calls Post through FakeSdk is dropped.
    state().manager.reset();
}

IConfClient* ConfComponents::GetConfClientInstance() { return state().confClient; }

void ConfComponents::setChatSink(IChatSink* sink) {
    // The lambda captures nothing and so converts to the plain function pointer storeSink takes.
    // The cast must name the same type as the parameter, because the sink travels as void*.
    storeSink(
        "setChatSink", [](FakeSinks& s, void* p) { s.chat = static_cast<IChatSink*>(p); }, sink);
}

void ConfComponents::setConfClient(IConfClientSink* sink) {
    storeSink(
        "setConfClient",
        [](FakeSinks& s, void* p) { s.confClient = static_cast<IConfClientSink*>(p); }, sink);
}

void ConfComponents::setAudioSink(IAudioSink* sink) {
    storeSink(
        "setAudioSink", [](FakeSinks& s, void* p) { s.audio = static_cast<IAudioSink*>(p); }, sink);
}

void ConfComponents::setVideoSink(IVideoSink* sink) {
    storeSink(
        "setVideoSink", [](FakeSinks& s, void* p) { s.video = static_cast<IVideoSink*>(p); }, sink);
}

void ConfComponents::setDsSink(IDsSink* sink) {
    storeSink(
        "setDsSink", [](FakeSinks& s, void* p) { s.ds = static_cast<IDsSink*>(p); }, sink);
}

void ConfComponents::setAsSink(IASSink* sink) {
    storeSink(
        "setAsSink", [](FakeSinks& s, void* p) { s.as = static_cast<IASSink*>(p); }, sink);
}

void ConfComponents::setFtSink(IFtSink* sink) {
    storeSink(
        "setFtSink", [](FakeSinks& s, void* p) { s.ft = static_cast<IFtSink*>(p); }, sink);
}

IConfClient* ConfComponents::getConfClient() { return state().confClient; }
IChat* ConfComponents::getChat() { return state().chat; }
IAudio* ConfComponents::getAudio() { return state().audio; }
IVideo* ConfComponents::getVideo() { return state().video; }
IDs* ConfComponents::getDs() { return state().ds; }
// Null whatever the test does, as FakeSdk has no setter for this component or the next.
IFt* ConfComponents::getFt() { return nullptr; }
IAS* ConfComponents::getAs() { return nullptr; }
