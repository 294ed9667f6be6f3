#ifndef FAKE_CONF_MANAGER_H
#define FAKE_CONF_MANAGER_H

#include <atomic>

#include "client/fakesdk/FakeLibraryThread.h"
#include "h/SDKInterfaces/interfaces.h"

// Stands in for the library's conference manager. The site calls answer at once from
// FakeSdk::Script() on the caller's thread; JoinConf and LeaveConf return 0 and report through
// the sink from the manager's own library thread, as the real one does. Every call is recorded
// in FakeSdk::Calls() with its arguments as the UTF-8 text it received.
class FakeConfManager : public IConfManager {
public:
    FakeConfManager();
    ~FakeConfManager() override;

    // Calls the sink from the library thread, as a leave reported by the server would.
    void FireLeave(int errorCode);
    void FireJoin(int result);
    FakeLibraryThread& LibraryThread() { return m_thread; }
    IConfManagerSink* Sink() const { return m_sink.load(); }

    void SetSink(IConfManagerSink* sink) override;
    int SetSite(const char* url, bool async) override;
    void GetSiteInfo(char*, int&, char*, int&, char*, int&, char*, int&, char*, int&) override;
    void GetSiteName(char* buffer, int length) override;
    int GetSiteId() override;
    int GetLoginUserRole() override;
    int GetLoginUserMonitor() override;
    int Login(const char* user, const char* password) override;
    int LogOff() override;
    void GetConfList() override;
    int GetConfInfo(const char* confId, char* subject, int& subjectLength, char* password,
                    int& passwordLength, char* host, int& hostLength, char* start, int& startLength,
                    char* end, int& endLength, ConfStatus& status) override;
    int GetConfInfoEx(const char* confId, char* subject, int& subjectLength, char* password,
                      int& passwordLength, char* host, int& hostLength, char* start,
                      int& startLength, char* end, int& endLength, ConfStatus& status,
                      int& attendeeAmount, int& needLogin) override;
    int JoinConf(const char* confId, const char* password, const char* nickName) override;
    int LeaveConf() override;
    int StartConf(const char* confId, const char* password, const char* nickName) override;
    int CloseConf() override;
    int ScheduleReservedConf(const char*, const char*, int, const char*, const char*, int, int, int,
                             BREN_BandWidth, BREN_Resolution, BREN_AudioMode, const char*, bool,
                             BREN_H323_Resolution, BREN_H323_BandWidth, BREN_H323_VideoEncode,
                             BREN_H323_AudioEncode) override;
    int ScheduleImmediatelyConf(const char*, const char*, int, unsigned int, int) override;
    void* GetAudio(BrenNotifySink*) override;
    void* GetConfCtrl(BrenNotifySink*) override;
    void* GetChat(BrenNotifySink*) override;
    void* GetVideo(BrenNotifySink*) override;
    void* GetAs(BrenNotifySink*) override;
    void* GetDs(BrenNotifySink*) override;
    void* GetFt(BrenNotifySink*) override;
    void* GetMp(BrenNotifySink*) override;
    void* GetRecord(BrenNotifySink*) override;

private:
    std::atomic<IConfManagerSink*> m_sink{nullptr};
    // Declared last, so destroyed first: the queued reports run while the sink is still known.
    FakeLibraryThread m_thread;
};

#endif
