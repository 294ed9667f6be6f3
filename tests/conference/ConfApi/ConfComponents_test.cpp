// The exported entry points over the library root, on the test's thread standing for the
// client's GUI thread. Each test starts and ends released.
#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <sstream>
#include <string>
#include <thread>

#include "conference/AS/IASComponent.h"
#include "conference/Audio_mac/IAudioComponent.h"
#include "conference/ConfApi/ConfSDKManager.h"
#include "conference/ConfClient/IConfClientComponent.h"
#include "conference/ConfController/IConfControllerComponent.h"
#include "conference/Ds/IDSComponent.h"
#include "conference/FT/IFTComponent.h"
#include "conference/IOSAdapter/CConferenceInstance.h"
#include "conference/IOSAdapter/CIOSAdapter.h"
#include "conference/Video/IVideoComponent.h"
#include "conference/WebAccess/WebLastError.h"
#include "h/SDKInterfaces/interfaces.h"
#include "support/LogCapture.h"
#include "support/NullConfClientSink.h"
#include "support/ThreadTestUtil.h"
#include "util/framework/RtThread.h"
#include "util/framework/RtThreadManager.h"
#include "util/h/RtThreadInterface.h"

namespace {

// Sinks are only compared by address here; the components never call them in these tests.
struct Sinks {
    // Each member is one object whose callbacks do nothing, so its address alone tells which sink
    // a component holds. The sinks live as locals of a test and are gone when its body returns.
    struct : IChatSink {
        int OnReceiveData(unsigned int, const char*, int, const char*, int, bool) override {
            return 0;
        }
        void OnReceivePermission(int) override {}
    } chat;
    NullConfClientSink client;
    struct : IAudioSink {
        void OnOpenAudioConfirm(bool) override {}
        void OnUpdateDeviceStatus(unsigned long, bool, bool) override {}
        void OnSyncVoipCodec(int) override {}
        void OnAudioParamChanged(int, short, short, short) override {}
    } audio;
    struct : IVideoSink {
        void OnVideoData(const unsigned char*, int, int) override {}
        void OnOpenVideo(int) override {}
        void OnNewVideo(unsigned long, unsigned long) override {}
        void OnVideoClose(unsigned long) override {}
        void OnDeviceUpdate(unsigned long, unsigned long, int) override {}
        void OnResolutionChanged(unsigned long, int, int) override {}
        void OnChangeResolution(unsigned long, int, int) override {}
        void OnChannelLiveUpdate(unsigned long, int) override {}
        void OnSendTo323Channel(unsigned long, int) override {}
        void OnSendMyVideoTo323(int) override {}
        void OnEnrollCompleted() override {}
        void OnChannelPauseUpdate(unsigned long, int) override {}
    } video;
    struct : IDsSink {
        void OnCommend(void*) override {}
    } ds;
    struct : IASSink {
        void OnStartDeskTop_Browser() override {}
        void OnStopDeskTop_Browser() override {}
        void OnInitialize_Browser(int, int) override {}
        void OnRecieveData_Browser(void*, int, SendDataType) override {}
        void OnApplyDeskTopControl(bool) override {}
        void OnApplyDeskTopControlRqst(unsigned int) override {}
        void PushKeybMouseData2UI(_tagActionNode*) override {}
        void OnApplyDeskTopGrantCtrlRqst() override {}
        void OnCancleApplyDeskTopCtrlRqst() override {}
        void OnApplyCancleCtrl() override {}
        void OnAdmissionControl(int) override {}
        void OnAsSharefailure(int) override {}
        void OnDecodeMode_Browser(bool) override {}
    } as;
    struct : IFtSink {
        void OnFT_FileInfo(const std::string&, const std::string&, const std::string&, unsigned int,
                           const std::string&, const std::string&, unsigned int, unsigned int,
                           unsigned int) override {}
        void OnFT_DownLoadFile(int, unsigned short, int) override {}
        void OnFT_UpdateFile(int, unsigned short, int) override {}
        void OnFT_DeleteFile(int) override {}
        void OnFT_DownLoadResult(int, int) override {}
        void OnFT_UpdateResult(int, int) override {}
    } ft;
};

// What the components hold now, in the record's order less chat (which shows no sink).
struct HeldSinks {
    // The order of these fields is a rule: Held(), Expected() and the tests fill them by position,
    // and because all are void* the compiler would accept two swapped ones. Note that ds and as
    // come before ft.
    void* client;
    void* audio;
    void* video;
    void* ds;
    void* as;
    void* ft;
    bool operator==(const HeldSinks& o) const {
        return client == o.client && audio == o.audio && video == o.video && ds == o.ds &&
               as == o.as && ft == o.ft;
    }
};

// The test framework finds this by its name and argument type, and prints a failed comparison with
// named addresses instead of raw bytes.
void PrintTo(const HeldSinks& h, std::ostream* os) {
    *os << "{client=" << h.client << " audio=" << h.audio << " video=" << h.video << " ds=" << h.ds
        << " as=" << h.as << " ft=" << h.ft << "}";
}

// Looked up afresh on each call, since a new initialisation replaces the components and a pointer
// kept from before would name the old ones.
tagComponentSet* Components() {
    return CIOSAdapter::GetInstance()->GetControllerComponent()->GetComponentSet();
}

// Call it only while the library is initialised: neither the set nor its components are checked
// for null. The tests call it straight after a setter without waiting, so they also require that a
// setter has taken effect when it returns.
HeldSinks Held() {
    tagComponentSet* set = Components();
    return {set->m_pConfClient->GetSink(), set->m_pAudio->GetSink(), set->m_pVideo->GetSink(),
            set->m_pDS->GetSink(),         set->m_pAS->GetSink(),    set->m_pFT->GetSink()};
}

// Held() turns interface pointers into void*, while this turns pointers to the derived objects
// into void*. The two match only while the interface lies at the start of the object, so a sink
// type given another base in front would need a cast to its interface here.
HeldSinks Expected(Sinks& s) { return {&s.client, &s.audio, &s.video, &s.ds, &s.as, &s.ft}; }

// Setters keep what they are given beyond a release, so this writes null over every stored sink,
// chat included, although Held() can't show that one.
void ClearAllSinks() {
    ConfComponents c;
    c.setChatSink(nullptr);
    c.setConfClient(nullptr);
    c.setAudioSink(nullptr);
    c.setVideoSink(nullptr);
    c.setDsSink(nullptr);
    c.setAsSink(nullptr);
    c.setFtSink(nullptr);
}

// getAs() is null after an initialisation too, so its part says nothing about the release; the
// other getters carry the check.
bool AllGettersNull() {
    ConfComponents c;
    return !c.getConfClient() && !c.getChat() && !c.getAudio() && !c.getVideo() && !c.getDs() &&
           !c.getFt() && !c.getAs() && !c.GetConfClientInstance() && !getConfManager();
}

// Before the first initialisation this yields the test's own thread, afterwards the library's, so
// callers ask again rather than rely on an earlier thread id.
CRtThread* MainThread() { return CRtThreadManager::Instance()->GetThread(0); }

// The search goes on one character after each hit, so overlapping hits count: "aa" is found twice
// in "aaa". An empty part counts the text's length plus one.
size_t CountOf(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class ConfComponentsTest : public ::testing::Test {
protected:
    // Runs after a failed ASSERT as well. The release comes first, so the nulls are only stored.
    // Without the clearing, the next test's first setter would hand its components the addresses
    // of this test's destroyed sinks.
    void TearDown() override {
        releaseSDK();
        ClearAllSinks();
    }
};

TEST_F(ConfComponentsTest, EveryGetterIsNullWhenReleasedAndGetAsAlways) {
    EXPECT_TRUE(AllGettersNull());
    ASSERT_EQ(0, initSDK());
    ConfComponents c;
    EXPECT_NE(nullptr, c.getConfClient());
    // Both getters must give the same object, not merely two that aren't null.
    EXPECT_EQ(c.getConfClient(), c.GetConfClientInstance());
    EXPECT_NE(nullptr, c.getChat());
    EXPECT_NE(nullptr, c.getAudio());
    EXPECT_NE(nullptr, c.getVideo());
    EXPECT_NE(nullptr, c.getDs());
    EXPECT_NE(nullptr, c.getFt());
    EXPECT_EQ(nullptr, c.getAs());
    EXPECT_NE(nullptr, getConfManager());
    releaseSDK();
    EXPECT_TRUE(AllGettersNull());
    releaseSDK();  // harmless when released
    EXPECT_TRUE(AllGettersNull());
}

TEST_F(ConfComponentsTest, MainThreadRunsOnAThreadOfItsOwnAndStartsOnceAcrossReinitialisations) {
    LogCapture log;
    // Until the first initialisation the main thread is the test's own, adopted.
    const bool movedBefore = !pthread_equal(MainThread()->GetThreadId(), pthread_self());
    ASSERT_EQ(0, initSDK());
    CRtThread* main = MainThread();
    ASSERT_NE(nullptr, main);
    const pthread_t first = main->GetThreadId();
    EXPECT_FALSE(pthread_equal(first, pthread_self()));

    releaseSDK();
    ASSERT_EQ(0, initSDK());
    EXPECT_TRUE(pthread_equal(first, MainThread()->GetThreadId()));
    ASSERT_EQ(0, initSDK());  // twice without a release
    EXPECT_TRUE(pthread_equal(first, MainThread()->GetThreadId()));
    EXPECT_NE(nullptr, ConfComponents().getConfClient());

    std::ostringstream begin;
    // The thread object's address is part of the text searched for, so the start of another thread
    // isn't counted.
    begin << "CRtThread::ThreadProc, begin this=" << static_cast<const void*>(main);
    // Run alone, this test sees the thread start within the capture, so one line is due. After an
    // earlier test that initialised the library, the thread already runs and the count must be 0.
    EXPECT_EQ(movedBefore ? 0u : 1u, CountOf(log.Info(), begin.str())) << log.Info();
    EXPECT_EQ(0u, CountOf(log.Info(), "m_selfThreadID==m_pMainThread->GetThreadId()"));
}

TEST_F(ConfComponentsTest, EachSetterHandsAllSevenSinksAgainANullOneAsNull) {
    ASSERT_EQ(0, initSDK());
    Sinks s;
    ConfComponents c;
    c.setChatSink(&s.chat);
    c.setConfClient(&s.client);
    c.setAudioSink(&s.audio);
    c.setVideoSink(&s.video);
    c.setDsSink(&s.ds);
    c.setAsSink(&s.as);
    c.setFtSink(&s.ft);
    EXPECT_EQ(Expected(s), Held());

    // A new initialisation makes new components, which hold nothing until the next setting;
    // that one setting hands them all seven again.
    ASSERT_EQ(0, initSDK());
    EXPECT_EQ((HeldSinks{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}), Held());
    // Audio is already null in the new components, so the proof lies in the other five fields:
    // they go from null to the stored sinks through a call that names none of them.
    c.setAudioSink(nullptr);
    HeldSinks noAudio = Expected(s);
    noAudio.audio = nullptr;
    EXPECT_EQ(noAudio, Held());
}

TEST_F(ConfComponentsTest, SinkSetWhileReleasedReachesTheNextInitialisationsComponents) {
    Sinks s;
    ConfComponents c;
    c.setConfClient(&s.client);  // released: only stored
    ASSERT_EQ(0, initSDK());
    // An initialisation by itself hands over nothing. This call for video is what carries the
    // client sink, stored earlier, to the components.
    c.setVideoSink(&s.video);
    HeldSinks expected{&s.client, nullptr, &s.video, nullptr, nullptr, nullptr};
    EXPECT_EQ(expected, Held());
}

TEST_F(ConfComponentsTest, SinksChangeHandsWithoutRacingTheMainThreadsCallbacks) {
    ASSERT_EQ(0, initSDK());
    Sinks first, second;
    ConfComponents c;
    // Set before the first read is queued, so a null seen on the main thread counts as foreign
    // too.
    c.setConfClient(&first.client);
    IRtEventQueue* main = MainThread()->GetEventQueue();
    // The main thread reads the sink as a callback would, while this thread replaces it.
    std::atomic<int> reads{0}, foreign{0};
    for (int i = 0; i < 200; ++i) {
        // The event holds references to this test's locals, so they must outlive every queued
        // event; the wait for all 200 reads below sees to that.
        main->PostEvent(threadtest::MakeEvent([&] {
            IConfClientSink* sink = Components()->m_pConfClient->GetSink();
            if (sink != &first.client && sink != &second.client) ++foreign;
            ++reads;
        }));
        // Even rounds set the second sink and odd ones the first. The last round is 199, so the
        // first sink must be the one held at the end.
        c.setConfClient(i % 2 ? &first.client : &second.client);
    }
    ASSERT_TRUE(threadtest::WaitUntil([&] { return reads == 200; }));
    EXPECT_EQ(0, foreign.load());
    EXPECT_EQ(&first.client, Components()->m_pConfClient->GetSink());
}

TEST_F(ConfComponentsTest, HardDecodingFlagReachesTheSharingComponent) {
    ASSERT_EQ(0, initSDK());
    // Both values are tried, so a component that ignores the call fails one of the two checks
    // whatever its initial value.
    CConferenceInstance::GetConferenceInstance()->SetHardDecodeSuport(true);
    EXPECT_TRUE(Components()->m_pAS->GetHardDecodeSuport());
    CConferenceInstance::GetConferenceInstance()->SetHardDecodeSuport(false);
    EXPECT_FALSE(Components()->m_pAS->GetHardDecodeSuport());
}

// Needs no fixture, as it never initialises the library.
TEST(ConfSDKManager, LastErrorIsACopyOwnedByTheCallingThread) {
    NoError();
    // This pointer is kept across the other threads' work, and this thread doesn't ask again until
    // its last use, because a further call here could change the text behind it.
    const char* mine = ConfSDKManager::GetLastError();
    EXPECT_STREQ("no error", mine);

    // Reply threads replace the text while callers read theirs: each caller keeps its own.
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        for (int i = 0; !stop; ++i) Error(i % 2 ? "site refused the request" : "timed out");
    });
    std::string seen;
    std::thread reader([&] {
        for (int i = 0; i < 2000; ++i) {
            std::string text = ConfSDKManager::GetLastError();
            // "no error" is allowed because the reader may get there before the writer's first
            // text. Anything else, such as a mix of two texts, is kept in seen, which is read only
            // after the join and so needs no lock.
            if (text != "site refused the request" && text != "timed out" && text != "no error")
                seen = text;
        }
    });
    // The reader is joined before the writer is told to stop; the other way round, its reads could
    // run with nobody replacing the text.
    reader.join();
    stop = true;
    writer.join();
    EXPECT_EQ("", seen);
    EXPECT_STREQ("no error", mine);  // untouched by the other threads
    Error("site refused the request");
    // A new call on this thread must bring the new text, so the thread's copy isn't fixed at its
    // first use.
    EXPECT_STREQ("site refused the request", ConfSDKManager::GetLastError());
    NoError();
}

}  // namespace
