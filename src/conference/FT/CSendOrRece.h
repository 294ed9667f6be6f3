#ifndef CSEND_OR_RECE_H
#define CSEND_OR_RECE_H

#include <deque>
#include <list>
#include <map>

#include "Common/BrenSessionCommon/CBrenRosterInfo.h"
#include "Common/BrenSessionCommon/CBrenSID.h"
#include "conference/FT/CDownloadFileList.h"
#include "conference/FT/CUploadFileList.h"
#include "conference/FT/FtTypes.h"
#include "h/SDKInterfaces/interfaces.h"
#include "util/confcli/ISessionClient.h"
#include "util/h/RtMutex.h"
#include "util/h/RtString.h"

class CFTPdu;
class CFTPduShareFileRequest;
class CFTPduFileStatus;
class CFTPduSearchFileResponse;

// The transfer engine: offered files, downloads, the file list the application sees and the
// two task queues the pumps empty. The queues have a lock of their own and may be used from
// any thread; everything else is used under the component's lock.
class CSendOrRece {
public:
    enum { kWindow = 4, kAnnouncedBlockSize = 0x10000, kReadBufferSize = 65536 };

    CSendOrRece();
    ~CSendOrRece();

    // 10015 without a session, else the session's answer.
    int SendPdu(CFTPdu& aPdu, const CBrenSID& aDestination);
    // A name as it goes out: through the conference cipher when it can be. False when the
    // conference is secured and the name cannot be encrypted: it must not go out.
    bool EncryptData(const CRtString& aText, CRtString& aOut);
    CRtString DecryptData(const CRtString& aText);
    static CRtString GetFileName(const CRtString& aPath);
    static bool IsFileExist(const CRtString& aPath);
    // A received "name?time" split in two; a text too short for the time is all name.
    static void SplitNameAndTime(const CRtString& aText, CRtString& aName, CRtString& aTime);

    CUploadFileList* FindUpload(unsigned int aHandle);
    CUploadFileList* FindUpload(const CRtString& aPath);
    CDownloadFileList* FindDownload(unsigned int aHandle);
    CDownloadFileList* FindDownload(const CBrenSID& aSource, const CRtString& aName);
    void DeleteUpload(unsigned int aHandle);

    void PushUploadTaskItem(TASK_ITEM* aItem);
    void PushDownloadTaskItem(TASK_ITEM* aItem);
    bool PopUploadTaskItem(TASK_ITEM** aItem);
    bool PopDownloadTaskItem(TASK_ITEM** aItem);
    size_t UploadTaskCount();
    size_t DownloadTaskCount();
    void ClearTask();
    void ClearUpload();
    void ClearDownload();
    void CloseUpload() {}
    void CloseDownload() {}

    // Reads the offer's next blocks (at most the window) and queues them; how many.
    unsigned int QueueWindow(CUploadFileList& aOffer);
    // Queues one block of the offer again: false when it could not be read.
    bool QueueBlock(CUploadFileList& aOffer, unsigned int aBlock);
    void NextUploadFile();
    int ExecutePendingUploads();
    void SendShareDataConfirm(unsigned int aFileHandle, const CRtString& aDescription,
                              unsigned int aBlockHandle, int aSendResult);
    // Every block stored: the offer goes to everyone.
    void AnnounceOffer(CUploadFileList& aOffer);
    void OnShareFile(const CBrenSID& aSource, CFTPduShareFileRequest* aPdu);
    void OnCancelorDeleteFile(const CBrenSID& aSource, CFTPduFileStatus* aPdu);
    void OnResponseSearchFile(const CBrenSID& aSource, CFTPduSearchFileResponse* aPdu);
    // 10001 when the name may not go out.
    int SendFileStatus(const CRtString& aName, unsigned int aHandle, int aReason,
                       const CBrenSID& aDestination);
    // A search (for an offer or a download) to the destination identifier.
    int SendSearch(const CRtString& aName, unsigned int aHandle, unsigned short aType);
    int SendShareFileResponse(const CRtString& aName, unsigned int aHandle,
                              const CBrenSID& aDestination);
    void AddFileInfo(const tagConfBrenFileInfo& aInfo);
    void RemoveFileInfo(int aHandle) { m_fileList.erase(aHandle); }

    unsigned int m_state;
    long long m_maxFileSize;
    ISessionClient* m_session;  // not owned; null when detached
    CBrenSID m_allChannel;
    CBrenSID m_destination;
    std::list<CUploadFileList*> m_uploads;      // owned
    std::list<CDownloadFileList*> m_downloads;  // owned
    unsigned char m_readBuffer[kReadBufferSize];
    _FT_DATA_BLOCK m_image;
    CBrenRosterInfo m_userInfo;
    int m_downloadRate;
    int m_uploadRate;
    IFtSink* m_pFtSink;  // not owned
    std::map<int, tagConfBrenFileInfo> m_fileList;

private:
    static bool SameNode(const CBrenSID& aOne, const CBrenSID& aOther);
    bool IsSecured();

    CRtMutexThread m_taskMutex;
    std::deque<TASK_ITEM*> m_downloadTasks RT_GUARDED_BY(m_taskMutex);  // owned
    std::deque<TASK_ITEM*> m_uploadTasks RT_GUARDED_BY(m_taskMutex);    // owned

    CSendOrRece(const CSendOrRece&) = delete;
    CSendOrRece& operator=(const CSendOrRece&) = delete;
};

#endif
