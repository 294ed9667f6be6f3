/*
 * Moves files both ways over a conference session: API calls and session callbacks change the
 * engine's lists and task queues, and timer ticks drain those queues. An offer queues its first
 * window of blocks; each block sent is confirmed to the engine, which queues more and announces
 * the file once all are stored. A download is a chain in which the arrival of one block queues the
 * request for the next. User info has to be set before Attach, and the pumps send nothing until
 * OnEnrollConfirm has set the enrolled state. A drop keeps the lists for resuming, while leaving
 * for good empties them.
 */
#include "conference/FT/CFt.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "Common/BrenSessionCommon/CSessRosterInfo.h"
#include "Common/BrenSessionCommon/CUpdateChannel.h"
#include "Common/apppdu/CFTPdu.h"
#include "Common/apppdu/CFTPduFileStatus.h"
#include "Common/apppdu/CFTPduSearchFileResponse.h"
#include "Common/apppdu/CFTPduShareFileRequest.h"
#include "h/SDKInterfaces/tagComponetNode.h"
#include "util/h/RtDebug.h"
#include "util/h/RtDefines.h"
#include "util/h/RtMessageBlock.h"
#include "util/h/RtTimeValue.h"

namespace {
enum { OPT_FIRST_FILE = 4357, kChannelTypeAll = 30 };
const char kAllChannel[] = "def_channel_all";
// 65536 bytes, both the starting block size and the ceiling SetTransfer puts on a larger request.
const int kDefaultBlockSize = 0x10000;
typedef CRtMutexGuardT<CRtMutexThreadRecursive> Guard;

// The field widths make the text 19 characters long for a four-digit year, as in "2024- 3- 7
// 09:05:02", where month and day are padded with a space. CSendOrRece::SplitNameAndTime cuts
// exactly that many characters off the end of an announced name, so the format and that length
// have to change together.
CRtString TimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    std::snprintf(text, sizeof(text), "%4d-%2d-%2d %02d:%02d:%02d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return CRtString(text);
}

// Bytes per second of one pump turn, by processor time as the rates have always been taken.
void StoreRate(std::clock_t aStart, unsigned int aBytes, int& aRate) {
    // clock() counts millionths of a second on POSIX systems, so 65536 bytes over 500 ticks give
    // 65536 / 0.0005 = 131072000 bytes per second. A turn too short to register a tick keeps the
    // previous rate, which also avoids dividing by zero.
    double seconds = static_cast<double>(std::clock() - aStart) / 1000000.0;
    if (seconds != 0) aRate = static_cast<int>(aBytes / seconds);
}
}  // namespace

// The engine lives exactly as long as this object, which is why the other methods use m_engine
// without a null check.
CFt::CFt() : m_engine(new CSendOrRece), m_blockSize(kDefaultBlockSize) {
    std::memset(m_readBuffer, 0, sizeof(m_readBuffer));
}

// The timers are cancelled before anything is torn down, because their ticks work on the engine.
// ForgetSession then takes this object out of the session as its sink, and only after that are the
// engine and its lists deleted.
CFt::~CFt() {
    StopUploadTimer();
    StopDownloadTimer();
    m_searchTimer.Cancel();
    Guard guard(m_lock);
    ForgetSession();
    delete m_engine;
}

void CFt::StartUploadTimer() {
    RT_INFO_TRACE("CFt::StartUploadTimer");
    m_uploadTimer.Schedule(this, CRtTimeValue(0, 1000), 0);
}

void CFt::StopUploadTimer() {
    RT_INFO_TRACE("CFt::StopUploadTimer");
    m_uploadTimer.Cancel();
}

void CFt::StartDownloadTimer() {
    RT_INFO_TRACE("CFt::StartDownloadTimer() enter.");
    m_downloadTimer.Schedule(this, CRtTimeValue(0, 1000), 0);
}

void CFt::StopDownloadTimer() { m_downloadTimer.Cancel(); }

// Runs with the lock held when the session is enrolled again after a drop. OnDetach has emptied
// the task queues, so each unfinished download needs a new first request here; the search timer
// asks about them as well, 30 seconds later.
void CFt::ExecutePendingDownloads() {
    if (m_engine->m_downloads.empty()) return;
    m_searchTimer.Schedule(this, CRtTimeValue(30, 0), 1);
    // A download cut by the drop goes on from the block after the last one written.
    for (CDownloadFileList* download : m_engine->m_downloads) {
        if (!download->IsValid() || !download->IsVisited() || !download->StillNeed()) continue;
        // 0xFFFFFFFF stands for no block written yet. With a first block of 100, a download that
        // has written nothing asks for 100, and one that last wrote 104 asks for 105.
        unsigned int next = download->GetCurrBlockHandle() == 0xFFFFFFFF
                                ? download->GetStartBlockHandle()
                                : download->GetCurrBlockHandle() + 1;
        m_engine->PushDownloadTaskItem(
            new TASK_ITEM(TASK_ITEM::kRetrieve, download->GetFileHandle(), next));
        StartDownloadTimer();
    }
}

void CFt::SetSink(IFtSink* aSink) {
    Guard guard(m_lock);
    m_engine->m_pFtSink = aSink;
}

IFtSink* CFt::GetSink() {
    Guard guard(m_lock);
    return m_engine->m_pFtSink;
}

int CFt::GetComponentType() { return COMPONENT_TYPE_FT; }

// Has to be called before Attach, which enrolls with the node id taken from this info.
void CFt::SetUserInfo(const CBrenRosterInfo& aInfo) {
    Guard guard(m_lock);
    m_engine->m_userInfo = aInfo;
}

// A session other than the held one replaces it and gets its own reference. A null argument, or
// the same session again, enrolls once more over the held session without counting a second
// reference; with no session held at all, null is an error. The outcome of enrolling arrives in
// OnEnrollConfirm.
int CFt::Attach(ISessionClient* aSession) {
    Guard guard(m_lock);
    if (aSession && aSession != m_engine->m_session) {
        ForgetSession();
        aSession->AddReference();
        m_engine->m_session = aSession;
    }
    if (!m_engine->m_session) return RT_ERROR_INVALID_ARG;
    ISessionClient* session = m_engine->m_session;
    session->OpenWith(this);
    session->OpenWithShareSink(this);
    CSessRosterInfo own(m_engine->m_userInfo.GetNodeId(), 0, CRtString());
    session->Enroll(0, nullptr, own, 0);
    return RT_OK;
}

// The member is cleared first, so a callback made while the sinks are being removed finds no
// session. The reference goes last because the calls before it still need the object alive.
// Calling this with no session does nothing.
void CFt::ForgetSession() {
    ISessionClient* session = m_engine->m_session;
    if (!session) return;
    m_engine->m_session = nullptr;
    session->OpenWith(nullptr);
    session->OpenWithShareSink(nullptr);
    session->ReleaseReference();
}

// The session is told to detach while it is still held, then released. The transfer lists and the
// state are not touched here; OnDetach is where they change.
int CFt::Detach(int aReason) {
    Guard guard(m_lock);
    if (m_engine->m_session) m_engine->m_session->Detach(aReason);
    ForgetSession();
    return RT_OK;
}

int CFt::FT_Set_MaxFileSize(int aMegabytes) {
    Guard guard(m_lock);
    // Widened before the multiplication: 2048 megabytes are 2147483648 bytes, one more than a
    // 32-bit int holds.
    m_engine->m_maxFileSize = static_cast<long long>(aMegabytes) * (1ll << 20);
    return RT_OK;
}

// The file size limit is applied first, so it takes effect even when the block size is refused.
// Offers already made keep the block size they were created with.
int CFt::SetTransfer(int aBlockKilobytes, int aMaxMegabytes) {
    FT_Set_MaxFileSize(aMaxMegabytes);
    // A block of no bytes or fewer cannot divide a file; the block size stays as it was.
    if (aBlockKilobytes <= 0) {
        RT_ERROR_TRACE("CFt::FT_init, block size refused: " << aBlockKilobytes << " KiB");
        return RT_ERROR_INVALID_ARG;
    }
    Guard guard(m_lock);
    // 16 gives 16384 bytes and 64 gives 65536; a request for 100 is held to 65536.
    m_blockSize = aBlockKilobytes > 64 ? kDefaultBlockSize : aBlockKilobytes << 10;
    return RT_OK;
}

int CFt::FT_init(int, int aBlockKilobytes, int aMaxMegabytes) {
    return SetTransfer(aBlockKilobytes, aMaxMegabytes);
}

int CFt::FT_Set_TransferConfig(int, int aBlockKilobytes, int aMaxMegabytes) {
    return SetTransfer(aBlockKilobytes, aMaxMegabytes);
}

bool CFt::FT_Get_FileInfo(int aHandle, tagConfBrenFileInfo& aInfo) {
    Guard guard(m_lock);
    auto it = m_engine->m_fileList.find(aHandle);
    if (it == m_engine->m_fileList.end()) return false;
    aInfo = it->second;
    return true;
}

int CFt::FT_CleanUpFileList() {
    Guard guard(m_lock);
    std::vector<int> handles;
    // The handles are copied first because FT_Delete_File takes entries out of m_fileList, which
    // would upset a loop running over the map itself. The final clear removes entries that no
    // longer have a transfer behind them.
    for (const auto& entry : m_engine->m_fileList) handles.push_back(entry.first);
    for (int handle : handles) FT_Delete_File(handle);
    m_engine->m_fileList.clear();
    return RT_OK;
}

// Reports the code to the sink, if there is one, and hands it back, so a caller can report and
// return in one statement. The sink is called with the component lock held.
int CFt::UpdateResult(int aCode, int aHandle) {
    if (m_engine->m_pFtSink) m_engine->m_pFtSink->OnFT_UpdateResult(aCode, aHandle);
    return aCode;
}

int CFt::DownloadResult(int aCode, int aHandle) {
    if (m_engine->m_pFtSink) m_engine->m_pFtSink->OnFT_DownLoadResult(aCode, aHandle);
    return aCode;
}

// Checks the request, obtains a handle from the session, opens the file and queues the first
// window of blocks. Other participants are not told of the file here: AnnounceOffer does that once
// the last block is stored, or at once for an empty file.
int CFt::FT_Update_File(std::string aPath, int& aHandle, int aSize, std::string aDescription) {
    Guard guard(m_lock);
    // The pump starts even for a request that is then refused; a tick that finds the queue empty
    // just returns.
    StartUploadTimer();
    // A negative size would pass the maximum and give an offer of no blocks that never ends.
    if (aSize < 0) return UpdateResult(RT_ERROR_INVALID_ARG, aHandle);
    if (static_cast<long long>(aSize) > m_engine->m_maxFileSize)
        return UpdateResult(FT_RESULT_TOO_LARGE, aHandle);
    if (!CSendOrRece::IsFileExist(aPath)) return UpdateResult(FT_RESULT_NO_FILE, aHandle);
    ISessionClient* session = m_engine->m_session;
    if (!session) return UpdateResult(RT_ERROR_NOT_INITIALIZED, aHandle);
    // The same path is not offered twice while its offer is still valid; the repeated request
    // counts as a success and allocates no handle.
    if (m_engine->FindUpload(CRtString(aPath))) return UpdateResult(RT_OK, aHandle);

    unsigned int handle = static_cast<unsigned int>(aHandle);
    if (session->AllocFileHandle(handle, CRtString(), 1, 0) != RT_OK)
        return UpdateResult(FT_RESULT_NO_HANDLE, aHandle);
    // Set only after the allocation has succeeded, so the failures above report the value the
    // caller passed in, and those below report the session's handle.
    aHandle = static_cast<int>(handle);

    const CRtString time = TimeStamp();
    CUploadFileList* offer = new CUploadFileList(time, CRtString(aPath), CRtString(aDescription),
                                                 handle, static_cast<unsigned int>(aSize),
                                                 static_cast<unsigned int>(m_blockSize));
    // The offer is not in any list yet, so it has to be deleted here when its file could not be
    // opened.
    if (!offer->IsOpened()) {
        delete offer;
        return UpdateResult(FT_RESULT_UNREADABLE, aHandle);
    }
    m_engine->m_uploads.push_back(offer);
    if (m_engine->m_pFtSink) {
        const CRtString bare = CSendOrRece::GetFileName(offer->GetFileName());
        const CRtString& localName = m_engine->m_userInfo.GetImUserName();
        tagConfBrenFileInfo info;
        info.m_userName = localName;
        info.m_time = time;
        info.m_fileName = bare;
        info.m_fileHandle = handle;
        info.m_description = aDescription;
        info.m_fileNameCopy = bare;
        info.m_fileSize = offer->GetFileSize();
        info.m_own = 1;
        m_engine->AddFileInfo(info);
        m_engine->m_pFtSink->OnFT_FileInfo(localName, time, bare, handle, aDescription, bare,
                                           offer->GetFileSize(), 0, 1);
    }
    session->SetOption(OPT_FIRST_FILE, &handle);
    if (offer->GetBlockCount() == 0) {
        // Nothing to store: an empty file is complete as soon as it is offered.
        m_engine->AnnounceOffer(*offer);
        return UpdateResult(RT_OK, aHandle);
    }
    unsigned int handles[CSendOrRece::kWindow];
    // Goes in as the number wanted and comes back as the number granted, which is smaller when
    // fewer blocks remain. Only that many entries of handles are filled.
    unsigned int count = CSendOrRece::kWindow;
    offer->RequestBlocks(count, handles);
    for (unsigned int i = 0; i < count; ++i) {
        if (!m_engine->QueueBlock(*offer, handles[i])) UpdateResult(FT_RESULT_UNREADABLE, aHandle);
    }
    return UpdateResult(RT_OK, aHandle);
}

// Tells the offerer that the file is wanted, opens the target and queues the request for the first
// block. One request is enough, since OnRetrieveShareDataConfirm queues each following block when
// the one before has been written.
int CFt::FT_DownLoad_File(int aHandle, std::string aSavePath) {
    Guard guard(m_lock);
    StartDownloadTimer();
    if (!m_engine->m_session) return DownloadResult(RT_ERROR_NOT_INITIALIZED, aHandle);
    CDownloadFileList* download = m_engine->FindDownload(static_cast<unsigned int>(aHandle));
    if (!download) return DownloadResult(RT_ERROR_NOT_FOUND, aHandle);
    m_engine->SendShareFileResponse(download->GetFileName(), download->GetFileHandle(),
                                    download->GetSrcID());
    if (m_engine->m_session) {
        if (aSavePath.empty() || download->Init(CRtString(aSavePath)) != RT_OK)
            return DownloadResult(RT_ERROR_FAILURE, aHandle);
        unsigned int handle = download->GetFileHandle();
        m_engine->m_session->SetOption(OPT_FIRST_FILE, &handle);
        if (download->GetBlockCount() == 0) {
            // No block to fetch: the empty file is complete once it is open.
            if (download->Finish() != RT_OK) return DownloadResult(RT_ERROR_FAILURE, aHandle);
            if (m_engine->m_pFtSink)
                m_engine->m_pFtSink->OnFT_DownLoadFile(aHandle, 100, m_engine->m_downloadRate);
        } else {
            m_engine->PushDownloadTaskItem(
                new TASK_ITEM(TASK_ITEM::kRetrieve, handle, download->GetStartBlockHandle()));
        }
    }
    // The sink gets this code when the download has been set going, while the caller gets RT_OK;
    // completion is reported separately through OnFT_DownLoadFile.
    DownloadResult(2, aHandle);
    return RT_OK;
}

int CFt::FT_Cancel_UpdateFile(int aHandle) {
    Guard guard(m_lock);
    const unsigned int handle = static_cast<unsigned int>(aHandle);
    CUploadFileList* offer = m_engine->FindUpload(handle);
    if (!offer) return RT_ERROR_NOT_FOUND;
    if (m_engine->m_session)
        UpdateResult(m_engine->m_session->CancelAllShareData(handle) != RT_OK ? 2 : 1, aHandle);
    // Copied before DeleteUpload frees the offer, because the withdrawal sent at the end still
    // needs the name.
    const CRtString name = CSendOrRece::GetFileName(offer->GetFileName());
    offer->SetValid(false);
    m_engine->RemoveFileInfo(aHandle);
    m_engine->DeleteUpload(handle);
    return m_engine->SendFileStatus(name, handle, FT_REASON_WITHDRAWN, m_engine->m_allChannel);
}

// Ends the transfer but keeps the download valid and listed, so FT_DownLoad_File can still find it
// by its handle. FT_Delete_File is the call that takes it off the list.
int CFt::FT_Cancel_DownLoadFile(int aHandle) {
    Guard guard(m_lock);
    const unsigned int handle = static_cast<unsigned int>(aHandle);
    CDownloadFileList* download = m_engine->FindDownload(handle);
    if (!download) return RT_ERROR_NOT_FOUND;
    if (m_engine->m_session)
        DownloadResult(m_engine->m_session->CancelAllRetriveData(handle, 0) != RT_OK ? 1 : 0,
                       aHandle);
    download->Cancel();
    DownloadResult(1, aHandle);
    return m_engine->SendFileStatus(download->GetFileName(), handle, FT_REASON_CANCELLED,
                                    download->GetSrcID());
}

// The handle decides what is deleted: an offer of our own is freed and withdrawn from everyone,
// while a download is marked invalid and kept in m_downloads until ClearDownload. A download that
// was not visited ends without any message.
int CFt::FT_Delete_File(int aHandle) {
    Guard guard(m_lock);
    const unsigned int handle = static_cast<unsigned int>(aHandle);
    if (CUploadFileList* offer = m_engine->FindUpload(handle)) {
        const CRtString name = CSendOrRece::GetFileName(offer->GetFileName());
        offer->CloseFile();
        offer->SetValid(false);
        m_engine->RemoveFileInfo(aHandle);
        if (m_engine->m_session) m_engine->m_session->CancelAllShareData(handle);
        m_engine->DeleteUpload(handle);
        return m_engine->SendFileStatus(name, handle, FT_REASON_WITHDRAWN, m_engine->m_allChannel);
    }
    CDownloadFileList* download = m_engine->FindDownload(handle);
    if (!download) return RT_ERROR_NOT_FOUND;
    // Taking a download off the local list withdraws nothing from the others: at most the
    // offerer hears that this download ended.
    download->SetValid(false);
    m_engine->RemoveFileInfo(aHandle);
    if (!download->IsVisited()) return RT_OK;
    if (m_engine->m_session) m_engine->m_session->CancelAllRetriveData(handle, 0);
    download->Cancel();
    return m_engine->SendFileStatus(download->GetFileName(), handle, FT_REASON_CANCELLED,
                                    download->GetSrcID());
}

// A failed enrollment changes nothing. The user id stored here is the source that AnnounceOffer
// puts into later offers.
void CFt::OnEnrollConfirm(int aResult, const CBrenSID& aUserID, const CBrenSID&,
                          const CBrenSID& aLast) {
    Guard guard(m_lock);
    if (aResult != RT_OK) return;
    m_engine->m_userInfo.SetUserId(aUserID);
    m_engine->m_destination = aLast;
    // After a drop the downloads queue their next block right away, while the uploads first ask
    // how they stand and go on when OnResponseSearchFile gets the reply. The pumps cannot take the
    // new tasks before the state below is set, since both need this lock.
    if (m_engine->m_state == FT_STATE_DROPPED) {
        ExecutePendingDownloads();
        m_engine->ExecutePendingUploads();
    }
    m_engine->m_state = FT_STATE_ENROLLED;
}

// Looks for the first added channel with the expected type and name and ignores the rest. Its id
// then carries announcements and withdrawals, and replaces the destination that OnEnrollConfirm
// had set for searches and block notices.
void CFt::OnChannelUpdate(unsigned int aCount, const CUpdateChannel* aUpdates) {
    Guard guard(m_lock);
    for (unsigned int i = 0; aUpdates && i < aCount; ++i) {
        const CBrenChannel& channel = aUpdates[i].m_channel;
        if (aUpdates[i].m_action != UPDATE_TYPE_ADD || channel.m_type != kChannelTypeAll ||
            channel.m_data != kAllChannel)
            continue;
        m_engine->m_allChannel = channel.m_channelId;
        m_engine->m_destination = channel.m_channelId;
        RT_INFO_TRACE("CFTMgrData::OnChannelUpdate, Get All Channel ID = "
                      << channel.m_channelId.GetBuffer());
        return;
    }
}

// Open files are closed and queued blocks thrown away whatever the reason. That loses nothing
// after a drop, because both directions queue their blocks afresh once enrolled again.
void CFt::OnDetach(int aReason) {
    Guard guard(m_lock);
    ForgetSession();
    m_engine->CloseUpload();
    m_engine->CloseDownload();
    m_engine->ClearTask();
    if (aReason == 0) {
        // Left for good: partial downloads go with the conference.
        for (CDownloadFileList* download : m_engine->m_downloads) download->Cancel();
        m_engine->ClearUpload();
        m_engine->ClearDownload();
        m_engine->m_fileList.clear();
        m_engine->m_state = FT_STATE_LEFT;
        return;
    }
    // Dropped: the lists stay so that the transfers go on once enrolled again.
    m_engine->m_state = FT_STATE_DROPPED;
}

// Turns the bytes into a PDU and passes it to the engine by type. The PDU is released at the end,
// so a handler must copy whatever it wants to keep.
void CFt::OnReceiveData(const CBrenSID& aSrcID, const CBrenSID&, DATA_Priority, unsigned int,
                        unsigned int aLength, unsigned char* aData) {
    Guard guard(m_lock);
    RT_INFO_TRACE("CFTMgrData::OnReceiveData,srcId:" << aSrcID.GetBuffer()
                                                     << ",dwDataLength:" << aLength);
    if (!aData || aLength == 0) return;
    CRtMessageBlock block(aLength, reinterpret_cast<const char*>(aData), 0, aLength);
    CFTPdu* pdu = CFTPdu::StreamFrom(block);
    if (!pdu) return;
    switch (pdu->GetPduType()) {
        case CFTPduShareFileRequest::kType:
            m_engine->OnShareFile(aSrcID, static_cast<CFTPduShareFileRequest*>(pdu));
            break;
        case CFTPduFileStatus::kType:
            m_engine->OnCancelorDeleteFile(aSrcID, static_cast<CFTPduFileStatus*>(pdu));
            break;
        case CFTPduSearchFileResponse::kType:
            m_engine->OnResponseSearchFile(aSrcID, static_cast<CFTPduSearchFileResponse*>(pdu));
            break;
        // These types are accepted without action, which keeps them out of the warning below.
        case 4098:
        case 4100:
        case 4101:
            break;
        default:
            RT_WARNING_TRACE("CFTComponent::OnReceiveData, Unknown PduType:" << pdu->GetPduType());
    }
    pdu->ReleaseReference();
}

// Takes one block of a download: an empty reply queues the same block again, a good one is written
// and followed by a request for the next. Blocks for a download that is gone or not visited are
// dropped.
void CFt::OnRetrieveShareDataConfirm(unsigned int aFileHandle, unsigned int aBlockHandle,
                                     unsigned int aLength, unsigned char* aData) {
    Guard guard(m_lock);
    if (aLength == 0 || !aData) {
        m_engine->PushDownloadTaskItem(
            new TASK_ITEM(TASK_ITEM::kRetrieve, aFileHandle, aBlockHandle));
        return;
    }
    CDownloadFileList* download = m_engine->FindDownload(aFileHandle);
    if (!download || !download->IsVisited()) return;
    _FT_DATA_BLOCK& image = m_engine->m_image;
    // The image is copied only within its own size. A block that does not fit, whose length
    // says more than arrived, or whose flag selects the other length is not this engine's:
    // asking again would bring the same stored bytes, so the download ends and says why.
    const bool fits = aLength >= _FT_DATA_BLOCK::kHeaderSize && aLength <= sizeof(_FT_DATA_BLOCK);
    if (fits) std::memcpy(&image, aData, aLength);
    // The order of the tests matters: the flag and length are read only if the image was copied,
    // and the subtraction cannot wrap once aLength is known to cover the header. A header followed
    // by 1000 bytes but claiming 1001 is refused.
    if (!fits || image.m_flag != 0 || image.m_length > aLength - _FT_DATA_BLOCK::kHeaderSize) {
        RT_ERROR_TRACE("CFt::OnRetrieveShareDataConfirm, block "
                       << aBlockHandle << " of file " << aFileHandle
                       << " cannot be taken: " << aLength << " bytes, flag "
                       << static_cast<unsigned>(fits ? image.m_flag : 0) << "; download ended");
        download->Cancel();
        DownloadResult(RT_ERROR_INVALID_ARG, static_cast<int>(aFileHandle));
        return;
    }
    download->SetFinishBlockHandle(aBlockHandle);
    unsigned int length = image.m_length;
    unsigned short percent = 0;
    // RT_OK means the file is complete and RT_ERROR_PARTIAL_DATA that the block was taken but more
    // are missing, with percent as the progress so far.
    int written = download->Write(aFileHandle, aBlockHandle, image.m_data, length, percent);
    IFtSink* sink = m_engine->m_pFtSink;
    if (written == RT_OK) {
        if (sink) sink->OnFT_DownLoadFile(aFileHandle, 100, m_engine->m_downloadRate);
    } else if (written == RT_ERROR_PARTIAL_DATA) {
        if (sink) sink->OnFT_DownLoadFile(aFileHandle, percent, m_engine->m_downloadRate);
        // Computed in 64 bits so that handles near the top of the 32-bit range do not wrap. With a
        // first block of 10 and 3 blocks the last is 12: block 11 queues 12, and block 12 queues
        // nothing.
        const unsigned long long last =
            static_cast<unsigned long long>(download->GetStartBlockHandle()) +
            download->GetBlockCount() - 1;
        if (m_engine->m_session && aBlockHandle + 1ull <= last)
            m_engine->PushDownloadTaskItem(
                new TASK_ITEM(TASK_ITEM::kRetrieve, aFileHandle, aBlockHandle + 1));
    } else if (written == RT_ERROR_FAILURE) {
        // The disk refused the block or the finished file could not be put in place.
        download->Cancel();
        DownloadResult(RT_ERROR_FAILURE, static_cast<int>(aFileHandle));
    }
}

// The three timers share this callback and are told apart by the address of their member.
void CFt::OnTimer(CRtTimerWrapper* aId) {
    if (aId == &m_downloadTimer) {
        PumpDownload();
    } else if (aId == &m_uploadTimer) {
        PumpUpload();
    } else if (aId == &m_searchTimer) {
        SearchDownloads();
    }
}

void CFt::TickPumps() {
    PumpDownload();
    PumpUpload();
}

void CFt::FireSearchTimer() { SearchDownloads(); }

// Asks for at most one block per tick. The state is checked before the queue is touched, so tasks
// queued while not enrolled stay there. A task whose download has meanwhile gone is simply
// deleted.
void CFt::PumpDownload() {
    Guard guard(m_lock);
    ISessionClient* session = m_engine->m_session;
    if (!session || m_engine->m_state != FT_STATE_ENROLLED) return;
    TASK_ITEM* item = nullptr;
    if (!m_engine->PopDownloadTaskItem(&item)) return;
    CDownloadFileList* download = m_engine->FindDownload(item->m_fileHandle);
    if (download && download->IsVisited()) {
        std::clock_t start = std::clock();
        session->RetrieveShareData(item->m_fileHandle, item->m_blockHandle, 1,
                                   static_cast<IShareData::RetrivePriviledge>(2), 1);
        StoreRate(start, item->m_imageSize, m_engine->m_downloadRate);
    }
    delete item;
}

// Sends at most one block per tick and passes the result straight to SendShareDataConfirm, which
// queues the block again on failure or moves the offer on. The popped task belongs to this method
// and is deleted on both paths.
void CFt::PumpUpload() {
    Guard guard(m_lock);
    ISessionClient* session = m_engine->m_session;
    if (!session || m_engine->m_state != FT_STATE_ENROLLED) return;
    TASK_ITEM* item = nullptr;
    if (!m_engine->PopUploadTaskItem(&item)) return;
    CUploadFileList* offer = m_engine->FindUpload(item->m_fileHandle);
    if (offer) {
        std::clock_t start = std::clock();
        int sent = session->SendShareData(item->m_fileHandle, item->m_blockHandle,
                                          item->m_imageSize, item->m_image, 1);
        const CRtString description = offer->GetDescription();
        m_engine->SendShareDataConfirm(item->m_fileHandle, description, item->m_blockHandle, sent);
        // Stored after the confirmation, so the progress reported from there carries the rate of
        // the previous turn.
        StoreRate(start, item->m_imageSize, m_engine->m_uploadRate);
    }
    delete item;
}

// Sends a question about each valid download, started or not; the replies come back through
// OnResponseSearchFile.
void CFt::SearchDownloads() {
    Guard guard(m_lock);
    for (CDownloadFileList* download : m_engine->m_downloads) {
        if (download->IsValid())
            m_engine->SendSearch(download->GetFileName(), download->GetFileHandle(),
                                 FT_TYPE_DOWNLOAD);
    }
}
