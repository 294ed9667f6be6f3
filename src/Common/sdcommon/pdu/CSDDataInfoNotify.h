#ifndef CSD_DATA_INFO_NOTIFY_H
#define CSD_DATA_INFO_NOTIFY_H

#include <memory>

#include "Common/sdcommon/pdu/CSDPduBase.h"
#include "Common/sdcommon/pdu/SDDataAddressItem.h"

// Names other holders of a block (408). A sender's PDU borrows the caller's items; a decoded
// one owns its own.
class CSDDataInfoNotify : public CSDPduBase {
public:
    enum { FIXED_LENGTH = 54 };

    CSDDataInfoNotify();
    CSDDataInfoNotify(const CBrenSID& aSrc, const CBrenSID& aDst, unsigned int aFileHandle,
                      unsigned int aBlockID, unsigned short aCount,
                      const SDDataAddressItem* aItems);

    int Encode(CRtMessageBlock& aBlock) const override;
    // A count that the rest of the message cannot hold is refused before anything is made.
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override;

    unsigned int GetFileHandle() const { return m_fileHandle; }
    unsigned int GetBlockID() const { return m_blockID; }
    unsigned short GetAddressNum() const { return m_count; }
    const SDDataAddressItem* GetAddressInfo() const { return m_pDataAddress; }

private:
    unsigned int m_fileHandle;
    unsigned int m_blockID;
    unsigned short m_count;
    const SDDataAddressItem* m_pDataAddress;
    std::unique_ptr<SDDataAddressItem[]> m_decodedItems;
};

#endif
