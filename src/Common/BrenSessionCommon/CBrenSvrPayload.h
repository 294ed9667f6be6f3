#ifndef CBREN_SVR_PAYLOAD_H
#define CBREN_SVR_PAYLOAD_H

#include "util/h/RtMessageBlock.h"

// The payload chain that an application-data PDU carries to the end of the PDU, without a
// length. The PDU owns it: a duplicate of the sender's chain (data blocks shared, not copied)
// or the rest of a received block. Encoding links it behind the encoded header instead of
// copying it, so the PDU must outlive the block it was encoded into, and a PDU is encoded into
// one block at a time.
class CBrenSvrPayload {
public:
    CBrenSvrPayload() : m_pChain(nullptr), m_bLost(false) {}
    ~CBrenSvrPayload() { Release(); }

    CBrenSvrPayload(const CBrenSvrPayload&) = delete;
    CBrenSvrPayload& operator=(const CBrenSvrPayload&) = delete;

    // A duplicate of the unread bytes of `aData`; none for an empty or absent chain.
    void Keep(const CRtMessageBlock* aData);
    // Takes over a chain of duplicates.
    void Adopt(CRtMessageBlock* aChain);
    // Cuts every unread byte off the end of `aBlock` and keeps it.
    void TakeRest(CRtMessageBlock& aBlock);
    void LinkBehind(CRtMessageBlock& aBlock) const;

    // Null when the PDU carries no payload.
    CRtMessageBlock* Get() const { return m_pChain; }
    unsigned int GetLength() const { return m_pChain ? m_pChain->GetChainedLength() : 0; }
    // True when bytes given to Keep could not be duplicated.
    bool IsLost() const { return m_bLost; }

private:
    void Release();

    CRtMessageBlock* m_pChain;
    bool m_bLost;
};

#endif
