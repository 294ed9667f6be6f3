#ifndef CFT_H
#define CFT_H

#include <string>

#include "conference/FT/CSendOrRece.h"
#include "h/SDKInterfaces/IComponentBaseEx.h"
#include "h/SDKInterfaces/interfaces.h"
#include "util/confcli/ISessionClient.h"
#include "util/confcli/ISessionClientSink.h"
#include "util/confcli/IShareDataSink.h"
#include "util/h/RtMutex.h"
#include "util/h/RtTimerWrapper.h"

// File transfer: offers a local file to the conference block by block through shared data,
// lists the files others offer and downloads them where the application says. Two 1 ms pumps
// move one block each per tick and a 30 s timer searches for pending downloads; they, the
// session's callbacks, offers and downloads run on the library's main thread. The facade
// leaves the other operations on the caller's thread, so every entry point holds one
// component lock over the engine's lists (recursive: a sink may call back in).
class CFt : public IFt,
            public IComponentBaseEx,
            public ISessionClientSink,
            public IShareDataSink,
            public CRtTimerWrapperSink {
public:
    CFt();

    int FT_Update_File(std::string aPath, int& aHandle, int aSize,
                       std::string aDescription) override;
    int FT_Cancel_DownLoadFile(int aHandle) override;
    int FT_Cancel_UpdateFile(int aHandle) override;
    int FT_Delete_File(int aHandle) override;
    int FT_Set_MaxFileSize(int aMegabytes) override;
    int FT_DownLoad_File(int aHandle, std::string aSavePath) override;
    // True, with the entry copied, when the handle is listed.
    bool FT_Get_FileInfo(int aHandle, tagConfBrenFileInfo& aInfo) override;
    int FT_CleanUpFileList() override;
    int FT_Set_TransferConfig(int aUnused, int aBlockKilobytes, int aMaxMegabytes) override;
    int FT_init(int aUnused, int aBlockKilobytes, int aMaxMegabytes) override;
    virtual ~CFt();

    virtual void SetSink(IFtSink* aSink);
    IFtSink* GetSink();
    int Attach(ISessionClient* aSession) override;
    int Detach(int aReason) override;
    int GetComponentType() override;
    void SetUserInfo(const CBrenRosterInfo& aInfo) override;
    void SetSecurity(bool) override {}
    void BeginRecord(bool) override {}
    void SetH323UserInside(bool) override {}

    void OnEnrollConfirm(int aResult, const CBrenSID& aUserID, const CBrenSID& aSecond,
                         const CBrenSID& aLast) override;
    void OnDetach(int aReason) override;
    void OnRosterUpdate(unsigned int, const CUpdateSessRoster*) override {}
    void OnUpdateResource(unsigned int, const CUpdateResource*) override {}
    void OnChannelUpdate(unsigned int aCount, const CUpdateChannel* aUpdates) override;
    void OnUserStatus(const CBrenSID&, const CBrenSID&, unsigned int, unsigned int) override {}
    void OnReceiveData(const CBrenSID& aSrcID, const CBrenSID& aDstID, DATA_Priority aPriority,
                       unsigned int aDataFlag, unsigned int aLength, unsigned char* aData) override;
    void OnQueryUserID(const CBrenSID&, const CBrenSID&) override {}

    void OnSendShareDataConfirm(unsigned int, unsigned int, int) override {}
    void OnRetrieveShareDataConfirm(unsigned int aFileHandle, unsigned int aBlockHandle,
                                    unsigned int aLength, unsigned char* aData) override;

    void OnTimer(CRtTimerWrapper* aId) override;

    // One tick of both pumps and the search timer's turn, as the timers run them; for a
    // caller that drives the component without a timer queue.
    void TickPumps();
    void FireSearchTimer();

    int GetBlockSize() const { return m_blockSize; }
    long long GetMaxFileSize() const { return m_engine->m_maxFileSize; }
    unsigned int GetState() const { return m_engine->m_state; }

private:
    void StartUploadTimer();
    void StopUploadTimer();
    void StartDownloadTimer();
    void StopDownloadTimer();
    void ExecutePendingDownloads();
    void PumpDownload();
    void PumpUpload();
    void SearchDownloads();
    int UpdateResult(int aCode, int aHandle);
    int DownloadResult(int aCode, int aHandle);
    void ForgetSession();
    int SetTransfer(int aBlockKilobytes, int aMaxMegabytes);

    CRtTimerWrapper m_downloadTimer;
    CRtTimerWrapper m_uploadTimer;
    CRtTimerWrapper m_searchTimer;
    unsigned char m_readBuffer[CSendOrRece::kReadBufferSize];
    CSendOrRece* m_engine;  // owned
    int m_blockSize;
    CRtMutexThreadRecursive m_lock;

    CFt(const CFt&) = delete;
    CFt& operator=(const CFt&) = delete;
};

#endif
