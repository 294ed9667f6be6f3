// The block pull protocol on both sides: serving the pulls of members from the file cache,
// and writing the pieces of the blocks this node pulls.
#include <algorithm>
#include <memory>

#include "Common/sdcommon/CSDGroup.h"
#include "Common/sdcommon/pdu/CSDDataInfoNotify.h"
#include "Common/sdcommon/pdu/CSDDataSendItem.h"
#include "util/h/RtDebug.h"

namespace {
// The most addresses one redirect can carry. It is both the size of the array that BlockRedirect
// allocates and the cap on the count it sends.
const unsigned short kRedirectAddrs = 3;
}

// Returns 0 for a file without a record, so HandleDataPullRqst makes no block for a handle this
// group doesn't know.
int CSDGroup::IsInFileRange(unsigned int aFileHandle, unsigned int aBlockID) {
    CSDFileInfo* info = GetFileInfo(aFileHandle);
    if (!info) return 0;
    // A file described without a block count may grow; the cache's own slot limit holds then.
    if (info->blockNum == 0) return 1;
    // The sum is taken in 64 bits so that a range near the top of the 32-bit ids doesn't wrap.
    // With blockBeg 4294967290 and blockNum 10 the end is 4294967300, and block 4294967295 is
    // inside; a 32-bit sum would give 4 and refuse it. The end is exclusive: 10 and 5 admit 10 to
    // 14.
    unsigned long long first = info->blockBeg;
    return aBlockID >= first && aBlockID < first + info->blockNum;
}

// The base keeps no note of whom it asked, so it checks only that the block exists and the member
// is authorized; a derived group that knows its sources can narrow this. A null block counts as
// not asked for.
int CSDGroup::IsExpectedSender(IFMBlock* aBlock, CSDUser* aUser) {
    return aBlock && aUser && aUser->IsAuthorized();
}

// Queues the pull on the block, then runs the block's whole queue at once. What can be answered
// leaves the queue here; what stays is answered by a later traversal, after an async read or a
// completed pull.
int CSDGroup::HandleDataPullRqst(CSDDataPullRqst& aPdu) {
    RT_INFO_TRACE_THIS("CSDGroup::HandleDataPullRqst, fileID="
                       << aPdu.GetFileHandle() << ",blockID=" << aPdu.GetBlockID()
                       << ",pri=" << aPdu.GetRqstPri() << ",nodeID=" << aPdu.GetsrcID());
    // Only members of authenticated links are served: an outsider gets nothing of the group.
    CSDUser* sdUser = FindAuthorizedUser(aPdu.GetsrcID());
    RT_ASSERTE_RETURN(sdUser, RT_ERROR_NOT_FOUND);
    CRtAutoPtr<CSDUser> keep(sdUser);
    // The range is checked before GetFMBlock because the create flag of 1 would otherwise make a
    // block object for whatever id the PDU names.
    IFMBlock* block = IsInFileRange(aPdu.GetFileHandle(), aPdu.GetBlockID())
                          ? GetFMBlock(aPdu.GetFileHandle(), aPdu.GetBlockID(), 1)
                          : nullptr;
    if (!block) {
        RT_WARNING_TRACE_THIS("CSDGroup::HandleDataPullRqst, no block, fileID="
                              << aPdu.GetFileHandle() << ",blockID=" << aPdu.GetBlockID()
                              << ",nodeID=" << aPdu.GetsrcID());
        return sdUser->BlockPullRespFail(aPdu.GetFileHandle(), aPdu.GetBlockID(),
                                         RT_ERROR_NOT_FOUND);
    }
    CRtAutoPtr<IFMBlock> blockRef(block);
    // One waiting pull per member and block: a repeated pull only raises the waiting one's
    // priority, so a member cannot grow the lists without bound.
    std::list<tagFMRetrieve>& pulls = block->GetRetrieves();
    auto waiting = std::find_if(pulls.begin(), pulls.end(), CIsTheRetrieve(sdUser));
    // A lower value is more urgent: a pull waiting at 3 and repeated at 1 becomes 1, while a
    // repeat at 5 leaves it at 3.
    if (waiting == pulls.end())
        block->AddRetrieve(sdUser, aPdu.GetRqstPri());
    else if (aPdu.GetRqstPri() < waiting->m_priority)
        waiting->m_priority = aPdu.GetRqstPri();
    TraversalRetrieves(block, aPdu.GetFileHandle());
    // A non-empty queue means somebody still waits. The member is attached to the file so that a
    // later file abort has something to detach, and a block without valid data is reported to the
    // derived group through OnDataPullNoData.
    if (!block->GetRetrieves().empty()) {
        sdUser->AttachFile(aPdu.GetFileHandle());
        if (!block->IsVaild()) OnDataPullNoData(block, aPdu.GetFileHandle());
    }
    return RT_OK;
}

// Tries to answer the waiting retrieves in queue order. The result decides their fate: RT_OK
// removes the retrieve, RT_ERROR_FAILURE sends a failure reply and removes it, and other codes
// leave it queued for the next traversal.
void CSDGroup::TraversalRetrieves(IFMBlock* aBlock, unsigned int aFileHandle) {
    RT_ASSERTE_RETURN_VOID(aBlock);
    CRtAutoPtr<IFMBlock> keep(aBlock);
    // One address array serves the redirects of this traversal. BlockRedirect allocates it on
    // first use, and this pointer frees it on return.
    std::unique_ptr<SDDataAddressItem[]> addressStore;
    SDDataAddressItem* addrs = nullptr;
    std::list<tagFMRetrieve>& pulls = aBlock->GetRetrieves();
    for (auto it = pulls.begin(); it != pulls.end();) {
        int result = RT_ERROR_FAILURE;
        switch (aBlock->GetRetrieveType(*it)) {
            case FM_RETRIEVE_SEND:
                result = BlockSendData(*it, aBlock, aFileHandle);
                break;
            case FM_RETRIEVE_REDIRECT:
                result = BlockRedirect(*it, aBlock, aFileHandle, addrs);
                if (!addressStore && addrs) addressStore.reset(addrs);
                // A redirect that found no address, or could not be sent, falls back to sending
                // the block from here, provided the block is complete; otherwise the retrieve
                // keeps waiting.
                if (result != RT_OK && aBlock->IsComplete())
                    result = BlockSendData(*it, aBlock, aFileHandle);
                break;
            case FM_RETRIEVE_FAIL:
                result =
                    BlockPullFail(*it, aFileHandle, aBlock->GetBlockID(), RT_ERROR_NOT_AVAILABLE);
                break;
            default:
                result = RT_ERROR_NOT_AVAILABLE;
                break;
        }
        // Step on before erasing: a list erase invalidates just the erased iterator, so the loop
        // can go on from the next one.
        auto handled = it++;
        if (result == RT_ERROR_FAILURE) {
            BlockPullFail(*handled, aFileHandle, aBlock->GetBlockID(), RT_ERROR_FAILURE);
            pulls.erase(handled);
        } else if (result == RT_OK) {
            pulls.erase(handled);
        }
    }
}

// Sends the block if its data is in memory. Otherwise it starts a read and returns
// RT_ERROR_NOT_AVAILABLE, which keeps the retrieve queued until OnDataReady traverses the block
// again.
int CSDGroup::BlockSendData(tagFMRetrieve& aItem, IFMBlock* aBlock, unsigned int aFileHandle) {
    RT_ASSERTE_RETURN(aBlock && aItem.m_userNode.Get(), RT_ERROR_INVALID_ARG);
    if (aBlock->IsInMemory()) {
        RT_INFO_TRACE_THIS("CSDGroup::BlockSendData,fileHandle="
                           << aFileHandle << ",blockID=" << aBlock->GetBlockID()
                           << ",retrieve=" << aItem.m_userNode->GetNodeID()
                           << ",blocklen=" << aBlock->GetBlockLen());
        CSDDataSendItem item(m_localPortID, aItem.m_userNode->GetNodeID(), aFileHandle,
                             aBlock->GetBlockID(), aBlock->GetBlockLen(), aItem.m_priority,
                             aBlock->GetBlockLen(), 0, aBlock->GetWholeData());
        return aItem.m_userNode->SendData(&item);
    }
    // One read per block is enough: if three members wait for it, the first starts the read and
    // the other two find the entry here.
    if (!m_asyncblocks.count(aBlock)) {
        RT_INFO_TRACE_THIS("CSDGroup::BlockSendData, block data out of memory, async read first!"
                           << " fileHandle=" << aFileHandle << ",blockID=" << aBlock->GetBlockID()
                           << ", m_asyncblocks=" << m_asyncblocks.size());
        // This reference keeps the block alive during the read and is given back in OnDataReady.
        // The entry is recorded before ReadData, so a completion that arrives inside that call
        // still finds it.
        aBlock->AddReference();
        m_asyncblocks[aBlock] = aFileHandle;
        aBlock->ReadData(this);
    }
    return RT_ERROR_NOT_AVAILABLE;
}

void CSDGroup::OnDataReady(IFMBlock* aBlock, int aResult) {
    RT_ASSERTE_RETURN_VOID(aBlock);
    RT_INFO_TRACE_THIS("CSDGroup::OnDataReady, async read:" << aResult
                                                            << ",blockID=" << aBlock->GetBlockID());
    auto found = m_asyncblocks.find(aBlock);
    // A block without an entry has no read reference owed, so releasing it here would take someone
    // else's.
    if (found == m_asyncblocks.end()) return;
    unsigned int fileHandle = found->second;
    // The entry stays in the map during the traversal, so BlockSendData cannot start a second read
    // of this block meanwhile.
    if (aResult == RT_OK) TraversalRetrieves(aBlock, fileHandle);
    // Looked up again because the traversal sends to members and may change the map, which would
    // leave the old iterator dangling. The reference is released only together with its entry, so
    // it is given back once.
    found = m_asyncblocks.find(aBlock);
    if (found == m_asyncblocks.end()) return;
    m_asyncblocks.erase(found);
    aBlock->ReleaseReference();
}

// Offers the member other addresses for the block instead of the data. aAddrs is in and out: null
// on the first call, then reused; the caller owns the array, also when this fails.
int CSDGroup::BlockRedirect(tagFMRetrieve& aItem, IFMBlock* aBlock, unsigned int aFileHandle,
                            SDDataAddressItem*& aAddrs) {
    RT_ASSERTE_RETURN(aBlock && aItem.m_userNode.Get(), RT_ERROR_INVALID_ARG);
    if (!aAddrs) aAddrs = new SDDataAddressItem[kRedirectAddrs];
    // On entry count is the room in the array, on return the number of addresses found.
    unsigned short count = kRedirectAddrs;
    int ret = aBlock->GetRedirectAddrs(aItem, count, aAddrs);
    if (ret != RT_OK || count == 0) {
        RT_INFO_TRACE_THIS("CSDGroup::BlockRedirect,fileHandle="
                           << aFileHandle << ",blockID=" << aBlock->GetBlockID()
                           << ",retrieve=" << aItem.m_userNode->GetNodeID() << " no redirect addr");
        return RT_ERROR_NOT_AVAILABLE;
    }
    // A larger count, say 5, is cut to 3 so that the notify does not read past the array.
    if (count > kRedirectAddrs) count = kRedirectAddrs;
    CSDDataInfoNotify notify(m_localPortID, aItem.m_userNode->GetNodeID(), aFileHandle,
                             aBlock->GetBlockID(), count, aAddrs);
    RT_INFO_TRACE_THIS("CSDGroup::BlockRedirect,fileHandle="
                       << aFileHandle << ",blockID=" << aBlock->GetBlockID() << ",retrieve="
                       << aItem.m_userNode->GetNodeID() << " redirect numAddrs=" << count);
    return aItem.m_userNode->SendData(&notify);
}

// Only sends the reply; removing the retrieve is up to the caller, which uses the returned send
// result for that.
int CSDGroup::BlockPullFail(tagFMRetrieve& aItem, unsigned int aFileHandle, unsigned int aBlockID,
                            int aReason) {
    if (!aItem.m_userNode.Get()) return RT_ERROR_INVALID_ARG;
    CSDDataPullRspnFail fail(m_localPortID, aItem.m_userNode->GetNodeID(), aFileHandle, aBlockID,
                             aReason);
    return aItem.m_userNode->SendData(&fail);
}

// Writes one piece into its block. When aBlock comes back non-null it carries an extra reference
// that the caller must release, even if the write failed.
int CSDGroup::BlockSaveData(CSDDataPullRspn& aPdu, IFMBlock*& aBlock) {
    aBlock = GetFMBlock(aPdu.GetFileHandle(), aPdu.GetBlockID(), 1);
    if (!aBlock) {
        RT_WARNING_TRACE_THIS("CSDGroup::BlockSaveData, GetFMBlock failed! "
                              << " fileHandle=" << aPdu.GetFileHandle()
                              << ", blockID=" << aPdu.GetBlockID());
        return RT_ERROR_FAILURE;
    }
    aBlock->AddReference();
    // A response without data is written as an empty piece, since WriteData takes a reference and
    // needs a block to refer to.
    CRtMessageBlock empty(0u);
    CRtMessageBlock* data = aPdu.GetData() ? aPdu.GetData() : &empty;
    int ret = aBlock->WriteData(aPdu.GetBlockLen(), aPdu.GetDataPos(), *data);
    if (ret != RT_OK)
        RT_WARNING_TRACE_THIS("CSDGroup::BlockSaveData, WriteData failed: "
                              << ret << " fileHandle=" << aPdu.GetFileHandle()
                              << ", blockID=" << aPdu.GetBlockID());
    return ret;
}

int CSDGroup::HandleDataPullRspn(CSDDataPullRspn& aPdu) {
    // Pieces are taken only from an authenticated member that this node asked for the block,
    // so nobody else can fill or poison it.
    CSDUser* sender = FindAuthorizedUser(aPdu.GetsrcID());
    RT_ASSERTE_RETURN(sender, RT_ERROR_NOT_FOUND);
    CRtAutoPtr<CSDUser> keepSender(sender);
    // Looked up with a create flag of 0, so a response nobody asked for makes no block: it comes
    // back null and is refused below.
    IFMBlock* existing = GetFMBlock(aPdu.GetFileHandle(), aPdu.GetBlockID(), 0);
    if (!IsExpectedSender(existing, sender)) {
        RT_WARNING_TRACE_THIS("CSDGroup::HandleDataPullRspn, not asked, fileID="
                              << aPdu.GetFileHandle() << ",blockID=" << aPdu.GetBlockID()
                              << ",nodeID=" << aPdu.GetsrcID());
        return RT_ERROR_NOT_FOUND;
    }
    IFMBlock* block = nullptr;
    int result = BlockSaveData(aPdu, block);
    RT_ASSERTE_RETURN(block, RT_ERROR_NOT_FOUND);
    CRtAutoPtr<IFMBlock> keep(block);
    block->ReleaseReference();  // BlockSaveData's reference, now held by keep
    // An earlier piece only passes its write result back; the pull is closed, and waiting members
    // are served, on the last piece.
    if (!aPdu.IsComplete()) return result;
    OnDataPullResult(block, result, sender);
    if (result != RT_OK) {
        RT_WARNING_TRACE_THIS("CSDGroup::HandleDataPullRspn, BlockSaveData failed. ret="
                              << result << " fileID=" << aPdu.GetFileHandle() << ",blockID="
                              << aPdu.GetBlockID() << ",totalLen=" << aPdu.GetBlockLen()
                              << ",pos=" << aPdu.GetDataPos() << ",curLen=" << aPdu.GetDataLen());
        // The write failed but members still wait for this block, so the derived group is told
        // again that data is lacking.
        if (!block->GetRetrieves().empty()) OnDataPullNoData(block, aPdu.GetFileHandle());
        return result;
    }
    RT_INFO_TRACE_THIS("CSDGroup::HandleDataPullRspn, block pull complete. "
                       << " fileID=" << aPdu.GetFileHandle() << ",blockID=" << aPdu.GetBlockID()
                       << ",totalLen=" << aPdu.GetBlockLen());
    // The block is now complete, so members who asked this node for it while it was being pulled
    // are answered here.
    TraversalRetrieves(block, aPdu.GetFileHandle());
    return result;
}

// The answering member could not supply the block. The derived group first gets the result for
// that member, and then, if retrieves still wait, the notice that data is lacking. An unknown
// block has nothing waiting and counts as handled.
int CSDGroup::HandleDataPullRspnFail(CSDDataPullRspnFail& aPdu) {
    IFMBlock* block = GetFMBlock(aPdu.GetFileHandle(), aPdu.GetBlockID(), 0);
    if (!block) {
        RT_WARNING_TRACE_THIS("CSDGroup::HandleDataPullRspnFail, GetFMBlock failed! "
                              << ",fileHandle=" << aPdu.GetFileHandle()
                              << ",blockID=" << aPdu.GetBlockID());
        return RT_OK;
    }
    RT_INFO_TRACE_THIS("CSDGroup::HandleDataPullRspnFail, Result:"
                       << aPdu.GetResult() << ",fileHandle=" << aPdu.GetFileHandle()
                       << ",blockID=" << aPdu.GetBlockID());
    CSDUser* sdUser = FindAuthorizedUser(aPdu.GetsrcID());
    RT_ASSERTE_RETURN(sdUser, RT_ERROR_NOT_FOUND);
    CRtAutoPtr<CSDUser> keepUser(sdUser);
    CRtAutoPtr<IFMBlock> keep(block);
    OnDataPullResult(block, aPdu.GetResult(), sdUser);
    if (!block->GetRetrieves().empty()) OnDataPullNoData(block, aPdu.GetFileHandle());
    return RT_OK;
}

// Withdraws a member's pulls, either for a whole file, by detaching it, or for one block.
int CSDGroup::HandleDataPullAbort(CSDDataPullAbort& aPdu) {
    RT_INFO_TRACE_THIS("CSDGroup::HandleDataPullAbort, fileAbort="
                       << aPdu.IsFileAbort() << ",fileID=" << aPdu.GetFileHandle()
                       << ",blockID=" << aPdu.GetBlockID());
    CSDUser* user = FindSDUser(aPdu.GetsrcID());
    RT_ASSERTE_RETURN(user, RT_ERROR_NOT_FOUND);
    CRtAutoPtr<CSDUser> keep(user);
    if (aPdu.IsFileAbort()) {
        user->DetachFile(aPdu.GetFileHandle());
        return RT_OK;
    }
    IFMBlock* block = GetFMBlock(aPdu.GetFileHandle(), aPdu.GetBlockID(), 0);
    // A result of 1 means the retrieve was still queued and is now cancelled. Otherwise the answer
    // may already have passed to the member's send buffer, so it is cleared there.
    if (block && block->CancelRetrieve(user) == 1) return RT_OK;
    user->ClearBuffer(aPdu.GetFileHandle(), aPdu.GetBlockID());
    return RT_OK;
}
