// The client group's share side: file handles, files entered and announced, blocks stored in
// the cache and announced to the server or pushed there one block at a time, and cancels.
#include <memory>

#include "Common/sdcommon/CSD2Server.h"
#include "Common/sdcommon/CSDCliGroup.h"
#include "util/filemanager/FMFileID.h"
#include "util/framework/RtThreadManager.h"
#include "util/h/RtDebug.h"
#include "util/h/RtThreadInterface.h"

namespace {
// Blocks of this size or more are refused, as the cache refuses them.
const unsigned int cmax_block_data_len = 32 * 1024 * 1024;
// A push goes in pieces of this size while more than the last piece's limit remains.
const unsigned int kPushPiece = 4096;
// A remainder of up to 6144 bytes goes out whole, so the cut leaves no tiny last piece: 6145 bytes
// become 4096 and 2049, while 6144 bytes stay one piece.
const unsigned int kLastPushPiece = 6144;
// Sequence numbers run from 0 to 254. The counter is reset on reaching 255, so this many tries
// visit each number once.
const unsigned short kHandleSequences = 255;

// The failure of a push that could not even start reaches the group after the call that
// found it has returned, so the requester is never told from inside its own ShareBlock.
class PushResultEvent : public IRtEvent {
public:
    PushResultEvent(CSDCliGroup* aGroup, unsigned int aFileHandle, unsigned int aBlockID,
                    int aResult)
        : m_group(aGroup), m_fileHandle(aFileHandle), m_blockID(aBlockID), m_result(aResult) {}
    RtResult OnEventFire() override {
        m_group->OnDataPushResult(m_fileHandle, m_blockID, m_result);
        return RT_OK;
    }

private:
    // Holds a reference, so the group outlives the wait in the event queue even if its other
    // holders let go.
    CRtAutoPtr<CSDCliGroup> m_group;
    unsigned int m_fileHandle;
    unsigned int m_blockID;
    int m_result;
};
}  // namespace

// Ors the next sequence number into the node id and skips handles that already have a file entry.
// The counter moves on at every try, so two calls in a row get different numbers even when the
// first handle has no entry yet. After 254 the next number is 0. A return of 0 means failure, and
// callers test for it.
unsigned int CSDCliGroup::GetNewFileHandle() {
    unsigned int node = static_cast<unsigned int>(GetLocalPortID().GetNodeId());
    // Every sequence number of this node id in use: no handle rather than an endless search.
    for (unsigned short tries = 0; tries < kHandleSequences; ++tries) {
        ++m_last_handle;
        if (m_last_handle == kHandleSequences) {
            RT_WARNING_TRACE_THIS("CSDCliGroup::GetNewFileHandle, reach max, set zero again.");
            m_last_handle = 0;
        }
        unsigned int handle = node | (m_last_handle & 0xFF);
        if (!GetFileInfo(handle)) return handle;
    }
    RT_ERROR_TRACE_THIS("CSDCliGroup::GetNewFileHandle, every handle of this node is in use");
    return 0;
}

// Makes a fresh file id, enters the file in this group and then sends the same record to the
// server if there is a connection. Without one the file is still entered locally and its handle
// returned. With no free handle it returns 0 before anything is entered or announced.
unsigned int CSDCliGroup::GetNewFileID(const CRtString& aFileName, unsigned int aBegBlockId,
                                       unsigned int aBlockNum) {
    RT_INFO_TRACE_THIS("CSDCliGroup::GetNewFileID, m_last_handle="
                       << m_last_handle << ",fileName=" << RtPeerText(aFileName)
                       << ",begBlockId=" << aBegBlockId << ",blockNum=" << aBlockNum);
    tagFileInfo info;
    info.fileHandle = GetNewFileHandle();
    if (info.fileHandle == 0) return 0;
    CoCreateFMFileID(info.fileID);
    // The group's value picks the lifetime flag: 0 gives temporary, 1 permanent, and any other
    // value dated.
    if (m_groupInfo.m_value == 0)
        info.AddAttribute(tagFileInfo::FFLAG_TEMPORARY);
    else if (m_groupInfo.m_value == 1)
        info.AddAttribute(tagFileInfo::FFLAG_PERMANENT);
    else
        info.AddAttribute(tagFileInfo::FFLAG_DATED);
    info.fileName = aFileName;
    info.blockBeg = aBegBlockId;
    info.blockNum = aBlockNum;
    std::vector<tagFileInfo> infos(1, info);
    OnUpdateFileInfo(infos);
    if (m_sd2server.Get()) m_sd2server->UpdateFileInfo(infos);
    return info.fileHandle;
}

// Maps a file id to a handle. A file already known gives its existing handle; otherwise a new
// handle is chosen and the server is asked about the file under it. A nonzero result therefore
// does not prove that the file's details are known here. The empty id, or an unknown file without
// a connection, gives 0.
unsigned int CSDCliGroup::GetFileID4FM(const _GUID& aFmFileID) {
    RT_INFO_TRACE_THIS("CSDCliGroup::GetFileID4FM, m_last_handle=" << m_last_handle << ",fmFileID="
                                                                   << FMFileIDToString(aFmFileID));
    RT_ASSERTE_RETURN(memcmp(&aFmFileID, &FMFileID_None, sizeof(_GUID)) != 0, 0);
    if (CSDFileInfo* info = GetFileInfo(aFmFileID)) return info->fileHandle;
    RT_ASSERTE_RETURN(m_sd2server.Get(), 0);
    unsigned int handle = GetNewFileHandle();
    if (handle) m_sd2server->RequstFileInfo(handle, aFmFileID);
    return handle;
}

// The reference points into the file's own entry, so a caller that needs the id after the entry
// may be gone must copy it. An unknown handle gives FMFileID_None.
const _GUID& CSDCliGroup::GetFMFileID(unsigned int aFileHandle) {
    CSDFileInfo* info = GetFileInfo(aFileHandle);
    return info ? info->fileID : FMFileID_None;
}

// Enters a file under a handle and id that the caller supplies, setting no other field of the
// record. Unlike GetNewFileID it needs the connection first: without it nothing is entered locally
// either.
void CSDCliGroup::SnapshotFile(unsigned int aFileHandle, const _GUID& aFmFileID) {
    RT_INFO_TRACE_THIS("CSDCliGroup::SnapshotFile, fileId=" << aFileHandle);
    RT_ASSERTE_RETURN_VOID(m_sd2server.Get());
    tagFileInfo info;
    info.fileHandle = aFileHandle;
    info.fileID = aFmFileID;
    std::vector<tagFileInfo> infos(1, info);
    OnUpdateFileInfo(infos);
    m_sd2server->UpdateFileInfo(infos);
}

// Writes the block into the cache first, then takes one of two paths. With aToServer zero the
// block is announced, if connected, and confirmed to the sink before this returns. Otherwise it is
// queued for a push, and RT_OK means just that it was queued; the outcome comes later through
// OnDataPushResult.
int CSDCliGroup::ShareBlock(const CBrenSID& aUserId, unsigned int aFileHandle,
                            unsigned int aBlockID, unsigned int aLength, unsigned char* aData,
                            SDDataPriority, int aToServer) {
    RT_INFO_TRACE_THIS("CSDCliGroup::ShareBlock, fileId=" << aFileHandle << ", blockId=" << aBlockID
                                                          << ",len=" << aLength << ", toserver="
                                                          << aToServer << ",userId=" << aUserId);
    // The limit itself is refused: 33554431 bytes pass, 33554432 do not. Null data is accepted
    // only with length zero.
    RT_ASSERTE_RETURN(aLength < cmax_block_data_len, RT_ERROR_INVALID_ARG);
    RT_ASSERTE_RETURN(aData || aLength == 0, RT_ERROR_INVALID_ARG);
    IFMBlock* block = GetFMBlock(aFileHandle, aBlockID, 1);
    if (!block) {
        RT_WARNING_TRACE_THIS("CSDCliGroup::ShareBlock, GetFileBlock failed! ");
        return RT_ERROR_FAILURE;
    }
    CRtAutoPtr<IFMBlock> keep(block);
    CRtMessageBlock data(aLength, reinterpret_cast<const char*>(aData), 0, aLength);
    int ret = block->WriteData(aLength, 0, data);
    if (ret != RT_OK) {
        RT_WARNING_TRACE_THIS("CSDCliGroup::ShareBlock, WriteData failed: " << ret);
        return ret;
    }
    RetrieveBlockRemoved(block, 0);
    if (aToServer) {
        // The queue entry names the block and its requester but carries no data. The bytes are
        // read from the cache when the block's turn comes, so the block has to stay there until
        // then.
        m_waitingblocks.push_back(tagBlockHandle(aFileHandle, aBlockID, aUserId));
        OnTimer_ShareBlock();
        return RT_OK;
    }
    if (m_sd2server.Get()) m_sd2server->UpperBlockNotify(aFileHandle, aBlockID, 1);
    if (m_fileServiceSink)
        m_fileServiceSink->OnShareBlockConfirm(this, aUserId, aFileHandle, aBlockID, RT_OK);
    return RT_OK;
}

// Starts the push of the block at the head of the queue, one block at a time. While another is in
// flight it does nothing, and ShareBlockNext calls it again when that one ends. Without a
// connection the queue is left as it is.
void CSDCliGroup::OnTimer_ShareBlock() {
    RT_ASSERTE_RETURN_VOID(m_sd2server.Get());
    if (m_sending || m_waitingblocks.empty()) return;
    // A copy is needed, because SendingBlockResult pops the front entry while still using the
    // handle passed to it.
    tagBlockHandle handle = m_waitingblocks.front();
    IFMBlock* block = GetFMBlock(handle.fileHandle, handle.blockID, 0);
    if (!block || !block->IsComplete()) {
        SendingBlockResult(handle, RT_ERROR_NOT_FOUND);
        return;
    }
    CRtAutoPtr<IFMBlock> keep(block);
    CRtMessageBlock* data = nullptr;
    int ret = block->ReadData(0, block->GetBlockLen(), data);
    if (ret != RT_OK || !data) {
        // The chain that was read belongs to this function, so it is freed even when the read
        // reports a failure.
        if (data) data->DestroyChained();
        SendingBlockResult(handle, RT_ERROR_INVALID_STATE);
        return;
    }
    unsigned int blockLen = block->GetBlockLen();
    unsigned int pos = 0;
    // Each piece is cut off the front of the read chain: windows on the cache's own buffer.
    CRtMessageBlock* rest = data;
    while (rest && pos < blockLen) {
        unsigned int remain = blockLen - pos;
        // For a block of 10000 bytes the first round sends 4096 at position 0. The 5904 left are
        // under the limit and go as one piece at position 4096.
        unsigned int piece = remain > kLastPushPiece ? kPushPiece : remain;
        // The tail is detached before the send, so destroying the piece afterwards leaves the
        // unsent bytes intact. The last piece needs no cut and leaves rest null, which ends the
        // loop.
        CRtMessageBlock* tail = piece < remain ? rest->Disjoint(piece) : nullptr;
        ret = m_sd2server->UpperBlockPush(handle.fileHandle, handle.blockID, blockLen, pos, *rest);
        rest->DestroyChained();
        rest = tail;
        pos += piece;
        if (ret != RT_OK) {
            RT_WARNING_TRACE_THIS("CSDCliGroup::OnTimer_ShareBlock,"
                                  << " UpperBlockPush Failed. ret=" << ret);
            break;
        }
    }
    // Frees what a failed send left over; after a full push nothing remains.
    if (rest) rest->DestroyChained();
    // A push cut short while the link is up can never be confirmed: it fails now and the next
    // block starts. Without a connection it stays in flight; the re-join pushes it again.
    SendingBlockResult(handle, ret == RT_ERROR_INVALID_STATE ? RT_OK : ret);
}

// Moves the head of the queue into the in-flight slot, on failure as well as on success. A failed
// block has to occupy the slot until its event fires, since OnDataPushResult ignores results while
// nothing is in flight.
void CSDCliGroup::SendingBlockResult(const tagBlockHandle& aHandle, int aResult) {
    m_sending = 1;
    m_sendingblock = aHandle;
    if (!m_waitingblocks.empty()) m_waitingblocks.pop_front();
    if (aResult == RT_OK) {
        RT_INFO_TRACE_THIS("CSDCliGroup::SendingBlockResult, push sdsvr, fileId="
                           << aHandle.fileHandle << ",blockId=" << aHandle.blockID);
        return;
    }
    RT_ERROR_TRACE_THIS("CSDCliGroup::SendingBlockResult, push sdsvr failed. fileHandle="
                        << aHandle.fileHandle << ",blockId=" << aHandle.blockID
                        << ",ret=" << aResult);
    CRtThreadManager* manager = CRtThreadManager::Instance();
    IRtEventQueue* queue =
        manager ? manager->GetThreadEventQueue(CRtThreadManager::TT_CURRENT) : nullptr;
    // The current thread may have no event queue; the main thread's then delivers the result. The
    // event reports RT_ERROR_FAILURE whatever the cause, and the precise code appears only in the
    // trace above.
    if (!queue && manager) queue = manager->GetThreadEventQueue(CRtThreadManager::TT_MAIN);
    if (queue)
        queue->PostEvent(
            new PushResultEvent(this, aHandle.fileHandle, aHandle.blockID, RT_ERROR_FAILURE),
            IRtEventQueue::EPRIORITY_HIGH);
}

// Ends the push in flight: tells the sink, then starts the next block. A late or repeated result
// finds nothing in flight, or a different block, and is dropped without disturbing the queue.
void CSDCliGroup::OnDataPushResult(unsigned int aFileHandle, unsigned int aBlockID, int aResult) {
    if (!m_sending) {
        RT_INFO_TRACE_THIS("CSDCliGroup::OnDataPushResult, fileId="
                           << aFileHandle << ", blockID=" << aBlockID << ", aResult=" << aResult
                           << " not in share status.");
        return;
    }
    RT_ASSERTE_RETURN_VOID(m_sendingblock.fileHandle == aFileHandle &&
                           m_sendingblock.blockID == aBlockID);
    RT_INFO_TRACE_THIS("CSDCliGroup::OnDataPushResult, fileId="
                       << aFileHandle << ", blockID=" << aBlockID << ", aResult=" << aResult);
    // Keeps the group alive should the sink drop its last reference during the callback.
    CRtAutoPtr<CSDCliGroup> self(this);
    // Copied beforehand, because a cancel made inside the callback clears or replaces
    // m_sendingblock.
    CBrenSID requester = m_sendingblock.userId;
    if (m_fileServiceSink)
        m_fileServiceSink->OnShareBlockConfirm(this, requester, aFileHandle, aBlockID, aResult);
    // The sink may have cancelled this very block, which already moved the queue on.
    if (m_sending && m_sendingblock.fileHandle == aFileHandle && m_sendingblock.blockID == aBlockID)
        ShareBlockNext();
}

// The slot has to be emptied before the next start, as OnTimer_ShareBlock returns at once while
// m_sending is set. Without a connection the remaining blocks stay queued.
void CSDCliGroup::ShareBlockNext() {
    m_sending = 0;
    m_sendingblock.Clear();
    if (m_sd2server.Get()) OnTimer_ShareBlock();
}

// Moves a waiting block to the head: with A, B, C queued, asking for C gives C, A, B. The block in
// flight has already left the queue and is not interrupted. A block that is not waiting changes
// nothing, and the result is still RT_OK.
int CSDCliGroup::ShareBlockFirst(unsigned int aFileHandle, unsigned int aBlockID) {
    RT_INFO_TRACE_THIS("CSDCliGroup::ShareBlockFirst, fileId=" << aFileHandle
                                                               << ", blockId=" << aBlockID);
    tagBlockHandle handle = GetWaitingB(aFileHandle, aBlockID, 1);
    if (handle.IsValid()) m_waitingblocks.push_front(handle);
    return RT_OK;
}

// Finds the first waiting entry for the block and, with aErase set, takes it out. No match gives a
// default handle, which callers recognise with IsValid.
tagBlockHandle CSDCliGroup::GetWaitingB(unsigned int aFileHandle, unsigned int aBlockID,
                                        int aErase) {
    for (auto it = m_waitingblocks.begin(); it != m_waitingblocks.end(); ++it) {
        if (it->fileHandle != aFileHandle || it->blockID != aBlockID) continue;
        // Copied before the erase, which invalidates the iterator; returning straight away keeps
        // the loop from advancing it.
        tagBlockHandle found = *it;
        if (aErase) m_waitingblocks.erase(it);
        return found;
    }
    return tagBlockHandle();
}

// Takes the block out of the cache, then out of the push. If it was still waiting, dropping the
// queue entry is enough. Otherwise the server is told to abort, and if the block was the one in
// flight the next push starts. A file missing from the cache ends the call before anything is
// cancelled.
void CSDCliGroup::CancelShare(unsigned int aFileHandle, unsigned int aBlockID) {
    RT_INFO_TRACE_THIS("CSDCliGroup::CancelShare, fileId=" << aFileHandle
                                                           << ", blockId=" << aBlockID);
    IFMFile* file = GetFMFile(aFileHandle);
    RT_ASSERTE_RETURN_VOID(file);
    IFMBlock* removed = nullptr;
    file->RemoveBlock(aBlockID, removed);
    CRtAutoPtr<IFMBlock> block(removed);
    if (removed) removed->ReleaseReference();  // RemoveBlock's reference, now held by block
    tagBlockHandle queued = GetWaitingB(aFileHandle, aBlockID, 1);
    if (!queued.IsValid() && m_sd2server.Get()) {
        // The abort goes out before ShareBlockNext, which may begin pushing another block straight
        // away.
        m_sd2server->UpperBlockPushAbort(aFileHandle, aBlockID, 0);
        if (m_sending && m_sendingblock.fileHandle == aFileHandle &&
            m_sendingblock.blockID == aBlockID)
            ShareBlockNext();
    }
    if (block.Get()) RetrieveBlockRemoved(block.Get(), 1);
    ClearSendBuffer(aFileHandle, aBlockID);
}

// Cancels a whole file: its waiting blocks, the push in flight, its pending retrieves, and finally
// the file itself. It does nothing without a connection.
void CSDCliGroup::CancelShare(unsigned int aFileHandle) {
    RT_INFO_TRACE_THIS("CSDCliGroup::CancelShare, fileId=" << aFileHandle);
    RT_ASSERTE_RETURN_VOID(m_sd2server.Get());
    // Must come before ShareBlockNext, or the next push could be another block of the same file.
    // With F1 in flight and F2, G1 waiting, cancelling F leaves G1 to go next.
    m_waitingblocks.remove_if(
        [aFileHandle](const tagBlockHandle& aHandle) { return aHandle.fileHandle == aFileHandle; });
    m_sd2server->UpperBlockPushAbort(aFileHandle, 0, 1);
    if (m_sending && m_sendingblock.fileHandle == aFileHandle) ShareBlockNext();
    IFMFile* file = GetFMFile(aFileHandle);
    RT_ASSERTE_RETURN_VOID(file);
    std::vector<IFMBlock*> blocks = file->GetBlocks();
    // These are plain pointers without references of their own, so this loop has to finish before
    // RemoveFile below.
    for (IFMBlock* block : blocks) {
        if (!block) continue;
        auto found = m_retrieveblocks.find(block);
        if (found == m_retrieveblocks.end()) continue;
        // Holds the item past its removal from the map.
        CRtAutoPtr<CClientRetrieveItem> retrieve(found->second);
        if (retrieve->IsPullFromP2P()) RetrieveBlockRcancel(retrieve.Get());
        // Erased by key and not through found, since the cancel call above might have changed the
        // map; a key already gone is harmless.
        m_retrieveblocks.erase(block);
    }
    RemoveFileCounts(aFileHandle);
    RemoveFile(aFileHandle);
    ClearSendBuffer(aFileHandle, 0);
}

// Works on a list of counted references, so a user that leaves m_id2sduser during ClearBuffer
// neither breaks the iteration nor disappears while in use.
void CSDCliGroup::ClearSendBuffer(unsigned int aFileHandle, unsigned int aBlockID) {
    std::vector<CRtAutoPtr<CSDUser>> users;
    for (auto& member : m_id2sduser) users.push_back(member.second);
    for (auto& user : users) user->ClearBuffer(aFileHandle, aBlockID);
}

// Announces in one message the blocks of the file that are held completely; partial ones are left
// out, and with no complete block nothing is sent.
void CSDCliGroup::FileOwnnBlocksNotify(IFMFile* aFile, unsigned int aFileHandle, int aFlag) {
    RT_ASSERTE_RETURN_VOID(m_sd2server.Get());
    RT_ASSERTE_RETURN_VOID(aFile);
    std::vector<unsigned int> ids;
    for (IFMBlock* block : aFile->GetBlocks())
        if (block && block->IsComplete()) ids.push_back(block->GetBlockID());
    if (!ids.empty()) m_sd2server->UpperBlocksNotify(aFileHandle, ids, aFlag);
}

// Once the base class has accepted a pull from the server's own node, the block's waiting push is
// dropped, as the server is already fetching those bytes. Pulls from other nodes leave the queue
// alone, and a push already in flight is not touched.
int CSDCliGroup::HandleDataPullRqst(CSDDataPullRqst& aPdu) {
    int result = CSDGroup::HandleDataPullRqst(aPdu);
    if (result == RT_OK && m_sd2server.Get() && aPdu.GetsrcID() == m_sd2server->GetNodeID()) {
        RT_INFO_TRACE_THIS("CSDCliGroup::HandleDataPullRqst, cancel share: fileId="
                           << aPdu.GetFileHandle() << ",blockID=" << aPdu.GetBlockID());
        GetWaitingB(aPdu.GetFileHandle(), aPdu.GetBlockID(), 1);
    }
    return result;
}
