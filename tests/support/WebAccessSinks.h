/*
 * Turns the callbacks of two web-service clients into lines of text that a test can compare. Each
 * sink formats its arguments and adds the line to the log it inherits, which stores it with the
 * calling thread's id under a mutex. Tests read copies of the log, or wait until it holds enough
 * calls. The conference sink also takes ownership of the meeting records it receives and deletes
 * them in its destructor.
 */
#ifndef WEB_ACCESS_SINKS_H
#define WEB_ACCESS_SINKS_H

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "conference/WebAccess/IWebAcessSink.h"
#include "conference/WebAccess/IWebBaseSink.h"
#include "support/ThreadTestUtil.h"

// Recording sinks of the two web-service clients: each call becomes one line of text (in the
// order of the calls) with the thread it came on; the test reads them on its own thread.
class CallLog {
public:
    struct Call {
        std::string text;
        std::thread::id thread;
    };
    void Add(const std::string& aText) {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The id is taken here, so Add has to run on the callback's own thread.
        m_calls.push_back({aText, std::this_thread::get_id()});
    }
    // Returns a copy, so the caller can go through it without holding the mutex.
    std::vector<Call> Calls() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        // The temporary copy lives until the loop ends, and the mutex is already free by then.
        for (const Call& call : Calls()) texts.push_back(call.text);
        return texts;
    }
    size_t Count() const { return Calls().size(); }
    // Satisfied by at least aCount calls since the last Clear: with 3 in the log, waiting for 2
    // succeeds at once.
    bool WaitFor(size_t aCount) const {
        return threadtest::WaitUntil([&] { return Count() >= aCount; });
    }
    void Clear() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.clear();
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Call> m_calls;
};

class RecordingBaseSink : public IWebBaseSink, public CallLog {
public:
    // Only the result is noted; OnSiteInfo below also writes the site's name and id.
    void OnSiteInfoEx(int aResult, const WASiteInfo&, void*) override {
        Add("SiteInfoEx " + std::to_string(aResult));
    }
    void OnChangePassword(int aResult) override { Add("ChangePassword " + std::to_string(aResult)); }
    void OnServiceList(int aResult, const std::vector<WAService>& aServices) override {
        // Result 0 and one service of kind 2 named "x" give "ServiceList 0 [2 x]"; an empty list
        // leaves just "ServiceList 0".
        std::string text = "ServiceList " + std::to_string(aResult);
        for (const WAService& s : aServices)
            text += " [" + std::to_string(s.kind) + " " + s.serviceName + "]";
        Add(text);
    }
    void OnServerList(int aResult, const std::vector<WAServer>& aServers) override {
        std::string text = "ServerList " + std::to_string(aResult);
        for (const WAServer& s : aServers)
            text += " [" + std::to_string(s.type) + " " + s.address + "]";
        Add(text);
    }
    void OnVersionUpdate(int aResult, const CRtString& aUrl) override {
        Add("VersionUpdate " + std::to_string(aResult) + " " + aUrl);
    }
    // Fields are parted by single blanks, so an empty one shows as two blanks in a row.
    void OnCKUpdateInfo(int aResult, const WACKUpdateInfo& aInfo) override {
        Add("CKUpdateInfo " + std::to_string(aResult) + " " + aInfo.updatable + " " +
            aInfo.latestVersion + " " + aInfo.updateUrl);
    }
    // The URL comes before the version here, the reverse of CKUpdateInfo.
    void OnTerminalUpdateInfo(int aResult, const WATerminalUpdateInfo& aInfo) override {
        Add("TerminalUpdateInfo " + std::to_string(aResult) + " " + aInfo.updateUrl + " " +
            aInfo.latestVersion);
    }
    void OnSiteInfo(int aResult, const WASiteInfo& aInfo) override {
        Add("SiteInfo " + std::to_string(aResult) + " " + aInfo.siteName + " " +
            std::to_string(aInfo.siteId));
    }
};

class RecordingConfSink : public IWebAcessSink, public CallLog {
public:
    ~RecordingConfSink() override {
        // Each record is deleted once per entry in `kept`, so a record must not be handed over
        // twice or appear in both lists.
        for (WAConfInfo* conf : kept) delete conf;
    }
    void OnSetXMLString(char* aText, int aLength) override {
        // Built from the length, so the text needs no terminating zero.
        Add("SetXMLString " + std::to_string(aLength) + " " + std::string(aText, aLength));
    }
    // These three leave no line, so WaitFor does not count them.
    void OnRequest() override {}
    void OnWriteFile() override {}
    void OnConfState() override {}
    void OnJoinConference(int aResult, unsigned int aRequest, CRtString& aUrl, CRtString& aLoader,
                          CRtString& aIni, CRtString& aPs) override {
        // Bars keep the four strings apart even when one is empty or holds blanks: "JoinConference
        // 0 5|url||ini|ps" has an empty loader.
        Add("JoinConference " + std::to_string(aResult) + " " + std::to_string(aRequest) + "|" +
            aUrl + "|" + aLoader + "|" + aIni + "|" + aPs);
    }
    void OnGetConferenceList(int aResult, unsigned int aRequest,
                             const std::vector<WAConfInfo*>& aOwn,
                             const std::vector<WAConfInfo*>& aPublic,
                             const CRtString& aSiteName) override {
        std::string text = "ConferenceList " + std::to_string(aResult) + " " +
                           std::to_string(aRequest) + " " + aSiteName + " own:";
        // Own meetings show their join URL as well, public ones only the id: "ConferenceList 0 4
        // site own: 11@url public: 12".
        for (WAConfInfo* c : aOwn) text += " " + c->confId + "@" + c->attendeeJoinUrl;
        text += " public:";
        for (WAConfInfo* c : aPublic) text += " " + c->confId;
        // Stored before Add: `kept` has no lock of its own, and a test that has seen the line
        // through the log's mutex can then read the records.
        kept.insert(kept.end(), aOwn.begin(), aOwn.end());
        kept.insert(kept.end(), aPublic.begin(), aPublic.end());
        Add(text);
    }
    void OnStartConference(int aResult, unsigned int aRequest, CRtString& aUrl,
                           CRtString& aLoader, CRtString& aIni, CRtString& aPs) override {
        Add("StartConference " + std::to_string(aResult) + " " + std::to_string(aRequest) + "|" +
            aUrl + "|" + aLoader + "|" + aIni + "|" + aPs);
    }
    void OnScheduleConference(int aResult, unsigned int aRequest, const CRtString& aConfId,
                              const CRtString& aJoinUrl) override {
        Add("ScheduleConference " + std::to_string(aResult) + " " + std::to_string(aRequest) +
            " " + aConfId + " " + aJoinUrl);
    }
    // Fixed answers that are not logged.
    int Web_GetLoginUserRole() override { return 0; }
    int Web_GetLoginUserMonitor() override { return 0; }

    // Clear empties the log but not this list, so the records stay valid until the sink is
    // destroyed; tests must not delete them.
    std::vector<WAConfInfo*> kept;  // the records the sink took over
};

#endif
