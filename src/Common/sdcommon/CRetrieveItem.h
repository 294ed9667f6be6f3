/*
 * Declares the base record of a block fetch, with its status, priority, retry count and the member
 * asked. The setters are virtual so that a derived class can add its own bookkeeping to a change,
 * and SetCurRetrieve goes through SetStatus for that reason. The base record itself never times
 * out.
 */
#ifndef C_RETRIEVE_ITEM_H
#define C_RETRIEVE_ITEM_H

#include <cstdint>

#include "h/sharedata/SDTypes.h"
#include "util/filemanager/IFMBlock.h"
#include "util/h/RtMutex.h"
#include "util/h/RtReferenceControl.h"
#include "util/h/RtString.h"
#include "util/h/RtUtilTemplates.h"

class CSDUser;

enum BlockStatus : int {
    BLOCK_STATUS_WAITING = 0,
    BLOCK_STATUS_ASKING = 1,
    // Adds no retry, since the retry count moves only on a change into ASKING.
    BLOCK_STATUS_ASKING_P2P = 2,
    BLOCK_STATUS_COMPLETE = 3,
};

// One block this node wants to fetch, and the member asked for it now. Main thread only; the
// count takes no lock.
class CRetrieveItem : public CRtReferenceControlT<CRtMutexNullSingleThread> {
public:
    static const unsigned short cmax_retrieve_retry = 3;

    CRetrieveItem(IFMBlock* aBlock, unsigned int aFileHandle);
    ~CRetrieveItem() override;

    virtual void SetPriority(SDDataPriority aPriority) { m_priority = aPriority; }
    virtual void SetStatus(BlockStatus aStatus);
    virtual void SetCurRetrieve(CSDUser* aUser);
    virtual int IsTimeOut() { return 0; }

    BlockStatus GetStatus() const { return m_status; }
    SDDataPriority GetPriority() const { return m_priority; }
    unsigned int GetFileHandle() const { return m_fileHandle; }
    unsigned short GetRetry() const { return m_retry; }
    uint64_t GetStartTick() const { return m_startTick; }
    IFMBlock* GetFMBlock() const { return m_fmBlock.Get(); }
    CSDUser* GetCurRetrieve();
    // HIGH does not count as urgent here, so the lift after too many retries leaves this answer as
    // it was.
    int IsUrgent() const { return m_priority == SD_PRIORITY_HIGHEST ? 1 : 0; }
    CRtString GetDumpInfo();

protected:
    // Can be null; the methods test it before they use it.
    CRtAutoPtr<IFMBlock> m_fmBlock;
    unsigned int m_fileHandle;
    BlockStatus m_status;
    SDDataPriority m_priority;
    unsigned short m_retry;
    CRtAutoPtr<CSDUser> m_curRetrieve;
    // Tick count at which the member was asked; 0 while nobody is.
    uint64_t m_startTick;
};

#endif
