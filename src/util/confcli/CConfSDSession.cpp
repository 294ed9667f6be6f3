/*
 * Shares file blocks with a conference's group and retrieves them, through the conference's file
 * service. Most requests pass RunsHere, which refuses them without enrolment or a service, runs
 * them on the conference thread, or posts the same method there to run again. SendShareData and
 * AllocFileHandle take their own way, one for its raw buffer and the other for its output value.
 * When m_shareEncrypt is set, blocks are ciphered before they go to the service and deciphered
 * before they go to the sink. Confirmations reach the sink given to OpenWithShareSink.
 */
#include "util/confcli/CConfSDSession.h"

#include "h/sharedata/ISDFileService.h"
#include "util/confcli/CConference.h"
#include "util/confcli/ConfAssert.h"
#include "util/h/Bind.h"
#include "util/h/RtBindAutoPtrWrapper.h"
#include "util/h/RtDebug.h"

namespace {

const char* const CONF_MODULE_SD_SESSION = "../../../src/util/confcli/sdsession";
// Shared blocks always wait for the link at this priority.
const SDDataPriority kSharePriority = SD_PRIORITY_NORMAL;

}  // namespace

CConfSDSession::CConfSDSession(CConference& aConference, const CSessionKey& aKey)
    : CConfSession(aConference, aKey), m_dataSink(nullptr), m_shareEncrypt(0) {
    RT_INFO_TRACE_THIS("CConfSDSession::CConfSDSession, sess type=" << aKey.m_wType
                                                                    << ",id=" << aKey.m_wID);
}

CConfSDSession::~CConfSDSession() { RT_INFO_TRACE_THIS("CConfSDSession::~CConfSDSession, "); }

// Puts sink and ciphering back to their constructed state before the base clears its own part.
// Afterwards confirmations have no sink, and ciphering stays off until SetOption turns it on
// again.
void CConfSDSession::SessClearData() {
    RT_INFO_TRACE_THIS("CConfSDSession::SessClearData, ");
    m_dataSink = nullptr;
    m_shareEncrypt = 0;
    CConfSession::SessClearData();
}

// Only the share ciphering option is handled here; all others go to the base. The status is not
// checked, so it can be set before enrolment. aValue must point to an int, where any non-zero
// value turns ciphering on for both directions from the next block.
int CConfSDSession::SetOption(unsigned int aOptType, void* aValue) {
    RT_INFO_TRACE_THIS("CConfSDSession::SetOpt, sess type="
                       << m_key.m_wType << ",status=" << m_status << ": optType=" << aOptType);
    if (aOptType != OPT_SHARE_DATA_ENCRYPT) return CConfSession::SetOption(aOptType, aValue);
    CONF_ASSERT_RETURN(CONF_MODULE_SD_SESSION, aValue, RT_ERROR_INVALID_ARG);
    m_shareEncrypt = *static_cast<int*>(aValue);
    return RT_OK;
}

int CConfSDSession::GetOption(unsigned int aOptType, void* aValue) {
    if (aOptType != OPT_SHARE_DATA_ENCRYPT) return CConfSession::GetOption(aOptType, aValue);
    CONF_ASSERT_RETURN(CONF_MODULE_SD_SESSION, aValue, RT_ERROR_INVALID_ARG);
    *static_cast<int*>(aValue) = m_shareEncrypt;
    return RT_OK;
}

// Gives an empty pointer when the conference is gone or has no service. Callers test it even after
// CheckEntry, because the service may disappear between the two calls.
CRtAutoPtr<ISDFileService> CConfSDSession::FileService() const {
    CRtAutoPtr<CConference> conference = Conference();
    return conference.Get() ? conference->GetFileService() : CRtAutoPtr<ISDFileService>();
}

CConfSDSession::Entry CConfSDSession::CheckEntry(int& aResult) {
    // Both refusals return this value; it becomes RT_OK only once enrolment and the service are
    // confirmed.
    aResult = RT_ERROR_INVALID_STATE;
    if (m_status != SESSION_STATUS_ENROLLED) {
        CONF_ASSERT_LOG(CONF_MODULE_SD_SESSION, "m_status == SESSION_STATUS_ENROLLED");
        return ENTRY_REFUSED;
    }
    CRtAutoPtr<CConference> conference = Conference();
    // Asked without taking a reference: the caller may be on any thread.
    if (!conference.Get() || !conference->HasFileService()) {
        CONF_ASSERT_LOG(CONF_MODULE_SD_SESSION, "m_conference.GetFileService()");
        return ENTRY_REFUSED;
    }
    aResult = RT_OK;
    // ENTRY_POST tells the caller it is on another thread and leaves the posting to it.
    return conference->IsOnConferenceThread() ? ENTRY_HERE : ENTRY_POST;
}

// Takes over aCall. If the conference is gone nothing will run it, so it is destroyed here instead
// of leaking. The result covers the handing over, not what the call returns later.
int CConfSDSession::Post(Function::Functor* aCall) {
    CRtAutoPtr<CConference> conference = Conference();
    if (!conference.Get()) {
        if (aCall) aCall->OnDestorySelf();
        return RT_ERROR_INVALID_STATE;
    }
    return conference->Switch2CnfThread(aCall, 1);
}

// False tells the caller to return aResult as it stands. For a posted call, aMethod is bound with
// copies of the arguments and a reference that keeps the session alive; when it runs on the
// conference thread it comes through here again, gets ENTRY_HERE and does the work. Enrolment is
// thus checked twice, so a call posted just before the session leaves is refused when it runs.
template <class Method, class... Args>
bool CConfSDSession::RunsHere(int& aResult, Method aMethod, Args... aArgs) {
    switch (CheckEntry(aResult)) {
        case ENTRY_REFUSED:
            return false;
        case ENTRY_POST:
            aResult =
                Post(Bind::bind(CRtBindAutoPtrWrapper<CConfSDSession>(this), aMethod, aArgs...));
            return false;
        case ENTRY_HERE:
            break;
    }
    return true;
}

// Replaces the earlier sink without a status check. The pointer is not owned, and null leaves
// confirmations with nowhere to go.
int CConfSDSession::OpenWithShareSink(IShareDataSink* aSink) {
    RT_INFO_TRACE_THIS("CConfSDSession::OpenWithShareSink, sess type="
                       << m_key.m_wType << ",status=" << m_status
                       << ": m_dataSink=" << (void*)m_dataSink << ",pSink=" << (void*)aSink);
    m_dataSink = aSink;
    return RT_OK;
}

// The handle must be in aFileHandle on return, so the work is not posted: ENTRY_POST carries on
// here like ENTRY_HERE. A main conference with a file service gives the handle; otherwise this
// conference's own service does.
int CConfSDSession::AllocFileHandle(unsigned int& aFileHandle, const CRtString& aFileName,
                                    unsigned int aBegBlockId, unsigned int aBlockNum) {
    int rv = RT_OK;
    if (CheckEntry(rv) == ENTRY_REFUSED) return rv;
    CRtAutoPtr<CConference> conference = Conference();
    CRtAutoPtr<ISDFileService> own = FileService();
    if (!conference.Get() || !own.Get()) return RT_ERROR_INVALID_STATE;
    CRtAutoPtr<CConference> main(conference->GetMainConference());
    CRtAutoPtr<ISDFileService> mainService =
        main.Get() ? main->GetFileService() : CRtAutoPtr<ISDFileService>();
    if (mainService.Get()) {
        // The sub-conference's group learns the file under the main conference's handle,
        // backed by the same cached data.
        aFileHandle = mainService->GetNewFileID(aFileName, aBegBlockId, aBlockNum);
        _GUID cacheID = mainService->GetFMFileID(aFileHandle);
        own->SnapshotFile(aFileHandle, cacheID);
        RT_INFO_TRACE_THIS("CConfSDSession::AllocFileHandle, sess type="
                           << m_key.m_wType << ",status=" << m_status
                           << " from main conference: fileHandle=" << aFileHandle);
        return RT_OK;
    }
    aFileHandle = own->GetNewFileID(aFileName, aBegBlockId, aBlockNum);
    RT_INFO_TRACE_THIS("CConfSDSession::AllocFileHandle, sess type="
                       << m_key.m_wType << ",status=" << m_status
                       << ": fileHandle=" << aFileHandle);
    return RT_OK;
}

// Does not use RunsHere, because that would copy only the pointer aData, and the caller may free
// the bytes before a posted call runs. Off the conference thread the bytes travel in a message
// block to SendShareData_Async; on it they are used in place. A null aData is accepted with length
// 0.
int CConfSDSession::SendShareData(unsigned int aFileHandle, unsigned int aBlockHandle,
                                  unsigned int aLength, unsigned char* aData, int aForce2Server) {
    int rv = RT_OK;
    Entry entry = CheckEntry(rv);
    if (entry == ENTRY_REFUSED) return rv;
    // A length without bytes would share whatever memory the pointer does not name.
    CONF_ASSERT_RETURN(CONF_MODULE_SD_SESSION, aData || !aLength, RT_ERROR_INVALID_ARG);
    if (entry == ENTRY_HERE) {
        RT_INFO_TRACE_THIS("CConfSDSession::SendShareData, sess type="
                           << m_key.m_wType << ",status=" << m_status
                           << ": fileHandle=" << aFileHandle << ",blockHandle=" << aBlockHandle
                           << ",lpData=" << (void*)aData << ",length=" << aLength
                           << ",force2Server=" << aForce2Server);
        return SendShareData_i(aFileHandle, aBlockHandle, aLength, aData, aForce2Server);
    }
    // Binding duplicates the wrapped bytes, so the caller may reuse its buffer at once.
    CRtMessageBlock block(aLength, reinterpret_cast<const char*>(aData), 0, aLength);
    return Post(Bind::bind(CRtBindAutoPtrWrapper<CConfSDSession>(this),
                           &CConfSDSession::SendShareData_Async, aFileHandle, aBlockHandle,
                           aForce2Server, &block));
}

// Second half of a posted send, run on the conference thread. The length is taken from the bytes
// themselves: a block of 300 bytes, chained or not, is passed on with length 300.
int CConfSDSession::SendShareData_Async(unsigned int aFileHandle, unsigned int aBlockHandle,
                                        int aForce2Server, CRtMessageBlock* aData) {
    CONF_ASSERT_RETURN(CONF_MODULE_SD_SESSION, aData, RT_ERROR_INVALID_ARG);
    // The message block may be a chain, while SendShareData_i needs one contiguous run. An empty
    // string is passed on as a null pointer with length 0.
    CRtString bytes = aData->FlattenChained();
    return SendShareData_i(aFileHandle, aBlockHandle, static_cast<unsigned int>(bytes.size()),
                           bytes.empty() ? nullptr : reinterpret_cast<unsigned char*>(&bytes[0]),
                           aForce2Server);
}

int CConfSDSession::SendShareData_i(unsigned int aFileHandle, unsigned int aBlockHandle,
                                    unsigned int aLength, unsigned char* aData, int aForce2Server) {
    if (m_shareEncrypt) {
        unsigned char* out = nullptr;
        unsigned int outLength = 0;
        int rv = EncryptData_i(aData, aLength, out, outLength, m_sendBuf, m_sendBufCapacity);
        // A block that cannot be ciphered is not shared: its plaintext must not leave.
        if (RT_FAILED(rv)) return rv;
        aData = out;
        aLength = outLength;
    }
    // Fetched here and not in SendShareData, because a posted block may run after the service has
    // gone.
    CRtAutoPtr<ISDFileService> service = FileService();
    if (!service.Get()) return RT_ERROR_INVALID_STATE;
    return service->ShareBlock(GetUserID(), aFileHandle, aBlockHandle, aLength, aData,
                               kSharePriority, aForce2Server);
}

int CConfSDSession::ResendShareData(unsigned int aFileHandle, unsigned int aBlockHandle) {
    RT_INFO_TRACE_THIS("CConfSDSession::ResendShareData, sess type="
                       << m_key.m_wType << ",status=" << m_status << ": fileHandle=" << aFileHandle
                       << ",blockHandle=" << aBlockHandle);
    CONF_ASSERT_RETURN(CONF_MODULE_SD_SESSION, m_status == SESSION_STATUS_ENROLLED,
                       RT_ERROR_INVALID_STATE);
    return RT_ERROR_NOT_IMPLEMENTED;
}

// The service's own result comes back only on the conference thread. From another thread the
// caller sees just whether the call was posted.
int CConfSDSession::SetFirstShareData(unsigned int aFileHandle, unsigned int aBlockHandle) {
    int rv = RT_OK;
    if (!RunsHere(rv, &CConfSDSession::SetFirstShareData, aFileHandle, aBlockHandle)) return rv;
    RT_INFO_TRACE_THIS("CConfSDSession::SetFirstShareData, sess type="
                       << m_key.m_wType << ",status=" << m_status << ": fileHandle=" << aFileHandle
                       << ",blockHandle=" << aBlockHandle);
    CRtAutoPtr<ISDFileService> service = FileService();
    if (!service.Get()) return RT_ERROR_INVALID_STATE;
    return service->ShareBlockFirst(aFileHandle, aBlockHandle);
}

int CConfSDSession::CancelShareData(unsigned int aFileHandle, unsigned int aStartBlockHandle,
                                    unsigned int aNumberBlock) {
    int rv = RT_OK;
    if (!RunsHere(rv, &CConfSDSession::CancelShareData, aFileHandle, aStartBlockHandle,
                  aNumberBlock))
        return rv;
    RT_INFO_TRACE_THIS("CConfSDSession::CancelShareData, sess type="
                       << m_key.m_wType << ",status=" << m_status << ": startBlockHandle="
                       << aStartBlockHandle << ",numberBlock=" << aNumberBlock);
    CRtAutoPtr<ISDFileService> service = FileService();
    if (!service.Get()) return RT_ERROR_INVALID_STATE;
    // Above the limit the whole file is cancelled in one call, which reaches blocks outside the
    // range asked for. At exactly kMaxBlockRange, blocks are still cancelled one by one.
    if (aNumberBlock > kMaxBlockRange) {
        RT_WARNING_TRACE_THIS("CConfSDSession::CancelShareData, so large block number: numberBlock="
                              << aNumberBlock << ". cancel all file.");
        service->CancelShare(aFileHandle);
        return RT_OK;
    }
    // Counted, not compared with start + count: a range may run across 2^32.
    for (unsigned int i = 0; i < aNumberBlock; ++i)
        service->CancelShare(aFileHandle, aStartBlockHandle + i);
    return RT_OK;
}

int CConfSDSession::CancelAllShareData(unsigned int aFileHandle) {
    int rv = RT_OK;
    if (!RunsHere(rv, &CConfSDSession::CancelAllShareData, aFileHandle)) return rv;
    RT_INFO_TRACE_THIS("CConfSDSession::CancelAllShareData, sess type="
                       << m_key.m_wType << ",status=" << m_status
                       << ": fileHandle=" << aFileHandle);
    CRtAutoPtr<ISDFileService> service = FileService();
    if (!service.Get()) return RT_ERROR_INVALID_STATE;
    service->CancelShare(aFileHandle);
    return RT_OK;
}

// Asks for the blocks one by one; the data comes back through OnRetrieveShareDataConfirm. On the
// conference thread RT_OK means the requests were made, and a count of 0 makes none.
int CConfSDSession::RetrieveShareData(unsigned int aFileHandle, unsigned int aStartBlockHandle,
                                      unsigned int aNumberBlock, RetrivePriviledge aPriviledge,
                                      int aLast) {
    int rv = RT_OK;
    if (!RunsHere(rv, &CConfSDSession::RetrieveShareData, aFileHandle, aStartBlockHandle,
                  aNumberBlock, aPriviledge, aLast))
        return rv;
    RT_INFO_TRACE_THIS("CConfSDSession::RetrieveShareData, sess type="
                       << m_key.m_wType << ",status=" << m_status
                       << ": startBlockHandle=" << aStartBlockHandle
                       << ",numberBlock=" << aNumberBlock << ",m_userID=" << GetUserID());
    // Refused, not widened to the whole file as in the cancel methods, so a caller must split a
    // long range. From another thread the refusal shows only in the log, as the caller already has
    // the result of the post.
    if (aNumberBlock > kMaxBlockRange) {
        RT_WARNING_TRACE_THIS(
            "CConfSDSession::RetrieveShareData, so large block number: numberBlock="
            << aNumberBlock);
        return RT_ERROR_INVALID_ARG;
    }
    CRtAutoPtr<ISDFileService> service = FileService();
    if (!service.Get()) return RT_ERROR_INVALID_STATE;
    // High maps to the priority shared blocks use; other values pass through by number, so the two
    // enums have to agree on them.
    SDDataPriority priority = aPriviledge == RETRIVE_PRIVILEDGE_HIGH
                                  ? SD_PRIORITY_NORMAL
                                  : static_cast<SDDataPriority>(aPriviledge);
    CBrenSID user = GetUserID();
    // Counting up from 0 lets block handles wrap. Start 4294967294 with count 4 asks for
    // 4294967294, 4294967295, 0 and 1; a loop up to start + count would end at 2 and ask for none.
    for (unsigned int i = 0; i < aNumberBlock; ++i)
        service->RetrieveBlock(user, aFileHandle, aStartBlockHandle + i, priority);
    return RT_OK;
}

int CConfSDSession::CancelRetriveData(unsigned int aFileHandle, unsigned int aStartBlockHandle,
                                      unsigned int aNumberBlock, int aRemoveCache) {
    int rv = RT_OK;
    if (!RunsHere(rv, &CConfSDSession::CancelRetriveData, aFileHandle, aStartBlockHandle,
                  aNumberBlock, aRemoveCache))
        return rv;
    RT_INFO_TRACE_THIS("CConfSDSession::CancelRetriveData, sess type="
                       << m_key.m_wType << ",status=" << m_status << ": startBlockHandle="
                       << aStartBlockHandle << ",numberBlock=" << aNumberBlock);
    CRtAutoPtr<ISDFileService> service = FileService();
    if (!service.Get()) return RT_ERROR_INVALID_STATE;
    CBrenSID user = GetUserID();
    // An oversized cancel takes in the whole file for this user; aRemoveCache is passed on in both
    // forms.
    if (aNumberBlock > kMaxBlockRange) {
        RT_WARNING_TRACE_THIS(
            "CConfSDSession::CancelRetriveData, so large block number: numberBlock="
            << aNumberBlock << ". cancel all file.");
        service->CancelRetrieve(user, aFileHandle, aRemoveCache);
        return RT_OK;
    }
    for (unsigned int i = 0; i < aNumberBlock; ++i)
        service->CancelRetrieve(user, aFileHandle, aStartBlockHandle + i, aRemoveCache);
    return RT_OK;
}

int CConfSDSession::CancelAllRetriveData(unsigned int aFileHandle, int aRemoveCache) {
    int rv = RT_OK;
    if (!RunsHere(rv, &CConfSDSession::CancelAllRetriveData, aFileHandle, aRemoveCache)) return rv;
    RT_INFO_TRACE_THIS("CConfSDSession::CancelAllRetriveData, sess type="
                       << m_key.m_wType << ",status=" << m_status << ": fileHandle=" << aFileHandle
                       << ", removeCache=" << aRemoveCache);
    CRtAutoPtr<ISDFileService> service = FileService();
    if (!service.Get()) return RT_ERROR_INVALID_STATE;
    service->CancelRetrieve(GetUserID(), aFileHandle, aRemoveCache);
    return RT_OK;
}

void CConfSDSession::OnSendShareDataConfirm(unsigned int aFileHandle, unsigned int aBlockHandle,
                                            int aResult) {
    RT_INFO_TRACE_THIS("CConfSDSession::OnSendShareDataConfirm, sess type="
                       << m_key.m_wType << ",status=" << m_status << ": fileHandle=" << aFileHandle
                       << ",blockHandle=" << aBlockHandle << ",aResult=" << aResult);
    // After SessClearData, or before a sink is given, the confirmation ends here.
    CONF_ASSERT_RETURN_VOID(CONF_MODULE_SD_SESSION, m_dataSink);
    m_dataSink->OnSendShareDataConfirm(aFileHandle, aBlockHandle, aResult);
}

void CConfSDSession::OnRetrieveShareDataConfirm(unsigned int aFileHandle, unsigned int aBlockHandle,
                                                unsigned int aLength, unsigned char* aData) {
    RT_INFO_TRACE_THIS("CConfSDSession::OnRetrieveShareDataConfirm, sess type="
                       << m_key.m_wType << ",status=" << m_status << ": fileHandle=" << aFileHandle
                       << ",blockHandle=" << aBlockHandle << ",lpData=" << (void*)aData
                       << ",length=" << aLength);
    CONF_ASSERT_RETURN_VOID(CONF_MODULE_SD_SESSION, m_dataSink);
    // A null or empty block skips deciphering and reaches the sink as it came, so the sink has to
    // accept null data.
    if (aData && aLength > 0 && m_shareEncrypt) {
        unsigned char* out = nullptr;
        unsigned int outLength = 0;
        // A block that does not decipher reaches the sink as no data, never as ciphertext.
        DecryptData_i(aData, aLength, out, outLength, m_recvBuf, m_recvBufCapacity);
        aData = out;
        aLength = outLength;
    }
    m_dataSink->OnRetrieveShareDataConfirm(aFileHandle, aBlockHandle, aLength, aData);
}
