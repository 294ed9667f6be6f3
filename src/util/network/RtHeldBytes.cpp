#include "util/network/RtHeldBytes.h"

#include "util/h/RtDebug.h"
#include "util/network/RtPeerLimits.h"

// Never destroyed: connections on the network thread still give their bytes back while the
// process's static destructors run.
CRtHeldBytes& CRtHeldBytes::Instance() {
    static CRtHeldBytes* s_pInstance = new CRtHeldBytes;
    return *s_pInstance;
}

void CRtHeldBytes::Forget(IRtHeldBytesHolder* aHolder) {
    auto found = m_held.find(aHolder);
    if (found == m_held.end()) return;
    m_total -= found->second;
    m_held.erase(found);
}

bool CRtHeldBytes::Hold(IRtHeldBytesHolder* aHolder, unsigned aBytes) {
    Forget(aHolder);
    if (aBytes == 0) return true;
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
        Forget(holder);
        if (holder == aHolder) return false;
        holder->ShedHeldBytes();
    }
    return true;
}
