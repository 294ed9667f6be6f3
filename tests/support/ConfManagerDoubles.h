#ifndef CONF_MANAGER_DOUBLES_H
#define CONF_MANAGER_DOUBLES_H

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "conference/ConfApi/CConfManagerCore.h"
#include "conference/ConfClient/IConfClientComponent.h"
#include "support/ThreadTestUtil.h"
#include "support/WorkerTimers.h"

// Doubles around the conference manager: its sink and a conference client component that
// record each call as one line with the thread it came on, and a conference-client sink of
// the client program's kind.
namespace confmanagertest {

class Lines {
public:
    struct Line {
        std::string text;
        std::thread::id thread;
    };
    void Add(const std::string& aText) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back({aText, std::this_thread::get_id()});
    }
    std::vector<Line> All() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lines;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const Line& line : All()) texts.push_back(line.text);
        return texts;
    }
    size_t Count() const { return All().size(); }
    bool WaitFor(size_t aCount, std::chrono::milliseconds aLimit = threadtest::kPatience) const {
        return threadtest::WaitUntil([&] { return Count() >= aCount; }, aLimit);
    }
    bool WaitForText(const std::string& aText) const {
        return threadtest::WaitUntil([&] {
            for (const std::string& text : Texts())
                if (text == aText) return true;
            return false;
        });
    }
    void Clear() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.clear();
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Line> m_lines;
};

inline std::string Str(const char* aText) { return aText ? aText : "(null)"; }

class RecordingManagerSink : public IConfManagerSink, public Lines {
public:
    void OnConfListItem(int aResult, const char* aConfId, const char* aName, const char* aPassword,
                        const char* aHostName, int aConfType, int aDuration, const char* aStartTime,
                        const char* aEndTime, int aServiceType, int aExtra, int aStatus) override {
        Add("Item " + std::to_string(aResult) + " " + Str(aConfId) + " " + Str(aName) + " " +
            Str(aPassword) + " " + Str(aHostName) + " " + std::to_string(aConfType) + " " +
            std::to_string(aDuration) + " [" + Str(aStartTime) + "] [" + Str(aEndTime) + "] " +
            std::to_string(aServiceType) + " " + std::to_string(aExtra) + " " +
            std::to_string(aStatus));
    }
    void OnConfListItemEx(int aResult, unsigned int aCount, const char* aConfId, const char*,
                          const char*, const char*, int, int, const char*, const char*, int,
                          int aExtra, int) override {
        Add("ItemEx " + std::to_string(aResult) + " " + std::to_string(aCount) + " " +
            Str(aConfId) + " " + std::to_string(aExtra));
    }
    void OnScheduleConfResult(int aResult, const char* aText) override {
        Add("Schedule " + std::to_string(aResult) + " " + Str(aText));
    }
    void OnJoinConf(int aResult) override { Add("JoinConf " + std::to_string(aResult)); }
    void OnLeaveConf(int aCode) override { Add("LeaveConf " + std::to_string(aCode)); }
    void OnSiteInfoResult(int aResult) override { Add("SiteInfo " + std::to_string(aResult)); }
};

// The client program's conference-client sink.
class RecordingClientSink : public IConfClientSink, public Lines {
public:
    void OnCallAtt(bool aStart, int aSeconds, unsigned long aCaller) override {
        Add("CallAtt " + std::to_string(aStart) + " " + std::to_string(aSeconds) + " " +
            std::to_string(aCaller));
    }
    void OnCallingResponseAtt(int aUser) override {
        Add("CallingResponseAtt " + std::to_string(aUser));
    }
    void OnJoinConference(int aResult) override {
        Add("JoinConference " + std::to_string(aResult));
    }
    void OnLeaveConference(int aReason) override {
        Add("LeaveConference " + std::to_string(aReason));
    }
    void OnReconnectServer(int aResult) override {
        Add("ReconnectServer " + std::to_string(aResult));
    }
    void OnRosterInfoUpdate(UpdateRosterInfoType aType, unsigned long aUser, const char* aName,
                            int aLength, unsigned long aKinds) override {
        Add("Roster " + std::to_string(aType) + " " + std::to_string(aUser) + " " +
            std::string(aName ? aName : "", aName ? aLength : 0) + " " + std::to_string(aKinds));
    }
    void OnUpdateUserPriviledge(USER_PRIVILEDGE_TYPE aType, bool aSet) override {
        Add("Priviledge " + std::to_string(aType) + " " + std::to_string(aSet));
    }
    void OnBeginRecordFailed(bool aStart) override {
        Add("BeginRecordFailed " + std::to_string(aStart));
    }
    void OnRecordNotify(bool aOn) override { Add("RecordNotify " + std::to_string(aOn)); }
    void OnInvitePhoneConfirm(const char* aNumber, int aLength, bool aOk) override {
        Add("InvitePhoneConfirm " + std::string(aNumber, aLength) + " " + std::to_string(aOk));
    }
    void OnUserRoleUpdate(unsigned long aUser, unsigned long aRole) override {
        Add("Role " + std::to_string(aUser) + " " + std::to_string(aRole));
    }
};

// A conference client component without a client: it keeps its sink and records the calls
// the manager makes, with the join text's bytes.
class FakeConfClientComponent : public IConfClientComponent, public Lines {
public:
    FakeConfClientComponent() : IConfClientComponent(nullptr) {}

    int JoinConference(const char* aParam, int aLength) override {
        Add("JoinConference " + std::string(aParam, static_cast<size_t>(aLength)));
        return 0;
    }
    int LeaveConference(int aReason) override {
        Add("LeaveConference " + std::to_string(aReason));
        return 0;
    }
    void CloseConference() override { Add("CloseConference"); }
    void SetSink(IConfClientSink* aSink) override {
        std::lock_guard<std::mutex> lock(m_sinkMutex);
        m_pSink = aSink;
    }
    IConfClientSink* GetSink() override {
        std::lock_guard<std::mutex> lock(m_sinkMutex);
        return m_pSink;
    }

private:
    std::mutex m_sinkMutex;
    IConfClientSink* m_pSink = nullptr;
};

// A synchronous lookup runs on the HTTP client's worker after the replies it is still
// delivering: once it returns, deleting the manager cancels no request that is finishing.
inline void LetRepliesSettle(IConfManager& aManager) {
    int none = 0;
    ConfStatus status;
    aManager.GetConfInfo("settle", nullptr, none, nullptr, none, nullptr, none, nullptr, none,
                         nullptr, none, status);
    // The answer's connection is closed after the caller has it, in the same turn of the worker.
    workertest::OnWorker([] {});
}

// The manager core with the test's conference client; it gives the component its sink back
// as the library's manager does before it goes.
class TestManager : public CConfManagerCore {
public:
    ~TestManager() override { RestoreConfClientSink(); }
    IConfClient* GetConfClientInstance() override { return client; }
    IConfClient* client = nullptr;
};

}  // namespace confmanagertest

#endif
