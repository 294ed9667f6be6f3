#ifndef CBREN_CONF_CHANN_RQST_H
#define CBREN_CONF_CHANN_RQST_H

#include "Common/apppdu/CBrenChannInfoList.h"
#include "Common/apppdu/CBrenConfPduBase.h"

// Type 11: a channel request with its entries. A sender's PDU borrows the entry array.
class CBrenConfChannRqst : public CBrenConfPduBase {
public:
    CBrenConfChannRqst();
    CBrenConfChannRqst(unsigned char chanType, unsigned char priType, CBrenChannInfo* entries,
                       unsigned short count);

    int Encode(CRtMessageBlock& block) const;
    int Decode(CRtMessageBlock& block);
    // Each entry counted as 17 bytes, 13 of them on the wire.
    unsigned GetLength() const { return 5 + 17u * m_Entries.GetCount(); }

    unsigned char GetChanType() const { return m_byChanType; }
    unsigned char GetPriType() const { return m_byPriType; }
    unsigned short GetInfoNum() const { return m_Entries.GetCount(); }
    int GetChannInfo(unsigned short index, CBrenChannInfo& entry) const {
        return m_Entries.Get(index, entry);
    }

private:
    unsigned char m_byChanType;
    unsigned char m_byPriType;
    CBrenChannInfoList m_Entries;
};

#endif
