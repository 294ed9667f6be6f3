#ifndef CBREN_SVR_VOIP_DATA_H
#define CBREN_SVR_VOIP_DATA_H

#include "util/h/RtMessageBlock.h"

// One audio packet of a mixed-audio PDU: a block of its bytes, which receivers read directly
// (null for a packet without bytes). Copies hold duplicates that share the data.
class CBrenSvrVoIPData {
public:
    CBrenSvrVoIPData() : m_pData(nullptr) {}
    // Keeps a duplicate of the block.
    explicit CBrenSvrVoIPData(CRtMessageBlock& aData);
    CBrenSvrVoIPData(const CBrenSvrVoIPData& aOther);
    CBrenSvrVoIPData& operator=(const CBrenSvrVoIPData& aOther);
    virtual ~CBrenSvrVoIPData();

    // Chains the packet's block behind `aBlock` without a length; the packet must outlive it.
    int Encode(CRtMessageBlock& aBlock);
    // A u16 length, then that many bytes kept as the packet; a length beyond the data takes
    // what remains. RT_ERROR_FAILURE only when the length itself is short.
    int Decode(CRtMessageBlock& aBlock);
    unsigned int GetLength() const { return 2; }

    CRtMessageBlock* m_pData;

private:
    void Keep(const CRtMessageBlock* aData);
};

#endif
