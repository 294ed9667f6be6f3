/*
 * Holds the state of the transfers and speaks the file transfer protocol for them: lists of offers
 * and downloads, two task queues, and the PDUs sent and received. For an upload, blocks are read
 * and queued a window at a time, confirmed as they are stored, and the file is announced to
 * everyone after the last one. For a download, an announcement creates the entry, and a withdrawal
 * or a negative search reply invalidates it. Names and descriptions pass through the session's
 * cipher on the way out and in. Apart from the queues, which have their own mutex, nothing here
 * locks; CFt calls in with its lock held.
 */
#include "conference/FT/CSendOrRece.h"

#include <cstring>

#include "Common/apppdu/CFTPduFileBlock.h"
#include "Common/apppdu/CFTPduFileStatus.h"
#include "Common/apppdu/CFTPduSearchFileRequest.h"
#include "Common/apppdu/CFTPduSearchFileResponse.h"
#include "Common/apppdu/CFTPduShareFileRequest.h"
#include "Common/apppdu/CFTPduShareFileResponse.h"
#include "conference/ConfClient/ConvertUTF.h"
#include "conference/FT/FileOperator.h"
#include "util/h/RtByteStream.h"
#include "util/h/RtDebug.h"
#include "util/h/RtDefines.h"
#include "util/h/RtMessageBlock.h"

namespace {
enum { OPT_CONF_SECURITY = 0x1102, OPT_FIRST_FILE = 4357 };
// Longest text, in bytes, handed to the session's cipher in either direction.
const unsigned int kMaxCipherText = 2047;
// Room for the cipher's padding after the longest text it takes.
const unsigned int kCipherBuffer = 4096;
// Length of the text that TimeStamp in CFt.cpp produces; the two have to agree.
const unsigned int kTimeLength = 19;
const unsigned int kMaxUserName = 255;
}  // namespace

// The size limit starts at 0xA00000, which is 10485760 bytes or 10 MiB, and holds until
// FT_Set_MaxFileSize replaces it.
CSendOrRece::CSendOrRece()
    : m_state(FT_STATE_CREATED),
      m_maxFileSize(0xA00000),
      m_session(nullptr),
      m_downloadRate(0),
      m_uploadRate(0),
      m_pFtSink(nullptr) {
    m_image.Clear();
}

// Frees the tasks, offers and downloads it owns. The session reference is not released here;
// CFt::ForgetSession has to do that first.
CSendOrRece::~CSendOrRece() {
    ClearTask();
    ClearUpload();
    ClearDownload();
}

// Every PDU of this engine leaves through here. Without a session nothing is sent and the caller
// gets RT_ERROR_INVALID_STATE; otherwise the result is that of the session's SendData.
int CSendOrRece::SendPdu(CFTPdu& aPdu, const CBrenSID& aDestination) {
    if (!m_session) return RT_ERROR_INVALID_STATE;
    CRtMessageBlock block(aPdu.GetStreamLength());
    CRtByteStreamIntel stream(block);
    aPdu.StreamTo(stream);
    // The stream may be spread over chained blocks, while SendData takes one contiguous range, so
    // the bytes are joined first.
    CRtString bytes = block.FlattenChained();
    return m_session->SendData(aDestination, DP_HIGH, 2, static_cast<unsigned int>(bytes.size()),
                               reinterpret_cast<unsigned char*>(&bytes[0]));
}

// Having no session counts as not secured.
bool CSendOrRece::IsSecured() {
    int secured = 0;
    if (m_session) m_session->GetOption(OPT_CONF_SECURITY, &secured);
    return secured != 0;
}

// True means aOut may be sent: it holds the cipher text, or the plain text if that is acceptable.
// A text of 2048 bytes is too long for the cipher, so it passes unchanged in an unsecured
// conference and gives false in a secured one. After false, aOut still holds the plain text.
bool CSendOrRece::EncryptData(const CRtString& aText, CRtString& aOut) {
    aOut = aText;
    if (!m_session) return true;
    if (!aText.empty() && aText.size() <= kMaxCipherText) {
        unsigned char out[kCipherBuffer];
        unsigned int outLength = 0;
        CRtString in = aText;
        int result = m_session->EncryptData(reinterpret_cast<unsigned char*>(&in[0]),
                                            static_cast<unsigned int>(in.size()), out, outLength);
        if (result == RT_OK && outLength > 0 && outLength <= sizeof(out)) {
            aOut.assign(reinterpret_cast<const char*>(out), outLength);
            return true;
        }
    }
    // An empty name has nothing to hide; any other goes out in the clear only when the
    // conference is not secured.
    if (aText.empty() || !IsSecured()) return true;
    RT_ERROR_TRACE("CSendOrRece::EncryptData, a name of " << aText.size()
                                                          << " bytes cannot be encrypted");
    return false;
}

// Falls back to the text as received when there is no session or the cipher refuses it, which lets
// names sent in the clear through.
CRtString CSendOrRece::DecryptData(const CRtString& aText) {
    if (m_session && !aText.empty() && aText.size() <= kMaxCipherText) {
        unsigned char out[kCipherBuffer];
        unsigned int outLength = 0;
        CRtString in = aText;
        int result = m_session->DecryptData(reinterpret_cast<unsigned char*>(&in[0]),
                                            static_cast<unsigned int>(in.size()), out, outLength);
        if (result == RT_OK && outLength > 0 && outLength <= sizeof(out))
            return CRtString(reinterpret_cast<const char*>(out), outLength);
    }
    // The fallback takes up to 2046 bytes; anything longer comes back as an empty text.
    return aText.size() <= kMaxCipherText - 1 ? aText : CRtString();
}

// Cuts at the last backslash, and looks for a slash only when there is no backslash.
// "C:\docs\a.txt" and "/docs/a.txt" both give "a.txt", a bare name is returned whole, and a path
// ending in its separator gives an empty name.
CRtString CSendOrRece::GetFileName(const CRtString& aPath) {
    std::string::size_type cut = aPath.rfind('\\');
    if (cut == std::string::npos) cut = aPath.rfind('/');
    return cut == std::string::npos ? aPath : CRtString(aPath.substr(cut + 1));
}

// The operator object obtained here belongs to the caller, hence the delete.
bool CSendOrRece::IsFileExist(const CRtString& aPath) {
    FileOperator* file = GetFileOperatorInstance();
    bool exists = file->isExist(aPath.c_str(), 0);
    delete file;
    return exists;
}

// Undoes the joining of name, one separator and time in AnnounceOffer. "a.txt?2024- 3- 7 09:05:02"
// has 25 characters: the last 19 are the time, and the first 25 - 19 - 1 = 5 are the name.
// Counting from the end lets the name itself contain the separator. A text under 20 characters is
// all name and leaves the time empty.
void CSendOrRece::SplitNameAndTime(const CRtString& aText, CRtString& aName, CRtString& aTime) {
    if (aText.size() < kTimeLength + 1) {
        aName = aText;
        aTime.clear();
        return;
    }
    aName = aText.substr(0, aText.size() - kTimeLength - 1);
    aTime = aText.substr(aText.size() - kTimeLength);
}

// Offers marked invalid are passed over, so an offer being withdrawn can no longer be found by its
// handle.
CUploadFileList* CSendOrRece::FindUpload(unsigned int aHandle) {
    for (CUploadFileList* offer : m_uploads)
        if (offer->IsValid() && offer->GetFileHandle() == aHandle) return offer;
    return nullptr;
}

// Compares the whole path, so files of the same name in different folders are separate offers.
CUploadFileList* CSendOrRece::FindUpload(const CRtString& aPath) {
    RT_INFO_TRACE("CFt::FindUpload,filename:" << aPath);
    for (CUploadFileList* offer : m_uploads)
        if (offer->IsValid() && offer->GetFileName() == aPath) return offer;
    return nullptr;
}

CDownloadFileList* CSendOrRece::FindDownload(unsigned int aHandle) {
    for (CDownloadFileList* download : m_downloads)
        if (download->IsValid() && download->GetFileHandle() == aHandle) return download;
    return nullptr;
}

CDownloadFileList* CSendOrRece::FindDownload(const CBrenSID& aSource, const CRtString& aName) {
    for (CDownloadFileList* download : m_downloads)
        if (download->IsValid() && download->GetSrcID() == aSource &&
            download->GetFileName() == aName)
            return download;
    return nullptr;
}

// Matches by handle alone, because callers mark the offer invalid first and FindUpload would then
// miss it. The object is freed, so pointers to it must not be used afterwards.
void CSendOrRece::DeleteUpload(unsigned int aHandle) {
    for (auto it = m_uploads.begin(); it != m_uploads.end(); ++it) {
        if ((*it)->GetFileHandle() != aHandle) continue;
        delete *it;
        m_uploads.erase(it);
        return;
    }
}

// The queue owns the item from here until it is popped.
void CSendOrRece::PushUploadTaskItem(TASK_ITEM* aItem) {
    CRtMutexGuardT<CRtMutexThread> guard(m_taskMutex);
    m_uploadTasks.push_back(aItem);
}

void CSendOrRece::PushDownloadTaskItem(TASK_ITEM* aItem) {
    CRtMutexGuardT<CRtMutexThread> guard(m_taskMutex);
    m_downloadTasks.push_back(aItem);
}

// Hands the oldest item to the caller, who must delete it. False means the queue was empty and
// leaves a null pointer.
bool CSendOrRece::PopUploadTaskItem(TASK_ITEM** aItem) {
    CRtMutexGuardT<CRtMutexThread> guard(m_taskMutex);
    *aItem = nullptr;
    if (m_uploadTasks.empty()) return false;
    *aItem = m_uploadTasks.front();
    m_uploadTasks.pop_front();
    return true;
}

bool CSendOrRece::PopDownloadTaskItem(TASK_ITEM** aItem) {
    CRtMutexGuardT<CRtMutexThread> guard(m_taskMutex);
    *aItem = nullptr;
    if (m_downloadTasks.empty()) return false;
    *aItem = m_downloadTasks.front();
    m_downloadTasks.pop_front();
    return true;
}

size_t CSendOrRece::UploadTaskCount() {
    CRtMutexGuardT<CRtMutexThread> guard(m_taskMutex);
    return m_uploadTasks.size();
}

size_t CSendOrRece::DownloadTaskCount() {
    CRtMutexGuardT<CRtMutexThread> guard(m_taskMutex);
    return m_downloadTasks.size();
}

// Pops the items one by one, so the mutex is taken for each of them and not held over the deletes.
void CSendOrRece::ClearTask() {
    TASK_ITEM* item = nullptr;
    while (PopUploadTaskItem(&item)) delete item;
    while (PopDownloadTaskItem(&item)) delete item;
}

void CSendOrRece::ClearUpload() {
    for (CUploadFileList* offer : m_uploads) delete offer;
    m_uploads.clear();
}

void CSendOrRece::ClearDownload() {
    for (CDownloadFileList* download : m_downloads) delete download;
    m_downloads.clear();
}

// Reads one block, wraps it in an image and queues it for the upload pump. False means the block
// could not be read or is too long, and nothing was queued. m_readBuffer and m_image are working
// space shared by all calls, so two calls must not overlap.
bool CSendOrRece::QueueBlock(CUploadFileList& aOffer, unsigned int aBlock) {
    std::memset(m_readBuffer, 0, sizeof(m_readBuffer));
    m_image.Clear();
    unsigned int length = 0;
    unsigned short percent = 0;
    int read = aOffer.Read(aBlock, m_readBuffer, length, percent);
    // RT_ERROR_PARTIAL_DATA is a good read too: it says that the file has further blocks. The
    // length is checked before it is used for the copy below.
    if ((read != RT_OK && read != RT_ERROR_PARTIAL_DATA) || length > sizeof(m_readBuffer))
        return false;
    m_image.m_length = length;
    m_image.m_secondLength = length;
    // The receiving side refuses an image whose flag is not 0 and takes m_length as the count of
    // data bytes.
    m_image.m_flag = 0;
    std::memcpy(m_image.m_data, m_readBuffer, length);
    TASK_ITEM* item = new TASK_ITEM(TASK_ITEM::kUpload, aOffer.GetFileHandle(), aBlock);
    item->SetImage(m_image);
    PushUploadTaskItem(item);
    return true;
}

// Queues the next blocks the offer grants, up to kWindow. An unreadable block is logged and passed
// over, yet it still counts in the returned number.
unsigned int CSendOrRece::QueueWindow(CUploadFileList& aOffer) {
    unsigned int handles[kWindow];
    unsigned int count = kWindow;
    aOffer.RequestBlocks(count, handles);
    for (unsigned int i = 0; i < count; ++i) {
        if (!QueueBlock(aOffer, handles[i]))
            RT_ERROR_TRACE("CSendOrRece::QueueWindow, block " << handles[i] << " unreadable");
    }
    return count;
}

// Starts at most one offer per call: the first in list order that is not raw.
void CSendOrRece::NextUploadFile() {
    for (CUploadFileList* offer : m_uploads) {
        if (offer->IsRaw()) continue;
        unsigned int handle = offer->GetFileHandle();
        if (m_session) m_session->SetOption(OPT_FIRST_FILE, &handle);
        QueueWindow(*offer);
        return;
    }
}

// Sends no data itself. For each valid offer it asks how the file stands, and OnResponseSearchFile
// queues blocks when the answer arrives.
int CSendOrRece::ExecutePendingUploads() {
    for (CUploadFileList* offer : m_uploads) {
        if (offer->IsValid())
            SendSearch(offer->GetFileName(), offer->GetFileHandle(), FT_TYPE_UPLOAD);
    }
    return RT_OK;
}

// The type travels with the question and returns in the reply, where it decides whether the handle
// is looked up among offers or downloads.
int CSendOrRece::SendSearch(const CRtString& aName, unsigned int aHandle, unsigned short aType) {
    CRtString name;
    if (!EncryptData(aName, name)) return RT_ERROR_FAILURE;
    CFTPduSearchFileRequest pdu(name, aHandle, aType);
    return SendPdu(pdu, m_destination);
}

// Takes the result of sending one block. A failed block is queued again; a stored one is counted,
// and then the next window is queued or, after the last block, the file is announced. An offer
// removed in the meantime is ignored.
void CSendOrRece::SendShareDataConfirm(unsigned int aFileHandle, const CRtString&,
                                       unsigned int aBlockHandle, int aSendResult) {
    RT_INFO_TRACE("CSendOrRece::SendShareDataConfirm");
    CUploadFileList* offer = FindUpload(aFileHandle);
    if (!offer) return;
    if (aSendResult != RT_OK) {
        // Not stored: the block waits for its turn again instead of counting as stored.
        RT_WARNING_TRACE("CSendOrRece::SendShareDataConfirm, block "
                         << aBlockHandle << " not stored: " << aSendResult);
        offer->SetBlockHandleStatus(aBlockHandle, BLOCK_WAITING);
        offer->RequestBlocksEx(0, aBlockHandle);
        if (m_session) QueueBlock(*offer, aBlockHandle);
        return;
    }
    unsigned short percent = 0;
    // This overload of Read marks the block as stored and works out the progress; it fetches no
    // data.
    int confirmed = offer->Read(aBlockHandle, percent);
    if (confirmed == RT_ERROR_PARTIAL_DATA) {
        if (m_pFtSink) m_pFtSink->OnFT_UpdateFile(aFileHandle, percent, m_uploadRate);
        // Progress is reported for each block, but new blocks are queued only when a whole window
        // has been stored. That bounds the number of images waiting in memory.
        if (!m_session || offer->GetFinishedBlockCount() % kWindow != 0) return;
        unsigned int first = 0;
        unsigned int handles[kWindow];
        unsigned int count = kWindow;
        offer->RequestBlocks(count, handles);
        if (count == 0) return;
        first = handles[0];
        CRtString name;
        EncryptData(GetFileName(offer->GetFileName()), name);
        // Names the block just before the new window: if the window starts at 20, the notice
        // carries 19.
        CFTPduFileBlock pdu(name, aFileHandle, first - 1);
        SendPdu(pdu, m_destination);
        for (unsigned int i = 0; i < count; ++i) QueueBlock(*offer, handles[i]);
    } else if (confirmed == RT_OK) {
        AnnounceOffer(*offer);
    }
}

// Called when an offer has all its blocks stored, or has none to store. It reports 100 percent,
// sends the final block notice and then makes the file known to all participants. A text that may
// not go out in the clear stops it, and the sink is told of the failure.
void CSendOrRece::AnnounceOffer(CUploadFileList& aOffer) {
    const unsigned int handle = aOffer.GetFileHandle();
    aOffer.CloseFile();
    RT_INFO_TRACE("m_pFtSink->OnFT_UpdateFile++++++");
    if (m_pFtSink) m_pFtSink->OnFT_UpdateFile(handle, 100, m_uploadRate);
    CRtString bareName;
    if (!EncryptData(GetFileName(aOffer.GetFileName()), bareName)) {
        if (m_pFtSink) m_pFtSink->OnFT_UpdateResult(RT_ERROR_FAILURE, handle);
        return;
    }
    // Handle of the final block: a start of 7 and 5 blocks give 11. An empty file gives 6, the
    // handle before its start.
    const unsigned int last = aOffer.GetStartBlockHandle() + aOffer.GetBlockCount() - 1;
    CFTPduFileBlock block(bareName, handle, last);
    SendPdu(block, m_destination);
    unsigned int optionHandle = handle;
    if (m_session) m_session->SetOption(OPT_FIRST_FILE, &optionHandle);

    CRtString name, description;
    // The receiver gets name and time as one text and separates them again in SplitNameAndTime,
    // which relies on exactly one character between them.
    bool named = EncryptData(GetFileName(aOffer.GetFileName()) + "?" + aOffer.GetFileTime(), name);
    bool described = EncryptData(aOffer.GetDescription(), description);
    if (!named || !described) {
        if (m_pFtSink) m_pFtSink->OnFT_UpdateResult(RT_ERROR_FAILURE, handle);
        return;
    }
    // One byte more than the converter may fill, and zeroed, so the name is terminated even at
    // full length.
    char userName[kMaxUserName + 1] = {0};
    const CRtString& wide = m_userInfo.GetImUserName();
    ConvertUTF::UTF16toUTF8(wide.data(), static_cast<int>(wide.size()), userName, kMaxUserName);
    // The announced block size is a constant, whatever size the offer uses. OnShareFile does not
    // read it and works from the start handle and the block count.
    CFTPduShareFileRequest pdu(name, description, aOffer.GetFileSize(), handle, kAnnouncedBlockSize,
                               aOffer.GetStartBlockHandle(), aOffer.GetBlockCount(),
                               m_userInfo.GetUserId(), CRtString(userName), 0);
    SendPdu(pdu, m_allChannel);
}

// An entry already listed under this handle stays as it is; emplace does not overwrite it.
void CSendOrRece::AddFileInfo(const tagConfBrenFileInfo& aInfo) {
    m_fileList.emplace(static_cast<int>(aInfo.m_fileHandle), aInfo);
}

// Compares node ids and nothing else, so two ids that differ in another part still match when they
// come from one node.
bool CSendOrRece::SameNode(const CBrenSID& aOne, const CBrenSID& aOther) {
    return aOne.GetNodeId() == aOther.GetNodeId();
}

// Handles an announcement from the conference. A new handle becomes a download entry that waits
// for the application to start it; a known one is refreshed, and its offerer is told again that
// the file is wanted if the download is unfinished.
void CSendOrRece::OnShareFile(const CBrenSID& aSource, CFTPduShareFileRequest* aPdu) {
    RT_INFO_TRACE("CSendOrRece::OnShareFile");
    const CRtString text = DecryptData(aPdu->GetFileName());
    const CRtString description = DecryptData(aPdu->GetFileDescription());
    const unsigned int handle = aPdu->GetFileHandle();
    // Announcements go to the channel shared by all, so a handle we offer ourselves must not turn
    // into a download.
    if (FindUpload(handle)) return;
    // The offer names its own source; one that names another node would let a participant
    // offer (and later withdraw) files in someone else's name.
    if (!SameNode(aPdu->GetSrcID(), aSource)) {
        RT_WARNING_TRACE("CSendOrRece::OnShareFile, file " << handle << " offered by node "
                                                           << aSource.GetBuffer()
                                                           << " in another node's name");
        return;
    }

    CRtString name, time;
    SplitNameAndTime(text, name, time);
    tagConfBrenFileInfo info;
    info.m_userName = aPdu->GetUserName();
    info.m_time = time;
    info.m_fileName = name;
    info.m_fileHandle = handle;
    info.m_description = description;
    info.m_fileNameCopy = name;
    info.m_fileSize = aPdu->GetFileSize();
    const bool listed = m_fileList.count(static_cast<int>(handle)) != 0;

    CDownloadFileList* download = FindDownload(handle);
    if (download) {
        // Only the node that offered the file may offer it again.
        if (!SameNode(download->GetSrcID(), aSource)) {
            RT_WARNING_TRACE("CSendOrRece::OnShareFile, file "
                             << handle << " offered again by another node " << aSource.GetBuffer());
            return;
        }
        // The node is the same but its id may differ in other parts, and later replies have to go
        // to the current one.
        download->SetSrcID(aPdu->GetSrcID());
        download->SetOverRecv(true);
    } else {
        download = new CDownloadFileList(aPdu->GetSrcID(), text, handle, aPdu->GetFileSize(),
                                         aPdu->GetStartBlockHandle(), aPdu->GetBlockCount());
        m_downloads.push_back(download);
    }
    // A new offer is listed for the application it is reported to; one offered again is
    // reported again.
    const bool announcedAgain = download->IsOverRecv();
    if (!listed && (announcedAgain || m_pFtSink)) AddFileInfo(info);
    if (m_pFtSink)
        m_pFtSink->OnFT_FileInfo(name, time, name, handle, description, name, aPdu->GetFileSize(),
                                 0, 0);
    // Repeats the answer that FT_DownLoad_File gave to the first offer. Downloads the user has not
    // started, or that need nothing more, stay silent.
    if (announcedAgain && m_session && download->IsVisited() && download->StillNeed())
        SendShareFileResponse(download->GetFileName(), handle, download->GetSrcID());
}

// Invalidates a download whose file was withdrawn. The object stays in the list, where lookups
// pass over it, until ClearDownload frees it.
void CSendOrRece::OnCancelorDeleteFile(const CBrenSID& aSource, CFTPduFileStatus* aPdu) {
    // The same PDU also tells an offerer that a receiver gave up; that concerns one receiver only,
    // so the offer stays.
    if (aPdu->GetReason() != FT_REASON_WITHDRAWN) return;
    const unsigned int handle = aPdu->GetFileHandle();
    CDownloadFileList* download = FindDownload(handle);
    // A withdrawal counts only from the node that offered the file, and never takes away an
    // offer of the local participant's own.
    if (!download || !SameNode(download->GetSrcID(), aSource)) {
        RT_WARNING_TRACE("CSendOrRece::OnCancelorDeleteFile, withdrawal of "
                         << handle << " from node " << aSource.GetBuffer() << " ignored");
        return;
    }
    // The partial file is gone before the application hears of the withdrawal.
    download->SetValid(false);
    download->Cancel();
    RemoveFileInfo(static_cast<int>(handle));
    if (m_pFtSink) m_pFtSink->OnFT_DeleteFile(handle);
}

// Picks up transfers after a search. For an upload the result is only logged and the next window
// is queued; for a download, result 1 ends it, 0 lets it go on, and other values are ignored.
void CSendOrRece::OnResponseSearchFile(const CBrenSID&, CFTPduSearchFileResponse* aPdu) {
    const unsigned int handle = aPdu->GetFileHandle();
    if (aPdu->GetFileType() == FT_TYPE_UPLOAD) {
        RT_INFO_TRACE("CFt::OnResponseSearchFile, filehandle:"
                      << handle << ", filetype:FT_TYPE_UPLOAD, result:" << aPdu->GetResult());
        CUploadFileList* offer = FindUpload(handle);
        if (!offer || offer->IsDone()) return;
        // Back to the last whole window, then on from the first block not stored.
        const unsigned int stored = offer->GetFinishedBlockCount();
        // SendShareDataConfirm queues more only at multiples of kWindow, so the count has to
        // restart from one. If a window were 8 blocks, 13 stored would become 13 - 5 = 8, and the
        // next full window would bring it to 16.
        offer->SetFinishedBlockCount(static_cast<int>(stored - stored % kWindow));
        if (m_session) QueueWindow(*offer);
        return;
    }
    if (aPdu->GetFileType() != FT_TYPE_DOWNLOAD) return;
    RT_INFO_TRACE("CFt::OnResponseSearchFile, filehandle:"
                  << handle << ", filetype:FT_TYPE_DOWNLOAD, result:" << aPdu->GetResult());
    CDownloadFileList* download = FindDownload(handle);
    if (!download) return;
    if (aPdu->GetResult() == 1) {
        download->SetValid(false);
        download->Cancel();
        return;
    }
    if (aPdu->GetResult() != 0 || !download->IsVisited() || !m_session || !download->StillNeed())
        return;
    const unsigned int last = download->GetStartBlockHandle() + download->GetBlockCount() - 1;
    // 0xFFFFFFFF means nothing has been written yet and must not be taken for a handle past the
    // end.
    if (download->GetCurrBlockHandle() != 0xFFFFFFFF && download->GetCurrBlockHandle() >= last)
        return;
    SendShareFileResponse(download->GetFileName(), handle, download->GetSrcID());
    RT_INFO_TRACE("CFt::OnResponseSearchFile, send PduShareFileResponse, filehandle = "
                  << handle << ", src_userid = " << download->GetSrcID().GetBuffer());
    // This request goes straight to the session and not through the task queue; the blocks after
    // it are queued by CFt::OnRetrieveShareDataConfirm.
    m_session->RetrieveShareData(handle, download->GetFinishBlockHandle() + 1, 1,
                                 static_cast<IShareData::RetrivePriviledge>(2), 1);
}

// Withdrawals go to the channel of all participants, cancelled downloads to the offerer alone. If
// the name may not be sent in the clear, nothing goes out and the caller gets RT_ERROR_FAILURE.
int CSendOrRece::SendFileStatus(const CRtString& aName, unsigned int aHandle, int aReason,
                                const CBrenSID& aDestination) {
    CRtString name;
    if (!EncryptData(aName, name)) return RT_ERROR_FAILURE;
    CFTPduFileStatus pdu(name, aHandle, aReason);
    return SendPdu(pdu, aDestination);
}

// Tells the offerer that its file is wanted. It is sent when a download starts, when the file is
// offered again, and when a search finds it still available.
int CSendOrRece::SendShareFileResponse(const CRtString& aName, unsigned int aHandle,
                                       const CBrenSID& aDestination) {
    CRtString name;
    if (!EncryptData(aName, name)) return RT_ERROR_FAILURE;
    CFTPduShareFileResponse pdu(name, aHandle, 0, CRtString());
    return SendPdu(pdu, aDestination);
}
