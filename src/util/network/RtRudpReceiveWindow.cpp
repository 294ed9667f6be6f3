/*
 * Detects repeated message numbers with a window that slides forward as its leading numbers arrive
 * or expire.
 */
#include "util/network/RtRudpReceiveWindow.h"

namespace {
const unsigned kHalfNumberSpace = 32768;
}

bool CRtRudpReceiveWindow::Accept(unsigned short aNumber, long long aNow, unsigned& aGivenUp) {
    // The 16-bit cast lets numbers wrap: with base 65534, number 1 is at distance 3.
    const unsigned distance = static_cast<unsigned short>(aNumber - m_wBase);
    if (distance == 0) {
        if (!m_Entries.empty()) m_Entries.pop_front();
        ++m_wBase;
    } else if (distance >= kHalfNumberSpace) {
        return false;
    } else if (distance < m_Entries.size()) {
        if (m_Entries[distance] == 0) return false;
        m_Entries[distance] = 0;
    } else {
        // Skipped numbers get a deadline. With base 10 and no entries, number 13 adds deadlines
        // for 10, 11 and 12, then a 0 for itself.
        m_Entries.resize(distance, aNow + kGiveUpAfterUs);
        m_Entries.push_back(0);
    }
    // A received entry is 0 and so lies below a positive aNow, which lets one test drop both
    // sorts.
    while (!m_Entries.empty() && m_Entries.front() < aNow) {
        if (m_Entries.front() != 0) ++aGivenUp;
        m_Entries.pop_front();
        ++m_wBase;
    }
    return true;
}

void CRtRudpReceiveWindow::Clear() {
    m_Entries.clear();
    m_wBase = 0;
}
