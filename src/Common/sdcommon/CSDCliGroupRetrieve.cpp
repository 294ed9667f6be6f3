// The client group's fetch side: one retrieve per wanted block, asked of a peer that holds it
// or of the server on every tick, handed to every requester once the block is complete.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "Common/sdcommon/CSD2Server.h"
#include "Common/sdcommon/CSDCliGroup.h"
#include "util/framework/RtThreadManager.h"
#include "util/h/RtDebug.h"
#include "util/h/RtThreadInterface.h"
#include "util/h/RtUtilities.h"

namespace {
// A step of a retrieve taken after the link's receive path that made it possible has returned:
// the requesters' confirmations may retrieve or cancel again, and a new pull must not go out
// from inside another link's handling of a notice.
class RetrieveStepEvent : public IRtEvent {
public:
    using Step = void (CSDCliGroup::*)(IFMBlock*, CClientRetrieveItem*);
    RetrieveStepEvent(CSDCliGroup* aGroup, Step aStep, IFMBlock* aBlock,
                      CClientRetrieveItem* aRetrieve)
        : m_group(aGroup), m_step(aStep), m_block(aBlock), m_retrieve(aRetrieve) {}
    RtResult OnEventFire() override {
        (m_group.Get()->*m_step)(m_block.Get(), m_retrieve.Get());
        return RT_OK;
    }

private:
    CRtAutoPtr<CSDCliGroup> m_group;
    Step m_step;
    CRtAutoPtr<IFMBlock> m_block;
    CRtAutoPtr<CClientRetrieveItem> m_retrieve;
};
}  // namespace

int CSDCliGroup::RetrieveBlock(const CBrenSID& aUserId, unsigned int aFileHandle,
                               unsigned int aBlockID, SDDataPriority aPriority) {
    RT_INFO_TRACE_THIS("CSDCliGroup::RetrieveBlock, fileId=" << aFileHandle << ", blockId="
                                                             << aBlockID << ", pri=" << aPriority
                                                             << ",userId=" << aUserId);
    if (aBlockID == 0) {
        if (m_fileServiceSink)
            m_fileServiceSink->OnRetrieveBlockConfirm(this, aUserId, aFileHandle, 0, 0, nullptr);
        return RT_OK;
    }
    if (IFMBlock* block = GetFMBlock(aFileHandle, aBlockID, 1)) {
        RetrieveBlock_i(aFileHandle, block, aUserId, aPriority);
        return RT_OK;
    }
    // A known file whose cache cannot make the block (an id outside the file) would wait for
    // a record that has already come: it fails at once instead.
    if (GetFileInfo(aFileHandle)) {
        RT_WARNING_TRACE_THIS("CSDCliGroup::RetrieveBlock, no such block, fileId="
                              << aFileHandle << ", blockId=" << aBlockID);
        if (m_fileServiceSink)
            m_fileServiceSink->OnRetrieveBlockConfirm(this, aUserId, aFileHandle, aBlockID, 0,
                                                      nullptr);
        return RT_OK;
    }
    // Every retrieve asked before its file's record waits for it, in the order asked; the
    // same requester asking again for the same block keeps its place.
    auto same = std::find_if(
        m_waitRetrieves.begin(), m_waitRetrieves.end(), [&](const _tagRetrieve& aWaiting) {
            return aWaiting.fileHandle == aFileHandle && aWaiting.blockID == aBlockID &&
                   aWaiting.requester == aUserId;
        });
    if (same == m_waitRetrieves.end())
        m_waitRetrieves.push_back(
            _tagRetrieve{aUserId, aFileHandle, aBlockID, aPriority, GetTickCountEx()});
    else if (aPriority < same->priority)
        same->priority = aPriority;
    RT_INFO_TRACE_THIS("CSDCliGroup::RetrieveBlock, GetFMBlock no file, wait for file update! "
                       << "fileId=" << aFileHandle << ", blockId=" << aBlockID
                       << ", pri=" << aPriority << ",userId=" << aUserId);
    return RT_OK;
}

void CSDCliGroup::FailWaitingRetrieves(unsigned int aFileHandle, int64_t aAskedBefore) {
    std::list<_tagRetrieve> failed;
    for (auto it = m_waitRetrieves.begin(); it != m_waitRetrieves.end();) {
        auto next = std::next(it);
        if ((aFileHandle == 0 || it->fileHandle == aFileHandle) && it->since < aAskedBefore)
            failed.splice(failed.end(), m_waitRetrieves, it);
        it = next;
    }
    if (failed.empty()) return;
    CRtAutoPtr<CSDCliGroup> self(this);
    for (const _tagRetrieve& retrieve : failed) {
        RT_WARNING_TRACE_THIS("CSDCliGroup::FailWaitingRetrieves, no file record, fileId="
                              << retrieve.fileHandle << ", blockId=" << retrieve.blockID
                              << ",userId=" << retrieve.requester);
        if (m_fileServiceSink)
            m_fileServiceSink->OnRetrieveBlockConfirm(this, retrieve.requester, retrieve.fileHandle,
                                                      retrieve.blockID, 0, nullptr);
    }
}

void CSDCliGroup::OnFileInfoRefused(unsigned int aFileHandle) {
    if (aFileHandle) FailWaitingRetrieves(aFileHandle, INT64_MAX);
}

void CSDCliGroup::DropWaitingRetrieves(unsigned int aFileHandle, unsigned int aBlockID) {
    m_waitRetrieves.remove_if([&](const _tagRetrieve& aWaiting) {
        return aWaiting.fileHandle == aFileHandle &&
               (aBlockID == 0 || aWaiting.blockID == aBlockID);
    });
}

void CSDCliGroup::RetrieveBlock_i(unsigned int aFileHandle, IFMBlock* aBlock,
                                  const CBrenSID& aUserId, SDDataPriority aPriority) {
    auto found = m_retrieveblocks.find(aBlock);
    CClientRetrieveItem* retrieve = nullptr;
    if (found != m_retrieveblocks.end()) {
        retrieve = found->second.Get();
    } else {
        std::shared_ptr<_SvrRequCount>& count = m_file2pullsvrnm[aFileHandle];
        if (!count) count = std::make_shared<_SvrRequCount>();
        retrieve = new CClientRetrieveItem(aBlock, aFileHandle, count);
        m_retrieveblocks[aBlock] = retrieve;
    }
    retrieve->AddingRetrieve(aUserId, aPriority);
    // Asked at once rather than on the next tick: a fetch that asks block after block would
    // otherwise wait a tick for every pull and another for every hand-out.
    if (retrieve->GetStatus() == BLOCK_STATUS_WAITING && !retrieve->GetCurRetrieve())
        RetrieveBlockRequest(retrieve);
    else if (retrieve->GetStatus() == BLOCK_STATUS_COMPLETE && retrieve != m_confirming)
        PostRetrieveStep(&CSDCliGroup::OnRetrieveComplete, aBlock, retrieve);
}

void CSDCliGroup::PostRetrieveStep(void (CSDCliGroup::*aStep)(IFMBlock*, CClientRetrieveItem*),
                                   IFMBlock* aBlock, CClientRetrieveItem* aRetrieve) {
    CRtThreadManager* manager = CRtThreadManager::Instance();
    IRtEventQueue* queue =
        manager ? manager->GetThreadEventQueue(CRtThreadManager::TT_CURRENT) : nullptr;
    if (!queue && manager) queue = manager->GetThreadEventQueue(CRtThreadManager::TT_MAIN);
    // Without a queue the tick takes the step.
    if (queue)
        queue->PostEvent(new RetrieveStepEvent(this, aStep, aBlock, aRetrieve),
                         IRtEventQueue::EPRIORITY_HIGH);
}

void CSDCliGroup::OnRetrieveComplete(IFMBlock* aBlock, CClientRetrieveItem* aRetrieve) {
    auto found = m_retrieveblocks.find(aBlock);
    if (found == m_retrieveblocks.end() || found->second.Get() != aRetrieve ||
        aRetrieve->GetStatus() != BLOCK_STATUS_COMPLETE)
        return;
    ConfirmAndRelease(aBlock, aRetrieve);
}

void CSDCliGroup::OnRetrieveRedirected(IFMBlock* aBlock, CClientRetrieveItem* aRetrieve) {
    auto found = m_retrieveblocks.find(aBlock);
    if (found == m_retrieveblocks.end() || found->second.Get() != aRetrieve ||
        aRetrieve->GetStatus() != BLOCK_STATUS_WAITING || aRetrieve->GetCurRetrieve() ||
        !HasPeerOwner(aBlock, aRetrieve))
        return;
    RetrieveBlockRequest(aRetrieve);
}

int CSDCliGroup::HasPeerOwner(IFMBlock* aBlock, CClientRetrieveItem* aRetrieve) {
    return !aRetrieve->IsUrgent() && dynamic_cast<CSDUser*>(aBlock->GetOwner()) ? 1 : 0;
}

void CSDCliGroup::ConfirmAndRelease(IFMBlock* aBlock, CClientRetrieveItem* aRetrieve) {
    CRtAutoPtr<CClientRetrieveItem> keep(aRetrieve);
    RetrieveBlockConfirm(aRetrieve);
    // One who asked again from inside a confirmation keeps the retrieve for the next tick.
    auto done = m_retrieveblocks.find(aBlock);
    if (done != m_retrieveblocks.end() && done->second.Get() == aRetrieve &&
        aRetrieve->GetRetrieves().empty())
        m_retrieveblocks.erase(done);
}

CClientRetrieveItem* CSDCliGroup::GetRetrieve(IFMBlock* aBlock, int aErase) {
    auto found = m_retrieveblocks.find(aBlock);
    if (found == m_retrieveblocks.end()) return nullptr;
    if (aErase) {
        m_retrieveblocks.erase(found);
        return nullptr;
    }
    return found->second.Get();
}

const _SvrRequCount* CSDCliGroup::GetSvrRequCount(unsigned int aFileHandle) const {
    auto found = m_file2pullsvrnm.find(aFileHandle);
    return found == m_file2pullsvrnm.end() ? nullptr : found->second.get();
}

void CSDCliGroup::RemoveFileCounts(unsigned int aFileHandle) {
    m_file2pullsvrnm.erase(aFileHandle);
}

void CSDCliGroup::RetrieveBlockRemoved(IFMBlock* aBlock, int aDrop) {
    auto found = m_retrieveblocks.find(aBlock);
    if (found == m_retrieveblocks.end()) return;
    CRtAutoPtr<CClientRetrieveItem> retrieve(found->second);
    RetrieveBlockRcancel(retrieve.Get());
    if (aDrop) m_retrieveblocks.erase(aBlock);
}

void CSDCliGroup::OnTimer_RetrieveBlock() {
    // A record that has not come in the longest time a pull may take will not come.
    FailWaitingRetrieves(0, GetTickCountEx() - CClientRetrieveItem::cmax_pull_ms);
    // The sinks may add or drop retrieves from inside a confirmation: walk a snapshot, and
    // skip what has left the table meanwhile. What was added is met on the next tick.
    std::vector<std::pair<IFMBlock*, CRtAutoPtr<CClientRetrieveItem>>> walk(
        m_retrieveblocks.begin(), m_retrieveblocks.end());
    for (auto& entry : walk) {
        auto found = m_retrieveblocks.find(entry.first);
        if (found == m_retrieveblocks.end() || found->second.Get() != entry.second.Get()) continue;
        CClientRetrieveItem* retrieve = entry.second.Get();
        switch (retrieve->GetStatus()) {
            case BLOCK_STATUS_WAITING:
                RetrieveBlockRequest(retrieve);
                break;
            case BLOCK_STATUS_ASKING:
                if (retrieve->IsTimeOut()) RetrieveBlockRcancel(retrieve);
                break;
            case BLOCK_STATUS_ASKING_P2P:
                if (retrieve->IsUrgent() || retrieve->IsTimeOut()) RetrieveBlockRcancel(retrieve);
                break;
            case BLOCK_STATUS_COMPLETE:
                ConfirmAndRelease(entry.first, retrieve);
                break;
        }
    }
}

void CSDCliGroup::RetrieveBlockRequest(CClientRetrieveItem* aRetrieve) {
    RT_ASSERTE_RETURN_VOID(aRetrieve && aRetrieve->GetFMBlock());
    CSDUser* member = nullptr;
    if (!aRetrieve->IsUrgent())
        member = dynamic_cast<CSDUser*>(aRetrieve->GetFMBlock()->GetOwner());
    if (!member && aRetrieve->IsSvrRequFull() && m_sd2server.Get() && m_sd2server->IsAuthorized())
        member = m_sd2server.Get();
    if (!member) return;
    CRtAutoPtr<CSDUser> keep(member);
    if (member->RetrieveaBlock(aRetrieve) == RT_OK) aRetrieve->SetCurRetrieve(member);
}

void CSDCliGroup::RetrieveBlockRcancel(CClientRetrieveItem* aRetrieve) {
    RT_ASSERTE_RETURN_VOID(aRetrieve);
    CRtAutoPtr<CClientRetrieveItem> keep(aRetrieve);
    if (CSDUser* member = aRetrieve->GetCurRetrieve()) {
        CRtAutoPtr<CSDUser> keepMember(member);
        member->CancelRetrieve(aRetrieve);
    }
    aRetrieve->SetCurRetrieve(nullptr);
}

void CSDCliGroup::RetrieveBlockConfirm(CClientRetrieveItem* aRetrieve) {
    RT_ASSERTE_RETURN_VOID(aRetrieve && aRetrieve->GetFMBlock());
    CRtAutoPtr<CClientRetrieveItem> keep(aRetrieve);
    IFMBlock* block = aRetrieve->GetFMBlock();
    CRtMessageBlock* data = nullptr;
    if (block->IsComplete()) {
        int ret = block->ReadData(0, block->GetBlockLen(), data);
        if (ret != RT_OK) {
            RT_ERROR_TRACE_THIS("CSDCliGroup::RetrieveBlockConfirm, ReadData failed. ret=" << ret);
            if (data) data->DestroyChained();
            data = nullptr;
        }
    }
    unsigned int length = 0;
    unsigned char* bytes = nullptr;
    CRtString flat;
    if (data) {
        length = data->GetChainedLength();
        if (data->GetNext()) {
            flat = data->FlattenChained();
            bytes = reinterpret_cast<unsigned char*>(&flat[0]);
        } else {
            bytes = reinterpret_cast<unsigned char*>(data->GetTopLevelReadPtr());
        }
    }
    // A requester added from inside a confirmation is served from the same bytes; one that was
    // served in it already and asks again waits for the next tick, so that a sink that always
    // asks again cannot hold the group here for ever.
    std::list<CBrenSID>& requesters = aRetrieve->GetRetrieves();
    std::vector<CBrenSID> served;
    std::list<CBrenSID> again;
    CClientRetrieveItem* outer = m_confirming;
    m_confirming = aRetrieve;
    while (!requesters.empty()) {
        CBrenSID requester = requesters.front();
        requesters.pop_front();
        if (std::find(served.begin(), served.end(), requester) != served.end()) {
            again.push_back(requester);
            continue;
        }
        served.push_back(requester);
        if (m_fileServiceSink)
            m_fileServiceSink->OnRetrieveBlockConfirm(this, requester, aRetrieve->GetFileHandle(),
                                                      block->GetBlockID(), length, bytes);
    }
    requesters.splice(requesters.end(), again);
    m_confirming = outer;
    if (data) data->DestroyChained();
}

void CSDCliGroup::RetrieveBlockFail(CClientRetrieveItem* aRetrieve) {
    CRtAutoPtr<CClientRetrieveItem> keep(aRetrieve);
    unsigned int blockID = aRetrieve->GetFMBlock() ? aRetrieve->GetFMBlock()->GetBlockID() : 0;
    std::list<CBrenSID>& requesters = aRetrieve->GetRetrieves();
    while (!requesters.empty()) {
        CBrenSID requester = requesters.front();
        requesters.pop_front();
        if (m_fileServiceSink)
            m_fileServiceSink->OnRetrieveBlockConfirm(this, requester, aRetrieve->GetFileHandle(),
                                                      blockID, 0, nullptr);
    }
}

int CSDCliGroup::IsExpectedSender(IFMBlock* aBlock, CSDUser* aUser) {
    if (!aBlock || !aUser || !aUser->IsAuthorized()) return 0;
    CClientRetrieveItem* retrieve = GetRetrieve(aBlock, 0);
    return retrieve && retrieve->GetCurRetrieve() == aUser ? 1 : 0;
}

void CSDCliGroup::OnDataPullResult(IFMBlock* aBlock, int aResult, CSDUser* aUser) {
    RT_ASSERTE_RETURN_VOID(aBlock && aUser);
    auto found = m_retrieveblocks.find(aBlock);
    if (found == m_retrieveblocks.end()) {
        RT_WARNING_TRACE_THIS(
            "CSDCliGroup::OnDataPullResult, get retrieve null! fmBlock=" << (const void*)aBlock);
        return;
    }
    CRtAutoPtr<CClientRetrieveItem> retrieve(found->second);
    // Only the member now asked speaks for the pull: a late answer of an earlier one, or a
    // closing link's report, must not start a second pull of the same block.
    if (retrieve->GetCurRetrieve() != aUser) {
        RT_WARNING_TRACE_THIS("CSDCliGroup::OnDataPullResult, not from the member asked, fileId="
                              << retrieve->GetFileHandle() << ",blockID=" << aBlock->GetBlockID()
                              << ",aResult=" << aResult << ",userID=" << aUser->GetNodeID());
        return;
    }
    const _SvrRequCount& count = retrieve->GetSvrRequCount();
    int fromPeer = retrieve->IsPullFromP2P();
    if (aResult == RT_ERROR_WOULD_BLOCK_IN_PROGRESS) {
        RT_INFO_TRACE_THIS("CSDCliGroup::OnDataPullResult, fileId="
                           << retrieve->GetFileHandle() << ",blockID=" << aBlock->GetBlockID()
                           << ", redirect... pullsvr.u=" << count.u << ",pullsvr.o=" << count.o);
    } else {
        RT_INFO_TRACE_THIS("CSDCliGroup::OnDataPullResult, fileId="
                           << retrieve->GetFileHandle() << ",blockID=" << aBlock->GetBlockID()
                           << ",aResult=" << aResult << ",userID=" << aUser->GetNodeID()
                           << ",pullsvr.u=" << count.u << ",pullsvr.o=" << count.o);
        // The server does not have the file: nobody will. A peer that lost it is only one
        // holder less, and the next tick asks another.
        if (aResult == RT_ERROR_NOT_FOUND && !fromPeer) {
            retrieve->SetCurRetrieve(nullptr);
            m_retrieveblocks.erase(aBlock);
            RetrieveBlockFail(retrieve.Get());
            return;
        }
    }
    if (aResult != RT_OK && fromPeer) aBlock->SetOwner(aUser, 0);
    if (aResult == RT_OK) {
        if (fromPeer) {
            m_flows.m_p2pRecv += aBlock->GetBlockLen();
            if (m_sd2server.Get())
                m_sd2server->UpperBlockNotify(retrieve->GetFileHandle(), aBlock->GetBlockID(), 1);
        } else {
            m_flows.m_svrRecv += aBlock->GetBlockLen();
        }
    }
    retrieve->SetCurRetrieve(nullptr);
    if (aResult == RT_OK && retrieve->GetStatus() == BLOCK_STATUS_COMPLETE)
        PostRetrieveStep(&CSDCliGroup::OnRetrieveComplete, aBlock, retrieve.Get());
    // The server named peers that hold the block: one of them is asked now rather than on the
    // next tick, which would otherwise add a tick to every block the server sends elsewhere.
    // Without a holder to ask, the tick asks again, so that a server that keeps redirecting
    // to nobody is not asked in a loop.
    else if (aResult == RT_ERROR_WOULD_BLOCK_IN_PROGRESS && HasPeerOwner(aBlock, retrieve.Get()))
        PostRetrieveStep(&CSDCliGroup::OnRetrieveRedirected, aBlock, retrieve.Get());
}

void CSDCliGroup::CancelRetrieve(const CBrenSID& aUserId, unsigned int aFileHandle,
                                 unsigned int aBlockID, int aRemoveCache) {
    RT_INFO_TRACE_THIS("CSDCliGroup::CancelRetrieve, fileId="
                       << aFileHandle << ", blockId=" << aBlockID
                       << ", removecache=" << aRemoveCache << ",userId=" << aUserId);
    DropWaitingRetrieves(aFileHandle, aBlockID);
    IFMFile* file = GetFMFile(aFileHandle);
    RT_ASSERTE_RETURN_VOID(file);
    CRtAutoPtr<IFMBlock> block;
    if (aRemoveCache) {
        IFMBlock* removed = nullptr;
        file->RemoveBlock(aBlockID, removed);
        block = removed;
        if (removed) {
            removed->ReleaseReference();  // RemoveBlock's reference, now held by block
            if (removed->IsComplete() && m_sd2server.Get())
                m_sd2server->UpperBlockNotify(aFileHandle, aBlockID, 0);
        }
    } else {
        block = GetFMBlock(aFileHandle, aBlockID, 0);
    }
    if (block.Get()) RetrieveBlockRemoved(block.Get(), 1);
}

void CSDCliGroup::CancelRetrieve(const CBrenSID& aUserId, unsigned int aFileHandle,
                                 int aRemoveCache) {
    RT_INFO_TRACE_THIS("CSDCliGroup::CancelRetrieve, fileId="
                       << aFileHandle << ", removecache=" << aRemoveCache << ",userId=" << aUserId);
    DropWaitingRetrieves(aFileHandle, 0);
    IFMFile* file = GetFMFile(aFileHandle);
    RT_ASSERTE_RETURN_VOID(file);
    CRtAutoPtr<IFMFile> keepFile(file);
    bool atServer = false;
    std::vector<IFMBlock*> blocks = file->GetBlocks();
    for (IFMBlock* block : blocks) {
        if (!block) continue;
        auto found = m_retrieveblocks.find(block);
        if (found == m_retrieveblocks.end()) continue;
        CRtAutoPtr<CClientRetrieveItem> retrieve(found->second);
        if (retrieve->IsPullFromSVR()) {
            atServer = true;
            // The file-wide abort below ends it at the server; its count goes with the file.
            retrieve->SetCurRetrieve(nullptr);
        } else if (retrieve->IsPullFromP2P()) {
            RetrieveBlockRcancel(retrieve.Get());
        }
        m_retrieveblocks.erase(block);
    }
    RemoveFileCounts(aFileHandle);
    if (atServer && m_sd2server.Get()) m_sd2server->BlockPullAbort(aFileHandle, 0, 1);
    if (aRemoveCache) {
        if (m_sd2server.Get()) FileOwnnBlocksNotify(file, aFileHandle, 0);
        RemoveFile(aFileHandle);
    }
}
