/*
 * Keeps a client's wish for a block: who asked for it, how pressing it is, and whether the pull
 * now runs at the server or at a peer. Status changes drive the shared counts: entering ASKING
 * takes a place in the urgent or the other class, and leaving it gives one back. SetCurRetrieve
 * triggers both, since it derives the status from the member it is given.
 */
#include "Common/sdcommon/CClientRetrieveItem.h"

#include "Common/sdcommon/CSDUser.h"
#include "util/h/RtUtilities.h"

CClientRetrieveItem::CClientRetrieveItem(IFMBlock* aBlock, unsigned int aFileHandle,
                                         std::shared_ptr<_SvrRequCount> aCount)
    : CRetrieveItem(aBlock, aFileHandle), m_svrRequCount(std::move(aCount)) {
    if (!m_svrRequCount) m_svrRequCount = std::make_shared<_SvrRequCount>();
}

CClientRetrieveItem::~CClientRetrieveItem() { m_requesters.clear(); }

void CClientRetrieveItem::AddingRetrieve(const CBrenSID& aUserId, SDDataPriority aPriority) {
    int wasUrgent = IsUrgent();
    if (aPriority < m_priority) SetPriority(aPriority);
    // An urgent pull at the server counts in the urgent class from now on.
    if (m_status == BLOCK_STATUS_ASKING && IsUrgent() && !wasUrgent) {
        // Leaving ASKING goes by the priority of that moment, so the place has to move along with
        // it: u=0, o=1 becomes u=1, o=0.
        ++m_svrRequCount->u;
        if (m_svrRequCount->o > 0) --m_svrRequCount->o;
    }
    // A session that asks again is listed once, at the end.
    m_requesters.remove(aUserId);
    m_requesters.push_back(aUserId);
}

void CClientRetrieveItem::SetStatus(BlockStatus aStatus) {
    if (aStatus == BLOCK_STATUS_ASKING && m_status != BLOCK_STATUS_ASKING) {
        if (IsUrgent())
            ++m_svrRequCount->u;
        else
            ++m_svrRequCount->o;
    } else if (aStatus != BLOCK_STATUS_ASKING && m_status == BLOCK_STATUS_ASKING) {
        if (IsUrgent() && m_svrRequCount->u > 0)
            --m_svrRequCount->u;
        else if (m_svrRequCount->o > 0)
            --m_svrRequCount->o;
    }
    // Comes after the counting, because it overwrites the old status compared above.
    CRetrieveItem::SetStatus(aStatus);
}

void CClientRetrieveItem::SetCurRetrieve(CSDUser* aUser) {
    if (!aUser) {
        CRetrieveItem::SetCurRetrieve(nullptr);
        return;
    }
    // Not left to the base class, which would set ASKING for a P2P member too.
    m_curRetrieve = aUser;
    m_startTick = static_cast<uint64_t>(GetTickCountEx());
    SetStatus(aUser->IsSupportP2P() ? BLOCK_STATUS_ASKING_P2P : BLOCK_STATUS_ASKING);
}

int CClientRetrieveItem::IsTimeOut() {
    if (m_startTick == 0) return 0;
    unsigned int elapsed =
        static_cast<unsigned int>(static_cast<uint64_t>(GetTickCountEx()) - m_startTick);
    // Urgency is read at the time of the call: a pull 40000 ms old is within the 98304 limit, but
    // late as soon as it turns urgent.
    return elapsed > (IsUrgent() ? cmax_urgent_pull_ms : cmax_pull_ms) ? 1 : 0;
}
