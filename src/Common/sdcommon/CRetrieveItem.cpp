/*
 * Tracks the fetching of one block from waiting, through being asked for, to complete.
 * SetCurRetrieve records the member asked, stamps the start and changes the status through the
 * virtual SetStatus, so a derived class sees the change as well. Passing null ends the ask, and
 * the block itself then decides between COMPLETE and WAITING. The retry count and a raised
 * priority outlast that.
 */
#include "Common/sdcommon/CRetrieveItem.h"

#include <cstdio>

#include "Common/sdcommon/CSDUser.h"
#include "util/h/RtDebug.h"
#include "util/h/RtUtilities.h"

CRetrieveItem::CRetrieveItem(IFMBlock* aBlock, unsigned int aFileHandle)
    : m_fmBlock(aBlock),
      m_fileHandle(aFileHandle),
      m_status(BLOCK_STATUS_WAITING),
      m_priority(SD_PRIORITY_NORMAL),
      m_retry(0),
      m_startTick(0) {
    RT_INFO_TRACE_THIS("CRetrieveItem::CRetrieveItem, fileHandle="
                       << m_fileHandle << ",blockID=" << (aBlock ? aBlock->GetBlockID() : 0));
    if (aBlock && aBlock->IsComplete()) m_status = BLOCK_STATUS_COMPLETE;
}

CRetrieveItem::~CRetrieveItem() {
    RT_INFO_TRACE_THIS("CRetrieveItem::~CRetrieveItem, fileHandle="
                       << m_fileHandle
                       << ",blockID=" << (m_fmBlock.Get() ? m_fmBlock->GetBlockID() : 0));
}

void CRetrieveItem::SetStatus(BlockStatus aStatus) {
    if (aStatus == BLOCK_STATUS_ASKING && m_status != BLOCK_STATUS_ASKING) {
        // Only a change into ASKING counts; setting the same status again adds nothing. Asks 1 to
        // 3 leave the priority alone. The fourth makes m_retry 4, above the limit of 3, and lifts
        // a less pressing priority to HIGH; lower values press more.
        ++m_retry;
        if (m_retry > cmax_retrieve_retry && m_priority > SD_PRIORITY_HIGH) {
            RT_INFO_TRACE_THIS(
                "CRetrieveItem::SetStatus, upgrade retrieve priority to urgent, blockID="
                << (m_fmBlock.Get() ? m_fmBlock->GetBlockID() : 0));
            m_priority = SD_PRIORITY_HIGH;
        }
    }
    m_status = aStatus;
}

void CRetrieveItem::SetCurRetrieve(CSDUser* aUser) {
    m_curRetrieve = aUser;
    if (aUser) {
        m_startTick = static_cast<uint64_t>(GetTickCountEx());
        SetStatus(BLOCK_STATUS_ASKING);
        return;
    }
    m_startTick = 0;
    SetStatus(m_fmBlock.Get() && m_fmBlock->IsComplete() ? BLOCK_STATUS_COMPLETE
                                                         : BLOCK_STATUS_WAITING);
}

CSDUser* CRetrieveItem::GetCurRetrieve() { return m_curRetrieve.Get(); }

CRtString CRetrieveItem::GetDumpInfo() {
    char text[128];
    // The fixed text is 55 characters and the five numbers take at most 11 each, 110 in all, so
    // 128 is enough.
    snprintf(text, sizeof(text),
             " FileHandle: %d, BlockID: %d, Status: %d, Priority: %d, Retry: %d",
             static_cast<int>(m_fileHandle),
             static_cast<int>(m_fmBlock.Get() ? m_fmBlock->GetBlockID() : 0),
             static_cast<int>(m_status), static_cast<int>(m_priority), static_cast<int>(m_retry));
    return CRtString(text);
}
