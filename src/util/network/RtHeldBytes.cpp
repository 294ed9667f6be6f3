#include "util/network/RtHeldBytes.h"

#include <malloc.h>

#include "util/h/RtDebug.h"
#include "util/network/RtPeerLimits.h"

// Never destroyed: connections on the network thread still give their bytes back while the
// process's static destructors run.
CRtHeldBytes& CRtHeldBytes::Instance() {
    static CRtHeldBytes* s_pInstance = new CRtHeldBytes;
    return *s_pInstance;
}

unsigned CRtHeldBytes::Forget(IRtHeldBytesHolder* aHolder) {
    auto found = m_held.find(aHolder);
    if (found == m_held.end()) return 0;
    const unsigned bytes = found->second;
    m_total -= bytes;
    m_held.erase(found);
    return bytes;
}

void CRtHeldBytes::TrimAfterLargeRelease() {
    if (m_released < kTrimAfterBytes) return;
    RT_INFO_TRACE("CRtHeldBytes::Hold, handing freed memory back. released="
                  << m_released << " held=" << m_total);
    m_released = 0;
    malloc_trim(0);
}

bool CRtHeldBytes::Hold(IRtHeldBytesHolder* aHolder, unsigned aBytes) {
    const unsigned before = Forget(aHolder);
    if (aBytes < before) m_released += before - aBytes;
    if (aBytes == 0) {
        // The holder has destroyed what it held before it says so.
        TrimAfterLargeRelease();
        return true;
    }
    m_held[aHolder] = aBytes;
    m_total += aBytes;
    const unsigned long long limit = RtGetPeerLimits().partialBytes;
    while (m_total > limit) {
        auto largest = m_held.begin();
        for (auto it = m_held.begin(); it != m_held.end(); ++it)
            if (it->second > largest->second) largest = it;
        IRtHeldBytesHolder* holder = largest->first;
        RT_WARNING_TRACE(
            "CRtHeldBytes::Hold, partly received bytes beyond the bound, closing the "
            "largest holder! total="
            << m_total << " max=" << limit << " holder=" << static_cast<void*>(holder)
            << " holds=" << largest->second);
        m_released += Forget(holder);
        if (holder == aHolder) return false;
        holder->ShedHeldBytes();
    }
    return true;
}
