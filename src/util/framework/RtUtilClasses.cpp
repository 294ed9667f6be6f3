/*
 * Provides a cursor-based view of a caller's buffer and a global list of objects to clean up. The
 * view copies no data on construction and frees nothing, so the buffer must outlive it. The list
 * is linked through the objects themselves and guarded by the singleton mutex; CleanupAll empties
 * it, newest entry first.
 */
#include "util/h/RtUtilClasses.h"

#include <cstring>

#include "util/framework/RtThreadManager.h"
#include "util/h/RtDebug.h"

CRtDataBlockNoMalloc::CRtDataBlockNoMalloc(const char* aData, unsigned aLength)
    : m_pBegin(const_cast<char*>(aData)),
      m_pEnd(aData ? m_pBegin + aLength : nullptr),
      m_pCurrentRead(m_pBegin),
      m_pCurrentWrite(m_pBegin) {}

RtResult CRtDataBlockNoMalloc::Read(void* aDst, unsigned aCount, unsigned* aDone) {
    RT_ASSERTE_RETURN(aDst, RT_ERROR_INVALID_ARG);
    RT_ASSERTE_RETURN(m_pCurrentRead, RT_ERROR_NOT_INITIALIZED);
    unsigned avail = static_cast<unsigned>(m_pEnd - m_pCurrentRead);
    // With 2 bytes left and 4 asked for, 2 are copied, the cursor reaches the end and the result
    // is RT_ERROR_PARTIAL_DATA. The limit is the buffer's end, not the write cursor.
    unsigned copied = aCount < avail ? aCount : avail;
    memcpy(aDst, m_pCurrentRead, copied);
    m_pCurrentRead += copied;
    if (aDone) *aDone = copied;
    return copied == aCount ? RT_OK : RT_ERROR_PARTIAL_DATA;
}

RtResult CRtDataBlockNoMalloc::Write(const void* aSrc, unsigned aCount, unsigned* aDone) {
    RT_ASSERTE_RETURN(aSrc, RT_ERROR_INVALID_ARG);
    RT_ASSERTE_RETURN(m_pCurrentWrite, RT_ERROR_NOT_INITIALIZED);
    unsigned room = static_cast<unsigned>(m_pEnd - m_pCurrentWrite);
    unsigned copied = aCount < room ? aCount : room;
    memcpy(m_pCurrentWrite, aSrc, copied);
    m_pCurrentWrite += copied;
    if (aDone) *aDone = copied;
    return copied == aCount ? RT_OK : RT_ERROR_PARTIAL_DATA;
}

CRtCleanUpBase* CRtCleanUpBase::s_pHeader = nullptr;

namespace {
int s_nRef = 0;
}

CRtCleanUpBase::CRtCleanUpBase() {
    CRtMutexGuardT<CRtMutexThreadRecursive> guard(*CRtThreadManager::GetSingletonMutex());
    m_pNext = s_pHeader;
    s_pHeader = this;
    ++s_nRef;
    RT_INFO_TRACE("CRtCleanUpBase::CRtCleanUpBase, Item: " << s_nRef << ", this: " << this);
}

void CRtCleanUpBase::CleanupAll(const std::function<void()>& aWhileWithdrawn) {
    CRtMutexThreadRecursive& mutex = *CRtThreadManager::GetSingletonMutex();
    for (;;) {
        CRtCleanUpBase* entry = nullptr;
        {
            CRtMutexGuardT<CRtMutexThreadRecursive> guard(mutex);
            if (!s_pHeader) return;
            RT_INFO_TRACE("CRtCleanUpBase::CleanupAll, Item: " << s_nRef
                                                               << ", this: " << s_pHeader);
            --s_nRef;
            entry = s_pHeader;
            // Unlinked before its hooks run, so the list no longer needs the entry and nothing
            // here touches it after CleanUp.
            s_pHeader = entry->m_pNext;
        }
        // The hooks run without the mutex held by this function. The head is read afresh each
        // round, so entries registered meanwhile are cleaned up too.
        entry->Withdraw();
        if (aWhileWithdrawn) aWhileWithdrawn();
        entry->CleanUp();
    }
}
