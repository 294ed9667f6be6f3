#ifndef CBREN_CONF_CHANN_RSPN_H
#define CBREN_CONF_CHANN_RSPN_H

#include "Common/apppdu/CBrenChannInfoList.h"
#include "Common/apppdu/CBrenConfPduBase.h"

// Type 12: a channel response with its entries. A sender's PDU borrows the entry array.
class CBrenConfChannRspn : public CBrenConfPduBase {
public:
    CBrenConfChannRspn();
    CBrenConfChannRspn(unsigned char chanType, CBrenChannInfo* entries, unsigned short count);

    int Encode(CRtMessageBlock& block) const;
    int Decode(CRtMessageBlock& block);
    // Each entry counted as 17 bytes, 13 of them on the wire.
    unsigned GetLength() const { return 4 + 17u * m_Entries.GetCount(); }

    unsigned char GetChanType() const { return m_byChanType; }
    unsigned short GetInfoNum() const { return m_Entries.GetCount(); }
    int GetChannInfo(unsigned short index, CBrenChannInfo& entry) const {
        return m_Entries.Get(index, entry);
    }

private:
    unsigned char m_byChanType;
    CBrenChannInfoList m_Entries;
};

#endif
