/*
 * Keeps a member's address facts, the file handles it is attached to and its ties to the group's
 * file blocks. Requests to the member become PDUs that carry the group's node id as source and
 * leave through SendPdu and the derived link's SendData. BlockSetOwner and DetachFile form a pair:
 * the first attaches the file and marks the member as an owner of a block, the second withdraws
 * that mark and reports blocks left with no owner. Destory is needed to end a member, because it
 * and its regulator hold references to each other.
 */
#include "Common/sdcommon/CSDUser.h"

#include <cstdio>

#include "Common/sdcommon/CRetrieveItem.h"
#include "Common/sdcommon/CSDGroup.h"
#include "Common/sdcommon/CSDUserRegulator.h"
#include "Common/sdcommon/pdu/CSDDataPullAbort.h"
#include "Common/sdcommon/pdu/CSDDataPullRqst.h"
#include "Common/sdcommon/pdu/CSDDataPullRspnFail.h"
#include "Common/sdcommon/pdu/CSDDataPushConfirm.h"
#include "Common/sdcommon/pdu/CSDFileInfoUpdate.h"
#include "util/framework/RtInetAddr.h"
#include "util/h/RtDebug.h"

std::atomic<int> CSDUser::s_user_createcount{0};
std::atomic<int> CSDUser::s_user_destoycount{0};

CSDUser::CSDUser(const CBrenSID& aSid, CSDGroup* aGroup)
    : m_nodeID(aSid),
      m_externalIP(0),
      m_supportP2P(0),
      m_public(0),
      m_authorized(0),
      m_sdGroup(aGroup) {
    ++s_user_createcount;
    RT_INFO_TRACE_THIS("CSDUser::CSDUser, sid=" << m_nodeID);
}

CSDUser::~CSDUser() {
    ++s_user_destoycount;
    RT_INFO_TRACE_THIS("CSDUser::~CSDUser, sid=" << m_nodeID);
}

void CSDUser::SetAddress(const TransportAddress& aAddress) {
    m_address = aAddress;
    RefreshIsPublic();
}

void CSDUser::SetExternalIP(unsigned int aIP) {
    m_externalIP = aIP;
    RefreshIsPublic();
}

// Runs after either input changes, so the two setters may come in any order. A host that is empty
// or does not parse counts as 0 and so cannot match a non-zero external address.
void CSDUser::RefreshIsPublic() {
    unsigned int ip = 0;
    if (m_address.m_strHost.empty() ||
        !CRtInetAddr::IpAddrStringTo4Bytes(m_address.m_strHost.c_str(), ip))
        ip = 0;
    m_public = ip == m_externalIP ? 1 : 0;
}

void CSDUser::AttachFile(unsigned int aFileHandle) { m_attachedFiles.insert(aFileHandle); }

void CSDUser::DetachFile(unsigned int aFileHandle) {
    // Erasing first makes a second call for the same handle a no-op and lets the loop in Destory
    // shrink the set with each call.
    if (m_attachedFiles.erase(aFileHandle) == 0) return;
    ClearBuffer(aFileHandle, 0);
    if (!m_sdGroup.Get()) return;
    IFMFile* file = m_sdGroup->GetFMFile(aFileHandle);
    if (!file) return;
    std::vector<unsigned int> orphans;
    // The vector is the file's; copy it, since clearing owners may touch the blocks.
    std::vector<IFMBlock*> blocks = file->GetBlocks();
    for (IFMBlock* block : blocks) {
        if (!block) continue;
        block->CancelRetrieve(this);
        if (!block->HasOwner()) continue;
        block->SetOwner(this, 0);
        // A block that still has another owner, or whose data is already valid here, is not
        // reported to the group.
        if (!block->IsVaild() && !block->HasOwner()) orphans.push_back(block->GetBlockID());
    }
    if (!orphans.empty() && m_sdGroup.Get()) m_sdGroup->UpperBlocksNotify(aFileHandle, orphans, 0);
}

void CSDUser::BlockSetOwner(unsigned int aFileHandle, unsigned int aBlockID) {
    if (!m_sdGroup.Get()) return;
    IFMBlock* block = m_sdGroup->GetFMBlock(aFileHandle, aBlockID, 0);
    if (!block) return;
    // The attachment is what lets a later DetachFile reach this block and take the ownership back.
    AttachFile(aFileHandle);
    block->SetOwner(this, 1);
}

int CSDUser::RetrieveaBlock(CRetrieveItem* aRetrieve) {
    if (!aRetrieve || !aRetrieve->GetFMBlock()) return RT_ERROR_INVALID_ARG;
    return BlockPullRqst(aRetrieve->GetFileHandle(), aRetrieve->GetFMBlock()->GetBlockID(),
                         aRetrieve->GetPriority());
}

int CSDUser::CancelRetrieve(CRetrieveItem* aRetrieve) {
    if (!aRetrieve || !aRetrieve->GetFMBlock()) return RT_ERROR_INVALID_ARG;
    return BlockPullAbort(aRetrieve->GetFileHandle(), aRetrieve->GetFMBlock()->GetBlockID(), 0);
}

void CSDUser::Destory() {
    RT_INFO_TRACE_THIS("CSDUser::Destory, sid=" << m_nodeID);
    // ClearUser below gives up the regulator's reference to its user, which may be the last one;
    // this one keeps the object alive until the function returns.
    CRtAutoPtr<CSDUser> self(this);
    while (!m_attachedFiles.empty()) DetachFile(*m_attachedFiles.begin());
    m_authorized = 0;
    if (m_regulator.Get()) {
        m_regulator->ClearUser();
        m_regulator = nullptr;
    }
    // Released after the files are detached, since DetachFile looks up their blocks through the
    // group.
    m_sdGroup = nullptr;
    m_attachedFiles.clear();
}

CBrenSID CSDUser::LocalID() const {
    // Once Destory has dropped the group, this yields a default id.
    return m_sdGroup.Get() ? m_sdGroup->GetLocalPortID() : CBrenSID();
}

int CSDUser::BlockPullRqst(unsigned int aFileHandle, unsigned int aBlockID,
                           SDDataPriority aPriority) {
    CSDDataPullRqst pdu(LocalID(), m_nodeID, aPriority, aFileHandle, aBlockID);
    return SendPdu(pdu);
}

int CSDUser::BlockPullAbort(unsigned int aFileHandle, unsigned int aBlockID, int aFileAbort) {
    CSDDataPullAbort pdu(LocalID(), m_nodeID, aFileHandle, aBlockID, aFileAbort);
    return SendPdu(pdu);
}

int CSDUser::BlockPullRespFail(unsigned int aFileHandle, unsigned int aBlockID, int aResult) {
    CSDDataPullRspnFail pdu(LocalID(), m_nodeID, aFileHandle, aBlockID, aResult);
    return SendPdu(pdu);
}

int CSDUser::BlockPushConfirm(unsigned int aFileHandle, unsigned int aBlockID, int aResult) {
    CSDDataPushConfirm pdu(LocalID(), m_nodeID, aFileHandle, aBlockID, aResult);
    return SendPdu(pdu);
}

int CSDUser::UpdateFileInfo2Me(const std::vector<tagFileInfo>& aInfos) {
    CSDFileInfoUpdate pdu(LocalID(), m_nodeID, aInfos);
    return SendPdu(pdu);
}

CRtString CSDUser::GetDumpInfo() const {
    char text[128];
    // The address is printed signed, so 3232235521 shows as -1062731775; a long host is cut to fit
    // the 128 bytes.
    snprintf(text, sizeof(text), " p2p=%d, externalIP=%d address=%s:%d, pub=%d] ", m_supportP2P,
             static_cast<int>(m_externalIP), m_address.m_strHost.c_str(),
             static_cast<int>(m_address.m_wPort), m_public);
    return CRtString(text);
}

CRtString CSDUser::GetStatisticsTraceInfo() {
    char text[64];
    snprintf(text, sizeof(text), " [user c-%d d-%d]", s_user_createcount.load(),
             s_user_destoycount.load());
    return CRtString(text);
}
