#ifndef CCONF_MANAGER_CORE_H
#define CCONF_MANAGER_CORE_H

#include <atomic>
#include <memory>

#include "h/SDKInterfaces/interfaces.h"
#include "util/h/RtString.h"

class CConfWebAccess;
class InnerConfClientSink;
struct WAConfInfo;

// The conference manager: sets the site, logs in, looks conferences up through the web-access
// adapter, and joins and leaves them through the conference client with the site's raw join
// reply. Join and leave results reach the sink through a relay installed on the conference
// client component.
//
// Threads: the site requests run on the caller's thread; join, leave and close on the library's
// main thread, where the relay is made, installed and called; the list and scheduling results
// come on the site client's worker. The sink pointer is the only field more than one thread
// touches and is atomic; the adapter guards its own.
class CConfManagerCore : public IConfManager {
public:
    // Reads the optional start files and may run a site request and a login on this thread.
    CConfManagerCore();
    // The relay goes with the manager: a subclass first gives the component its sink back
    // (RestoreConfClientSink) on the main thread.
    ~CConfManagerCore() override;

    void SetSink(IConfManagerSink* aSink) override;
    int SetSite(const char* aUrl, bool aAsync) override;
    void GetSiteInfo(char* aSiteName, int& aSiteNameLength, char* aClientName,
                     int& aClientNameLength, char* aUpdateUrl, int& aUpdateUrlLength,
                     char* aLatestVersion, int& aLatestVersionLength, char* aExtra,
                     int& aExtraLength) override;
    void GetSiteName(char* aBuffer, int aLength) override;
    int GetSiteId() override;
    int GetLoginUserRole() override;
    int GetLoginUserMonitor() override;
    // Both texts empty logs off: the site forgets the user, and no request is sent.
    int Login(const char* aUser, const char* aPassword) override;
    int LogOff() override;
    void GetConfList() override;
    int GetConfInfo(const char* aConfId, char* aSubject, int& aSubjectLength, char* aPassword,
                    int& aPasswordLength, char* aHostName, int& aHostNameLength, char* aStartTime,
                    int& aStartTimeLength, char* aEndTime, int& aEndTimeLength,
                    ConfStatus& aStatus) override;
    int GetConfInfoEx(const char* aConfId, char* aSubject, int& aSubjectLength, char* aPassword,
                      int& aPasswordLength, char* aHostName, int& aHostNameLength, char* aStartTime,
                      int& aStartTimeLength, char* aEndTime, int& aEndTimeLength,
                      ConfStatus& aStatus, int& aAttendeeAmount, int& aNeedLogin) override;
    // The outcome also reaches the sink's OnJoinConf: -5 without a conference client or when
    // the site gave no join reply, else the conference client's result.
    int JoinConf(const char* aConfId, const char* aPassword, const char* aNickName) override;
    int LeaveConf() override;
    int StartConf(const char* aConfId, const char* aPassword, const char* aNickName) override;
    int CloseConf() override;
    int ScheduleReservedConf(
        const char* aSubject, const char* aPassword, int aKind, const char* aStartTime,
        const char* aEndTime, int aHidden, int aPattern, int aMaxAmount, BREN_BandWidth aBandWidth,
        BREN_Resolution aResolution, BREN_AudioMode aAudioMode, const char* aAudioTransmission,
        bool aH323, BREN_H323_Resolution aH323Resolution, BREN_H323_BandWidth aH323BandWidth,
        BREN_H323_VideoEncode aH323VideoEncode, BREN_H323_AudioEncode aH323AudioEncode) override;
    int ScheduleImmediatelyConf(const char* aSubject, const char* aPassword, int aUnused,
                                unsigned int aDuration, int aMaxAmount) override;
    void* GetAudio(BrenNotifySink*) override { return nullptr; }
    void* GetConfCtrl(BrenNotifySink*) override { return nullptr; }
    void* GetChat(BrenNotifySink*) override { return nullptr; }
    void* GetVideo(BrenNotifySink*) override { return nullptr; }
    void* GetAs(BrenNotifySink*) override { return nullptr; }
    void* GetDs(BrenNotifySink*) override { return nullptr; }
    void* GetFt(BrenNotifySink*) override { return nullptr; }
    void* GetMp(BrenNotifySink*) override { return nullptr; }
    void* GetRecord(BrenNotifySink*) override { return nullptr; }

    // The conference client of the library's components (an IConfClientComponent), or null.
    virtual IConfClient* GetConfClientInstance() = 0;

    // From the web-access adapter.
    virtual void OnSiteInfo(int aResult);
    // Once per conference, then once with a count of 0 and no record at the end or on failure.
    virtual void OnGetConfList(int aResult, unsigned long aCount, const WAConfInfo* aInfo);
    virtual void OnScheduleConf(int aResult, const char* aText);
    virtual void OnSetSite(int aResult);

    IConfManagerSink* Sink() const { return m_pSink.load(); }

protected:
    // Gives the conference client component the sink it had before the relay, if the relay is
    // still installed; on the main thread, before the relay is deleted.
    void RestoreConfClientSink();
    // Ends the adapter's requests and callbacks before the subclass goes.
    void ShutdownWebAccess();

private:
    int JoinOrStart(const char* aConfId, const char* aPassword, const char* aNickName, bool aStart);
    // Makes the relay on first use and installs it on the component; false without one.
    bool InstallRelay(IConfClient* aClient);
    void ReportJoin(int aResult);
    void ReadStartFiles();

    InnerConfClientSink* m_pRelaySink;             // owned; made on the main thread, used there
    std::unique_ptr<CConfWebAccess> m_pWebAccess;  // owned
    std::atomic<IConfManagerSink*> m_pSink;        // not owned
    CRtString m_joinXml;
    CRtString m_confInfoText;

    CConfManagerCore(const CConfManagerCore&) = delete;
    CConfManagerCore& operator=(const CConfManagerCore&) = delete;
};

#endif
