#ifndef RT_RUDP_RECEIVE_WINDOW_H
#define RT_RUDP_RECEIVE_WINDOW_H

#include <deque>

// Which reliable message numbers a connection has received, to deliver each message once.
// Entry i stands for number base + i: 0 once received, otherwise the time after which that
// number is given up. Numbers from the base up to half the 16-bit space count as new, the half
// behind it as old, so the window holds at most 32768 entries.
//
// Lives on the network thread with its connection.
class CRtRudpReceiveWindow {
public:
    enum { kGiveUpAfterUs = 10000000 };

    CRtRudpReceiveWindow() : m_wBase(0) {}

    // True when aNumber was not received before. A new number also drops the leading entries
    // that are received or given up at aNow; aGivenUp grows by the given-up ones.
    bool Accept(unsigned short aNumber, long long aNow, unsigned& aGivenUp);

    unsigned short GetBase() const { return m_wBase; }
    unsigned GetSize() const { return static_cast<unsigned>(m_Entries.size()); }
    void Clear();

private:
    std::deque<long long> m_Entries;
    unsigned short m_wBase;
};

#endif
