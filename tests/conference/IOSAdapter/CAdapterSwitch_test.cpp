// The facades' thread switch, over recording doubles of each component interface and bound to
// a task thread that stands for the library's main thread. One table holds every operation of
// the six facades with the path it must take.
#include <gtest/gtest.h>
#include <pthread.h>

#include <climits>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "conference/IOSAdapter/CAdapterAudio.h"
#include "conference/IOSAdapter/CAdapterChat.h"
#include "conference/IOSAdapter/CAdapterConfClient.h"
#include "conference/IOSAdapter/CAdapterDs.h"
#include "conference/IOSAdapter/CAdapterFt.h"
#include "conference/IOSAdapter/CAdapterVideo.h"
#include "h/SDKInterfaces/interfaces.h"
#include "support/LogCapture.h"
#include "support/ThreadTestUtil.h"
#include "util/framework/RtThread.h"
#include "util/framework/RtThreadManager.h"
#include "util/h/RtDefines.h"

using threadtest::kPatience;
using threadtest::Latch;
using threadtest::TaskThread;

namespace {

const int kComponentResult = 42;
const int kVoid = INT_MIN;  // the operation returns nothing

struct Call {
    std::string text;
    pthread_t thread;
};

// What the doubles saw, from whichever thread they ran on.
class Recorder {
public:
    void Add(const std::string& aText) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.push_back({aText, pthread_self()});
        m_changed.notify_all();
    }
    bool WaitFor(size_t aCount) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, kPatience, [&] { return m_calls.size() >= aCount; });
    }
    std::vector<Call> Get() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls;
    }
    void Clear() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.clear();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Call> m_calls;
};

std::string Bytes(const char* aData, int aLength) {
    return aData ? std::string(aData, aLength) : std::string("(null)");
}
std::string N(long aValue) { return std::to_string(aValue); }

struct ConfClientDouble : IConfClient {
    explicit ConfClientDouble(Recorder& aRec) : rec(aRec) {}
    int JoinConference(const char* p, int n) override {
        rec.Add("JoinConference " + Bytes(p, n) + " " + N(n));
        return kComponentResult;
    }
    int LeaveConference(int r) override {
        rec.Add("LeaveConference " + N(r));
        return kComponentResult;
    }
    void GetSelfID(unsigned int* id) override {
        rec.Add("GetSelfID");
        *id = 77;
    }
    void CloseConference() override { rec.Add("CloseConference"); }
    void KickUser(unsigned int u) override { rec.Add("KickUser " + N(u)); }
    void UserRole2Host(unsigned int u) override { rec.Add("UserRole2Host " + N(u)); }
    void UserRole2Attendee(unsigned int u) override { rec.Add("UserRole2Attendee " + N(u)); }
    void SetUserRole(unsigned int, unsigned int, unsigned int) override { rec.Add("SetUserRole"); }
    void SetUserPriviledge(unsigned int, unsigned int) override { rec.Add("SetUserPriviledge"); }
    void SetUserName(unsigned int u, char* s, int n) override {
        rec.Add("SetUserName " + N(u) + " " + Bytes(s, n));
    }
    void BeginRecord(bool b) override { rec.Add("BeginRecord " + N(b)); }
    void InvitePhones(char* a, int an, char* b, int bn) override {
        rec.Add("InvitePhones " + Bytes(a, an) + " " + Bytes(b, bn));
    }
    void CancelInvitePhone(char* a, int an) override {
        rec.Add("CancelInvitePhone " + Bytes(a, an));
    }
    void CallRespose(bool s, int t, unsigned long c) override {
        rec.Add("CallRespose " + N(s) + " " + N(t) + " " + N(static_cast<long>(c)));
    }
    Recorder& rec;
};

struct ChatDouble : IChat {
    explicit ChatDouble(Recorder& aRec) : rec(aRec) {}
    int SendData(unsigned int u, const char* n, int nl, const char* t, int tl, bool all) override {
        rec.Add("SendData " + N(u) + " " + Bytes(n, nl) + " " + N(nl) + " " + Bytes(t, tl) + " " +
                N(tl) + " " + N(all));
        return kComponentResult;
    }
    void SendChatPermission(int p) override { rec.Add("SendChatPermission " + N(p)); }
    Recorder& rec;
};

struct AudioDouble : IAudio {
    explicit AudioDouble(Recorder& aRec) : rec(aRec) {}
    int OpenAudio(int v) override { return Int("OpenAudio " + N(v)); }
    void SetStatus(int v) override { rec.Add("SetStatus " + N(v)); }
    void SetConfData(IConfData*) override { rec.Add("SetConfData"); }
    void GetAudioData(unsigned char*, int* n) override {
        rec.Add("GetAudioData");
        *n = 3;
    }
    int SendData(const unsigned char*, int n) override { return Int("SendData " + N(n)); }
    void SetIsStartAudio(bool b) override { rec.Add("SetIsStartAudio " + N(b)); }
    bool GetRecordDeviceNum(int& c) override {
        c = 2;
        return Flag("GetRecordDeviceNum");
    }
    bool GetRecordDeviceName(int i, char* name) override {
        std::strcpy(name, "mic");
        return Flag("GetRecordDeviceName " + N(i));
    }
    bool SetRecordDevice(int i) override { return Flag("SetRecordDevice " + N(i)); }
    bool GetPlayoutDeviceNum(int& c) override {
        c = 1;
        return Flag("GetPlayoutDeviceNum");
    }
    bool GetPlayoutDeviceName(int i, char* name) override {
        std::strcpy(name, "speaker");
        return Flag("GetPlayoutDeviceName " + N(i));
    }
    bool SetPlayoutDevice(int i) override { return Flag("SetPlayoutDevice " + N(i)); }
    bool SetPlayoutVolume(int v) override { return Flag("SetPlayoutVolume " + N(v)); }
    int GetPlayoutVolume() override { return Int("GetPlayoutVolume"); }
    bool SetRecordVolume(int v) override { return Flag("SetRecordVolume " + N(v)); }
    int GetRecordVolume() override { return Int("GetRecordVolume"); }
    int Int(const std::string& s) {
        rec.Add(s);
        return kComponentResult;
    }
    bool Flag(const std::string& s) {
        rec.Add(s);
        return true;
    }
    Recorder& rec;
};

struct VideoDouble : IVideo {
    explicit VideoDouble(Recorder& aRec) : rec(aRec) {}
    void InitializeMyVideo(int w, int h, int f) override {
        rec.Add("InitializeMyVideo " + N(w) + " " + N(h) + " " + N(f));
    }
    void SendMyVideoData(const unsigned char*, int n, bool, int, int, bool) override {
        rec.Add("SendMyVideoData " + N(n));
    }
    void CloseMyVideo() override { rec.Add("CloseMyVideo"); }
    void OpenMyVideo() override { rec.Add("OpenMyVideo"); }
    void OpenVideo(unsigned long c) override { rec.Add("OpenVideo " + N(c)); }
    void CloseVideo(unsigned long c) override { rec.Add("CloseVideo " + N(c)); }
    void SetVideoSync(unsigned long c, int v) override {
        rec.Add("SetVideoSync " + N(c) + " " + N(v));
    }
    void EXchange(int a, int b) override { rec.Add("EXchange " + N(a) + " " + N(b)); }
    void SetLiveVideo(unsigned long c, int v) override {
        rec.Add("SetLiveVideo " + N(c) + " " + N(v));
    }
    void SetHardDecoder(unsigned long c, bool h) override {
        rec.Add("SetHardDecoder " + N(c) + " " + N(h));
    }
    void CreateLocalChannel(int v) override { rec.Add("CreateLocalChannel " + N(v)); }
    void RemoveLocalChannel(unsigned long c) override { rec.Add("RemoveLocalChannel " + N(c)); }
    void SetLocalChannelPaused(bool p) override { rec.Add("SetLocalChannelPaused " + N(p)); }
    Recorder& rec;
};

struct DsDouble : IDs {
    explicit DsDouble(Recorder& aRec) : rec(aRec) {}
    int SendCommend(void* c) override {
        rec.Add("SendCommend " + *static_cast<std::string*>(c));
        return kComponentResult;
    }
    Recorder& rec;
};

struct FtDouble : IFt {
    explicit FtDouble(Recorder& aRec) : rec(aRec) {}
    int FT_Update_File(std::string p, int& id, int s, std::string d) override {
        rec.Add("FT_Update_File " + p + " " + N(id) + " " + N(s) + " " + d);
        id = 900;
        return kComponentResult;
    }
    int FT_Cancel_DownLoadFile(int id) override { return Int("FT_Cancel_DownLoadFile " + N(id)); }
    int FT_Cancel_UpdateFile(int id) override { return Int("FT_Cancel_UpdateFile " + N(id)); }
    int FT_Delete_File(int id) override { return Int("FT_Delete_File " + N(id)); }
    int FT_Set_MaxFileSize(int m) override { return Int("FT_Set_MaxFileSize " + N(m)); }
    int FT_DownLoad_File(int id, std::string p) override {
        return Int("FT_DownLoad_File " + N(id) + " " + p);
    }
    bool FT_Get_FileInfo(int id, tagConfBrenFileInfo& info) override {
        info.m_fileName = "a.txt";
        Int("FT_Get_FileInfo " + N(id));
        return true;
    }
    int FT_CleanUpFileList() override { return Int("FT_CleanUpFileList"); }
    int FT_Set_TransferConfig(int a, int b, int c) override {
        return Int("FT_Set_TransferConfig " + N(a) + " " + N(b) + " " + N(c));
    }
    int FT_init(int a, int b, int c) override {
        return Int("FT_init " + N(a) + " " + N(b) + " " + N(c));
    }
    int Int(const std::string& s) {
        rec.Add(s);
        return kComponentResult;
    }
    Recorder& rec;
};

struct Doubles {
    Recorder rec;
    ConfClientDouble client{rec};
    ChatDouble chat{rec};
    AudioDouble audio{rec};
    VideoDouble video{rec};
    DsDouble ds{rec};
    FtDouble ft{rec};
};

// The six facades over the doubles (or over missing components), bound to one thread.
struct Facades {
    Facades(CRtThread* aMain, Doubles* d)
        : client(aMain, d ? &d->client : nullptr),
          chat(aMain, d ? &d->chat : nullptr),
          audio(aMain, d ? &d->audio : nullptr),
          video(d ? &d->video : nullptr),
          ds(aMain, d ? &d->ds : nullptr),
          ft(aMain, d ? &d->ft : nullptr) {}
    CAdapterConfClient client;
    CAdapterChat chat;
    CAdapterAudio audio;
    CAdapterVideo video;
    CAdapterDs ds;
    CAdapterFt ft;
};

// The caller's memory: the table's calls point into it, and a test scribbles over it as soon
// as a call returns.
struct Buffers {
    char join[8] = "<join/>";
    char name[3] = "Bo";
    char text[6] = "hello";
    char phone[8] = "5550100";
    char device[kDeviceNameBufferSize] = {};
    std::string command = "page 3";
    std::string path = "/tmp/a.txt";
    std::string note = "minutes";
    int count = 0;
    int fileId = 5;
    unsigned int selfId = 0;
    int audioLength = 0;
    unsigned char audioData[4] = {1, 2, 3, 4};
    tagConfBrenFileInfo info;

    void Scribble() {
        std::memset(join, 'X', sizeof(join) - 1);
        std::memset(name, 'X', sizeof(name) - 1);
        std::memset(text, 'X', sizeof(text) - 1);
        std::memset(phone, 'X', sizeof(phone) - 1);
        command = path = note = "XXXX";
    }
};

enum class Path {
    Posted,             // off the main thread: posted; returns the post's result
    PostedAnswersZero,  // posted, but always answers 0 off the main thread
    Sent,               // off the main thread: sent; returns 0 once run
    Direct,             // never moved: the component runs on the caller's thread
    Ignored,            // the facade does nothing
};

struct Row {
    const char* name;
    Path path;
    std::function<int(Facades&, Buffers&)> call;
    const char* record;  // what the component sees
    int onMain;          // the result on the main thread (kVoid: none)
};

int Flag(bool b) { return b ? 1 : 0; }

const std::vector<Row>& Table() {
    static const std::vector<Row> rows = {
        {"JoinConference", Path::Posted,
         [](Facades& f, Buffers& b) { return f.client.JoinConference(b.join, 7); },
         "JoinConference <join/> 7", kComponentResult},
        {"LeaveConference", Path::PostedAnswersZero,
         [](Facades& f, Buffers&) { return f.client.LeaveConference(3); }, "LeaveConference 3",
         kComponentResult},
        {"GetSelfID", Path::Direct,
         [](Facades& f, Buffers& b) { return f.client.GetSelfID(&b.selfId), kVoid; }, "GetSelfID",
         kVoid},
        {"CloseConference", Path::Posted,
         [](Facades& f, Buffers&) { return f.client.CloseConference(), kVoid; }, "CloseConference",
         kVoid},
        {"KickUser", Path::Posted, [](Facades& f, Buffers&) { return f.client.KickUser(5), kVoid; },
         "KickUser 5", kVoid},
        {"UserRole2Host", Path::Posted,
         [](Facades& f, Buffers&) { return f.client.UserRole2Host(6), kVoid; }, "UserRole2Host 6",
         kVoid},
        {"UserRole2Attendee", Path::Posted,
         [](Facades& f, Buffers&) { return f.client.UserRole2Attendee(7), kVoid; },
         "UserRole2Attendee 7", kVoid},
        {"SetUserRole", Path::Ignored,
         [](Facades& f, Buffers&) { return f.client.SetUserRole(1, 2, 3), kVoid; }, "", kVoid},
        {"SetUserPriviledge", Path::Ignored,
         [](Facades& f, Buffers&) { return f.client.SetUserPriviledge(1, 2), kVoid; }, "", kVoid},
        {"SetUserName", Path::Sent,
         [](Facades& f, Buffers& b) { return f.client.SetUserName(8, b.name, 2), kVoid; },
         "SetUserName 8 Bo", kVoid},
        {"BeginRecord", Path::Sent,
         [](Facades& f, Buffers&) { return f.client.BeginRecord(true), kVoid; }, "BeginRecord 1",
         kVoid},
        {"InvitePhones", Path::Sent,
         [](Facades& f, Buffers& b) { return f.client.InvitePhones(b.phone, 7, b.name, 2), kVoid; },
         "InvitePhones 5550100 Bo", kVoid},
        {"CancelInvitePhone", Path::Sent,
         [](Facades& f, Buffers& b) { return f.client.CancelInvitePhone(b.phone, 7), kVoid; },
         "CancelInvitePhone 5550100", kVoid},
        {"CallRespose", Path::Sent,
         [](Facades& f, Buffers&) { return f.client.CallRespose(true, 30, 9), kVoid; },
         "CallRespose 1 30 9", kVoid},
        {"Chat SendData", Path::Posted,
         [](Facades& f, Buffers& b) { return f.chat.SendData(3, b.name, 2, b.text, 5, true); },
         "SendData 3 Bo 2 hello 5 1", kComponentResult},
        {"SendChatPermission", Path::Posted,
         [](Facades& f, Buffers&) { return f.chat.SendChatPermission(2), kVoid; },
         "SendChatPermission 2", kVoid},
        {"OpenAudio", Path::Posted, [](Facades& f, Buffers&) { return f.audio.OpenAudio(1); },
         "OpenAudio 1", kComponentResult},
        {"SetStatus", Path::Posted,
         [](Facades& f, Buffers&) { return f.audio.SetStatus(2), kVoid; }, "SetStatus 2", kVoid},
        {"SetConfData", Path::Ignored,
         [](Facades& f, Buffers&) { return f.audio.SetConfData(nullptr), kVoid; }, "", kVoid},
        {"GetAudioData", Path::Direct,
         [](Facades& f, Buffers& b) {
             return f.audio.GetAudioData(b.audioData, &b.audioLength), kVoid;
         },
         "GetAudioData", kVoid},
        {"Audio SendData", Path::Direct,
         [](Facades& f, Buffers& b) { return f.audio.SendData(b.audioData, 4); }, "SendData 4",
         kComponentResult},
        {"SetIsStartAudio", Path::Direct,
         [](Facades& f, Buffers&) { return f.audio.SetIsStartAudio(true), kVoid; },
         "SetIsStartAudio 1", kVoid},
        {"GetRecordDeviceNum", Path::Direct,
         [](Facades& f, Buffers& b) { return Flag(f.audio.GetRecordDeviceNum(b.count)); },
         "GetRecordDeviceNum", 1},
        {"GetRecordDeviceName", Path::Direct,
         [](Facades& f, Buffers& b) { return Flag(f.audio.GetRecordDeviceName(0, b.device)); },
         "GetRecordDeviceName 0", 1},
        {"SetRecordDevice", Path::Direct,
         [](Facades& f, Buffers&) { return Flag(f.audio.SetRecordDevice(1)); }, "SetRecordDevice 1",
         1},
        {"GetPlayoutDeviceNum", Path::Direct,
         [](Facades& f, Buffers& b) { return Flag(f.audio.GetPlayoutDeviceNum(b.count)); },
         "GetPlayoutDeviceNum", 1},
        {"GetPlayoutDeviceName", Path::Direct,
         [](Facades& f, Buffers& b) { return Flag(f.audio.GetPlayoutDeviceName(0, b.device)); },
         "GetPlayoutDeviceName 0", 1},
        {"SetPlayoutDevice", Path::Direct,
         [](Facades& f, Buffers&) { return Flag(f.audio.SetPlayoutDevice(1)); },
         "SetPlayoutDevice 1", 1},
        {"SetPlayoutVolume", Path::Direct,
         [](Facades& f, Buffers&) { return Flag(f.audio.SetPlayoutVolume(60)); },
         "SetPlayoutVolume 60", 1},
        {"GetPlayoutVolume", Path::Direct,
         [](Facades& f, Buffers&) { return f.audio.GetPlayoutVolume(); }, "GetPlayoutVolume",
         kComponentResult},
        {"SetRecordVolume", Path::Direct,
         [](Facades& f, Buffers&) { return Flag(f.audio.SetRecordVolume(70)); },
         "SetRecordVolume 70", 1},
        {"GetRecordVolume", Path::Direct,
         [](Facades& f, Buffers&) { return f.audio.GetRecordVolume(); }, "GetRecordVolume",
         kComponentResult},
        {"InitializeMyVideo", Path::Direct,
         [](Facades& f, Buffers&) { return f.video.InitializeMyVideo(640, 480, 15), kVoid; },
         "InitializeMyVideo 640 480 15", kVoid},
        {"SendMyVideoData", Path::Direct,
         [](Facades& f, Buffers& b) {
             return f.video.SendMyVideoData(b.audioData, 4, true, 2, 2, false), kVoid;
         },
         "SendMyVideoData 4", kVoid},
        {"CloseMyVideo", Path::Direct,
         [](Facades& f, Buffers&) { return f.video.CloseMyVideo(), kVoid; }, "CloseMyVideo", kVoid},
        {"OpenMyVideo", Path::Direct,
         [](Facades& f, Buffers&) { return f.video.OpenMyVideo(), kVoid; }, "OpenMyVideo", kVoid},
        {"OpenVideo", Path::Direct,
         [](Facades& f, Buffers&) { return f.video.OpenVideo(11), kVoid; }, "OpenVideo 11", kVoid},
        {"CloseVideo", Path::Direct,
         [](Facades& f, Buffers&) { return f.video.CloseVideo(12), kVoid; }, "CloseVideo 12",
         kVoid},
        {"SetVideoSync", Path::Direct,
         [](Facades& f, Buffers&) { return f.video.SetVideoSync(13, 1), kVoid; },
         "SetVideoSync 13 1", kVoid},
        {"EXchange", Path::Direct,
         [](Facades& f, Buffers&) { return f.video.EXchange(1, 2), kVoid; }, "EXchange 1 2", kVoid},
        {"SetLiveVideo", Path::Direct,
         [](Facades& f, Buffers&) { return f.video.SetLiveVideo(14, 1), kVoid; },
         "SetLiveVideo 14 1", kVoid},
        {"SetHardDecoder", Path::Direct,
         [](Facades& f, Buffers&) { return f.video.SetHardDecoder(15, true), kVoid; },
         "SetHardDecoder 15 1", kVoid},
        {"CreateLocalChannel", Path::Direct,
         [](Facades& f, Buffers&) { return f.video.CreateLocalChannel(2), kVoid; },
         "CreateLocalChannel 2", kVoid},
        {"RemoveLocalChannel", Path::Direct,
         [](Facades& f, Buffers&) { return f.video.RemoveLocalChannel(16), kVoid; },
         "RemoveLocalChannel 16", kVoid},
        {"SetLocalChannelPaused", Path::Direct,
         [](Facades& f, Buffers&) { return f.video.SetLocalChannelPaused(true), kVoid; },
         "SetLocalChannelPaused 1", kVoid},
        {"SendCommend", Path::Sent,
         [](Facades& f, Buffers& b) { return f.ds.SendCommend(&b.command); }, "SendCommend page 3",
         0},
        {"FT_Update_File", Path::Posted,
         [](Facades& f, Buffers& b) { return f.ft.FT_Update_File(b.path, b.fileId, 10, b.note); },
         "FT_Update_File /tmp/a.txt 5 10 minutes", kComponentResult},
        {"FT_DownLoad_File", Path::Posted,
         [](Facades& f, Buffers& b) { return f.ft.FT_DownLoad_File(4, b.path); },
         "FT_DownLoad_File 4 /tmp/a.txt", kComponentResult},
        {"FT_Cancel_DownLoadFile", Path::Direct,
         [](Facades& f, Buffers&) { return f.ft.FT_Cancel_DownLoadFile(4); },
         "FT_Cancel_DownLoadFile 4", kComponentResult},
        {"FT_Cancel_UpdateFile", Path::Direct,
         [](Facades& f, Buffers&) { return f.ft.FT_Cancel_UpdateFile(4); },
         "FT_Cancel_UpdateFile 4", kComponentResult},
        {"FT_Delete_File", Path::Direct,
         [](Facades& f, Buffers&) { return f.ft.FT_Delete_File(4); }, "FT_Delete_File 4",
         kComponentResult},
        {"FT_Set_MaxFileSize", Path::Direct,
         [](Facades& f, Buffers&) { return f.ft.FT_Set_MaxFileSize(10); }, "FT_Set_MaxFileSize 10",
         kComponentResult},
        {"FT_Get_FileInfo", Path::Direct,
         [](Facades& f, Buffers& b) { return Flag(f.ft.FT_Get_FileInfo(4, b.info)); },
         "FT_Get_FileInfo 4", 1},
        {"FT_CleanUpFileList", Path::Direct,
         [](Facades& f, Buffers&) { return f.ft.FT_CleanUpFileList(); }, "FT_CleanUpFileList",
         kComponentResult},
        {"FT_Set_TransferConfig", Path::Direct,
         [](Facades& f, Buffers&) { return f.ft.FT_Set_TransferConfig(1, 64, 10); },
         "FT_Set_TransferConfig 1 64 10", kComponentResult},
        {"FT_init", Path::Direct, [](Facades& f, Buffers&) { return f.ft.FT_init(1, 32, 5); },
         "FT_init 1 32 5", kComponentResult},
    };
    return rows;
}

bool Moved(Path p) { return p == Path::Posted || p == Path::PostedAnswersZero || p == Path::Sent; }

// Keeps a thread's queue busy until released, so that posted calls wait behind it. The latch is
// shared with the holding event, which may still be leaving it when the hold is gone.
class Hold {
public:
    explicit Hold(CRtThread* aThread) : m_release(std::make_shared<Latch>()) {
        std::shared_ptr<Latch> release = m_release;
        aThread->GetEventQueue()->PostEvent(threadtest::MakeEvent([release] { release->Wait(); }));
    }
    ~Hold() { Release(); }
    void Release() { m_release->Open(); }

private:
    std::shared_ptr<Latch> m_release;
};

class CAdapterSwitch : public ::testing::Test {
protected:
    TaskThread main;
    Doubles doubles;
    Facades facades{main.Get(), &doubles};
    Buffers buffers;
};

TEST_F(CAdapterSwitch, OnTheMainThreadEveryOperationRunsAtOnceAndGivesTheComponentsResult) {
    for (const Row& row : Table()) {
        SCOPED_TRACE(row.name);
        doubles.rec.Clear();
        int result = 0;
        pthread_t ran{};
        main.Run([&] {
            result = row.call(facades, buffers);
            ran = pthread_self();
            // Nothing is queued: the component has run before the call returned.
            std::vector<Call> calls = doubles.rec.Get();
            if (row.path == Path::Ignored) {
                EXPECT_TRUE(calls.empty());
            } else {
                ASSERT_EQ(1u, calls.size());
                EXPECT_EQ(row.record, calls[0].text);
                EXPECT_TRUE(pthread_equal(ran, calls[0].thread));
            }
        });
        EXPECT_EQ(row.onMain, result);
    }
}

TEST_F(CAdapterSwitch, FromElsewhereAPostedCallReturnsBeforeTheComponentRunsWithItsBytesCopied) {
    for (const Row& row : Table()) {
        if (row.path != Path::Posted && row.path != Path::PostedAnswersZero) continue;
        SCOPED_TRACE(row.name);
        doubles.rec.Clear();
        Buffers caller;
        Hold busy(main.Get());
        int result = row.call(facades, caller);
        EXPECT_EQ(row.onMain == kVoid ? kVoid : 0, result);
        caller.Scribble();  // the caller reuses its memory at once
        EXPECT_TRUE(doubles.rec.Get().empty());
        busy.Release();
        ASSERT_TRUE(doubles.rec.WaitFor(1));
        std::vector<Call> calls = doubles.rec.Get();
        EXPECT_EQ(row.record, calls[0].text);
        EXPECT_TRUE(pthread_equal(main.Get()->GetThreadId(), calls[0].thread));
    }
}

TEST_F(CAdapterSwitch, FromElsewhereASentCallReturnsZeroAfterTheComponentHasRun) {
    for (const Row& row : Table()) {
        if (row.path != Path::Sent) continue;
        SCOPED_TRACE(row.name);
        doubles.rec.Clear();
        int result = row.call(facades, buffers);
        EXPECT_EQ(row.onMain == kVoid ? kVoid : 0, result);  // the component said 42
        std::vector<Call> calls = doubles.rec.Get();
        ASSERT_EQ(1u, calls.size());
        EXPECT_EQ(row.record, calls[0].text);
        EXPECT_TRUE(pthread_equal(main.Get()->GetThreadId(), calls[0].thread));
    }
}

TEST_F(CAdapterSwitch, DirectOperationsRunOnTheCallersThreadWhileTheMainThreadIsBusy) {
    Hold busy(main.Get());
    for (const Row& row : Table()) {
        if (row.path != Path::Direct && row.path != Path::Ignored) continue;
        SCOPED_TRACE(row.name);
        doubles.rec.Clear();
        EXPECT_EQ(row.onMain, row.call(facades, buffers));
        std::vector<Call> calls = doubles.rec.Get();
        if (row.path == Path::Ignored) {
            EXPECT_TRUE(calls.empty());
            continue;
        }
        ASSERT_EQ(1u, calls.size());
        EXPECT_EQ(row.record, calls[0].text);
        EXPECT_TRUE(pthread_equal(pthread_self(), calls[0].thread));
    }
    EXPECT_EQ(77u, buffers.selfId);
    EXPECT_STREQ("speaker", buffers.device);
}

// What a moved operation gives when its call cannot reach a running main thread.
void ExpectUndeliveredCalls(Facades& aFacades, Doubles& aDoubles, int aPostedResult) {
    Buffers buffers;
    for (const Row& row : Table()) {
        if (!Moved(row.path)) continue;
        SCOPED_TRACE(row.name);
        int expected = kVoid;
        if (row.onMain != kVoid) expected = row.path == Path::Posted ? aPostedResult : 0;
        EXPECT_EQ(expected, row.call(aFacades, buffers));
    }
    EXPECT_TRUE(aDoubles.rec.Get().empty());
}

TEST(CAdapterSwitchUndelivered, StoppedMainThreadQueueGivesNotInitializedAndNoComponentCall) {
    CRtThread* stopped = nullptr;
    ASSERT_EQ(RT_OK, CRtThreadManager::Instance()->CreateUserTaskThread(
                         stopped, CRtThreadManager::TF_JOINABLE, 1));
    stopped->Stop(nullptr);
    stopped->Join();
    {
        Doubles doubles;
        Facades facades(stopped, &doubles);
        ExpectUndeliveredCalls(facades, doubles, RT_ERROR_NOT_INITIALIZED);
    }
    stopped->Destory(0);
}

TEST(CAdapterSwitchUndelivered, NoMainThreadGivesMinusOneAndNoComponentCall) {
    Doubles doubles;
    Facades facades(nullptr, &doubles);
    LogCapture log;
    ExpectUndeliveredCalls(facades, doubles, -1);
    EXPECT_TRUE(log.ErrorHas("CAdapterBase::Switch2MainThread MainThread IS NULL"));
}

TEST_F(CAdapterSwitch, MovedFileOfferLeavesTheCallersIdentifierADirectOneWritesIt) {
    int fileId = 5;
    ASSERT_EQ(0, facades.ft.FT_Update_File("/tmp/a", fileId, 1, ""));
    ASSERT_TRUE(doubles.rec.WaitFor(1));
    EXPECT_EQ(5, fileId);
    main.Run(
        [&] { EXPECT_EQ(kComponentResult, facades.ft.FT_Update_File("/tmp/a", fileId, 1, "")); });
    EXPECT_EQ(900, fileId);
}

TEST_F(CAdapterSwitch, BadBuffersAreRefusedAndNothingIsPostedWhileZeroLengthsPass) {
    struct Case {
        const char* name;
        std::function<int()> call;
    };
    char bytes[4] = "abc";
    const Case refused[] = {
        {"join null with length", [&] { return facades.client.JoinConference(nullptr, 5); }},
        {"join negative length", [&] { return facades.client.JoinConference(bytes, -1); }},
        {"chat null name", [&] { return facades.chat.SendData(1, nullptr, 2, bytes, 3, true); }},
        {"chat null text", [&] { return facades.chat.SendData(1, bytes, 3, nullptr, 2, true); }},
        {"chat negative name", [&] { return facades.chat.SendData(1, bytes, -2, bytes, 3, true); }},
        {"chat negative text", [&] { return facades.chat.SendData(1, bytes, 3, bytes, -3, true); }},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_EQ(RT_ERROR_INVALID_ARG, c.call());
        int onMain = 0;
        main.Run([&] { onMain = c.call(); });
        EXPECT_EQ(RT_ERROR_INVALID_ARG, onMain);
        EXPECT_TRUE(log.ErrorHas("refused"));
    }
    main.Run([] {});  // anything posted would have run by now
    EXPECT_TRUE(doubles.rec.Get().empty());

    EXPECT_EQ(0, facades.client.JoinConference(nullptr, 0));
    EXPECT_EQ(0, facades.chat.SendData(1, nullptr, 0, bytes, 0, false));
    ASSERT_TRUE(doubles.rec.WaitFor(2));
    std::vector<Call> calls = doubles.rec.Get();
    EXPECT_EQ("JoinConference  0", calls[0].text);
    EXPECT_EQ("SendData 1  0  0 0", calls[1].text);
}

TEST_F(CAdapterSwitch, NoLogLineCarriesTheJoinTextOrAChatText) {
    char join[] = "<join key='k9secret'/>";
    char text[] = "chat-secret-words";
    LogCapture log;
    facades.client.JoinConference(join, sizeof(join) - 1);
    facades.chat.SendData(1, text, sizeof(text) - 1, text, sizeof(text) - 1, true);
    main.Run([&] {
        facades.client.JoinConference(join, sizeof(join) - 1);
        facades.chat.SendData(1, text, sizeof(text) - 1, text, sizeof(text) - 1, true);
    });
    ASSERT_TRUE(doubles.rec.WaitFor(4));
    const std::string all = log.Info() + log.Error();
    EXPECT_NE(std::string::npos, all.find("<CJNIChat::SendData>"));
    EXPECT_EQ(std::string::npos, all.find("k9secret"));
    EXPECT_EQ(std::string::npos, all.find("chat-secret"));
}

TEST_F(CAdapterSwitch, FacadesOverMissingComponentsDoNothingAndAnswerZeroOrFalse) {
    Facades empty(main.Get(), nullptr);
    for (const Row& row : Table()) {
        SCOPED_TRACE(row.name);
        int result = 0;
        main.Run([&] { result = row.call(empty, buffers); });
        EXPECT_EQ(row.onMain == kVoid ? kVoid : 0, result);
        // Moved from elsewhere, the call reaches a facade with nothing behind it.
        if (Moved(row.path)) row.call(empty, buffers);
    }
    main.Run([] {});
    EXPECT_TRUE(doubles.rec.Get().empty());
    EXPECT_EQ(0u, buffers.selfId);
    EXPECT_EQ(0, buffers.count);
    EXPECT_EQ(5, buffers.fileId);
}

}  // namespace
