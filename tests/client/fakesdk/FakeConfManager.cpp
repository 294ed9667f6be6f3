/*
 * Plays the conference manager from a script: calls are recorded as text through FakeSdk::Record,
 * and the answers to SetSite, Login and the conference queries come from FakeSdk::Script().
 * Joining and leaving answer in two steps: the call returns 0 at once, and the scripted result
 * reaches the sink as a task posted to m_thread. The sink is a shared atomic pointer, set by
 * SetSink and read when such a task runs.
 */
#include "client/fakesdk/FakeConfManager.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "client/fakesdk/FakeSdk.h"

namespace {

// Building a std::string from a null pointer is undefined, so null gets a visible mark of its own
// in the record.
std::string text(const char* s) { return s ? std::string(s) : std::string("<null>"); }

// As the library copies: at most length bytes, no terminator, the length left as given.
void copyOut(const std::string& value, char* buffer, int length) {
    // The smaller of the two sizes is copied: "Weekly" into a length of 4 gives "Week", while into
    // 10 it fills 6 bytes and leaves the other 4 as the caller had them.
    if (buffer && length > 0) {
        std::memcpy(buffer, value.data(), std::min<size_t>(size_t(length), value.size()));
    }
}

}  // namespace

FakeConfManager::FakeConfManager() = default;

FakeConfManager::~FakeConfManager() = default;

void FakeConfManager::FireLeave(int errorCode) {
    m_thread.Post([this, errorCode] {
        // The sink is loaded when the task runs, not when it is posted, so an event still queued
        // after SetSink(null) is dropped and one queued before a change of sink goes to the new
        // one. The error code is fixed at posting.
        if (IConfManagerSink* sink = m_sink.load()) {
            sink->OnLeaveConf(errorCode);
        }
    });
}

void FakeConfManager::FireJoin(int result) {
    m_thread.Post([this, result] {
        // Same rule as in FireLeave: the sink current at delivery gets the result, and without one
        // nothing happens.
        if (IConfManagerSink* sink = m_sink.load()) {
            sink->OnJoinConf(result);
        }
    });
}

void FakeConfManager::SetSink(IConfManagerSink* sink) {
    FakeSdk::Record(sink ? "SetSink(sink)" : "SetSink(null)");
    m_sink.store(sink);
}

int FakeConfManager::SetSite(const char* url, bool async) {
    FakeSdk::Record("SetSite(" + text(url) + "," + (async ? "true" : "false") + ")");
    return FakeSdk::Script().setSiteResult;
}

void FakeConfManager::GetSiteInfo(char*, int&, char*, int&, char*, int&, char*, int&, char*, int&) {
    // The buffers and lengths stay exactly as the caller passed them.
    FakeSdk::Record("GetSiteInfo()");
}

void FakeConfManager::GetSiteName(char* buffer, int length) {
    FakeSdk::Record("GetSiteName()");
    if (buffer && length > 0) {
        // Clears the whole buffer, so the caller reads an empty name with a terminator at any
        // positive length.
        std::memset(buffer, 0, size_t(length));
    }
}

int FakeConfManager::GetSiteId() { return 0; }
int FakeConfManager::GetLoginUserRole() { return 0; }
int FakeConfManager::GetLoginUserMonitor() { return 0; }

int FakeConfManager::Login(const char* user, const char* password) {
    FakeSdk::Record("Login(" + text(user) + "," + text(password) + ")");
    // A login with both strings empty counts as logging out and gives 0 even when the script makes
    // logins fail. A null argument does not count, so it gets the scripted result.
    const bool logOut = user && password && !*user && !*password;
    return logOut ? 0 : FakeSdk::Script().loginResult;
}

int FakeConfManager::LogOff() {
    FakeSdk::Record("LogOff()");
    return 0;
}

void FakeConfManager::GetConfList() { FakeSdk::Record("GetConfList()"); }

int FakeConfManager::GetConfInfo(const char* confId, char* subject, int& subjectLength,
                                 char* password, int& passwordLength, char* host, int& hostLength,
                                 char* start, int& startLength, char* end, int& endLength,
                                 ConfStatus& status) {
    // The shorter query has no room for these two values, so they are received here and dropped.
    // The record shows "GetConfInfoEx" for either query.
    int attendees = 0;
    int needLogin = 0;
    return GetConfInfoEx(confId, subject, subjectLength, password, passwordLength, host, hostLength,
                         start, startLength, end, endLength, status, attendees, needLogin);
}

int FakeConfManager::GetConfInfoEx(const char* confId, char* subject, int& subjectLength,
                                   char* password, int& passwordLength, char* host, int& hostLength,
                                   char* start, int& startLength, char* end, int& endLength,
                                   ConfStatus& status, int& attendeeAmount, int& needLogin) {
    FakeSdk::Record("GetConfInfoEx(" + text(confId) + ")");
    const FakeConfScript& script = FakeSdk::Script();
    // A scripted failure returns before any output is written, so the caller's buffers, status and
    // counts keep their old values.
    if (script.confInfoResult != 0) {
        return script.confInfoResult;
    }
    copyOut(script.subject, subject, subjectLength);
    copyOut(script.password, password, passwordLength);
    copyOut(script.host, host, hostLength);
    copyOut(script.startTime, start, startLength);
    copyOut(script.endTime, end, endLength);
    status = script.status;
    attendeeAmount = script.attendeeAmount;
    needLogin = script.needLogin;
    return 0;
}

int FakeConfManager::JoinConf(const char* confId, const char* password, const char* nickName) {
    FakeSdk::Record("JoinConf(" + text(confId) + "," + text(password) + "," + text(nickName) + ")");
    const FakeConfScript& script = FakeSdk::Script();
    // With answerJoin off the join stays pending, as no OnJoinConf comes until a test calls
    // FireJoin itself. The return value is 0 even when joinResult is a failure, which only the
    // sink gets to see.
    if (script.answerJoin) {
        FireJoin(script.joinResult);
    }
    return 0;
}

int FakeConfManager::LeaveConf() {
    FakeSdk::Record("LeaveConf()");
    const FakeConfScript& script = FakeSdk::Script();
    // Works like the join: the result goes to the sink through FireLeave, or not at all when
    // answerLeave is off.
    if (script.answerLeave) {
        FireLeave(script.leaveResult);
    }
    return 0;
}

int FakeConfManager::StartConf(const char* confId, const char* password, const char* nickName) {
    // Unlike JoinConf, this posts no event to the sink.
    FakeSdk::Record("StartConf(" + text(confId) + "," + text(password) + "," + text(nickName) +
                    ")");
    return 0;
}

int FakeConfManager::CloseConf() {
    FakeSdk::Record("CloseConf()");
    return 0;
}

int FakeConfManager::ScheduleReservedConf(const char*, const char*, int, const char*, const char*,
                                          int, int, int, BREN_BandWidth, BREN_Resolution,
                                          BREN_AudioMode, const char*, bool, BREN_H323_Resolution,
                                          BREN_H323_BandWidth, BREN_H323_VideoEncode,
                                          BREN_H323_AudioEncode) {
    // None of the arguments reach the record, so a test can tell that the call was made but not
    // with what.
    FakeSdk::Record("ScheduleReservedConf()");
    return 0;
}

int FakeConfManager::ScheduleImmediatelyConf(const char*, const char*, int, unsigned int, int) {
    FakeSdk::Record("ScheduleImmediatelyConf()");
    return 0;
}

// No feature object is handed out by this getter or those below; the sink passed in is ignored and
// the call is not recorded.
void* FakeConfManager::GetAudio(BrenNotifySink*) { return nullptr; }
void* FakeConfManager::GetConfCtrl(BrenNotifySink*) { return nullptr; }
void* FakeConfManager::GetChat(BrenNotifySink*) { return nullptr; }
void* FakeConfManager::GetVideo(BrenNotifySink*) { return nullptr; }
void* FakeConfManager::GetAs(BrenNotifySink*) { return nullptr; }
void* FakeConfManager::GetDs(BrenNotifySink*) { return nullptr; }
void* FakeConfManager::GetFt(BrenNotifySink*) { return nullptr; }
void* FakeConfManager::GetMp(BrenNotifySink*) { return nullptr; }
void* FakeConfManager::GetRecord(BrenNotifySink*) { return nullptr; }
