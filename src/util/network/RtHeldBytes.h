#ifndef RT_HELD_BYTES_H
#define RT_HELD_BYTES_H

#include <unordered_map>

// A connection that holds bytes of a partly received frame or message, as the process's budget
// for them sees it.
class IRtHeldBytesHolder {
public:
    // The budget is spent and this holder holds the most: it closes, and holds nothing after.
    virtual void ShedHeldBytes() = 0;

protected:
    virtual ~IRtHeldBytesHolder() {}
};

// The bytes that the connections of this process hold in partly received frames and messages,
// with one bound for all of them (RtPeerLimits::partialBytes): otherwise a peer can send the
// start of a large frame on each of many connections, never the rest, and grow memory without
// end. When the total passes the bound, the holder that holds the most is made to shed, so that
// connections whose messages are small keep being served. Once many held bytes are let go,
// the allocator is told to hand its free pages back, so that an attack that ends leaves no
// hundreds of MiB resident behind it.
//
// Lives on the network thread; every call happens there.
class CRtHeldBytes {
public:
    static CRtHeldBytes& Instance();

    // Records what aHolder holds now (0 forgets it). False when aHolder itself holds the most
    // while the total is beyond the bound: it is forgotten and must close. Other holders may
    // have been made to shed before this returns.
    bool Hold(IRtHeldBytesHolder* aHolder, unsigned aBytes);
    unsigned long long GetTotal() const { return m_total; }

    // Bytes let go after which the allocator's free pages go back to the system.
    static const unsigned long long kTrimAfterBytes = 16ull << 20;

private:
    CRtHeldBytes() = default;
    // The bytes aHolder was recorded with.
    unsigned Forget(IRtHeldBytesHolder* aHolder);
    void TrimAfterLargeRelease();

    std::unordered_map<IRtHeldBytesHolder*, unsigned> m_held;
    unsigned long long m_total = 0;
    unsigned long long m_released = 0;
};

#endif
