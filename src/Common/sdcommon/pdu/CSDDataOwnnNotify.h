#ifndef CSD_DATA_OWNN_NOTIFY_H
#define CSD_DATA_OWNN_NOTIFY_H

#include <vector>

#include "Common/sdcommon/pdu/CSDPduBase.h"

// Tells the server which blocks of a file the sender now holds (flag 1) or has dropped
// (flag 0) (409).
class CSDDataOwnnNotify : public CSDPduBase {
public:
    enum { FIXED_LENGTH = 48 };

    CSDDataOwnnNotify();
    CSDDataOwnnNotify(const CBrenSID& aSrc, const CBrenSID& aDst, unsigned int aFileHandle,
                      int aHasBlock, int aSecondValue);

    void AddBlock(unsigned int aBlockID) { m_blockIDs.push_back(aBlockID); }
    void SetBlocks(std::vector<unsigned int>& aBlockIDs) { m_blockIDs = aBlockIDs; }

    int Encode(CRtMessageBlock& aBlock) const override;
    // A count that the rest of the message cannot hold is refused before anything is made.
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override;

    unsigned int GetFileHandle() const { return m_fileHandle; }
    int HasBlock() const { return m_hasBlock; }
    int GetSecondValue() const { return m_secondValue; }
    unsigned int GetBlockCount() const { return static_cast<unsigned int>(m_blockIDs.size()); }
    // RT_ERROR_FAILURE, `aBlockID` untouched, for an index at or past the count.
    int GetBlockID(unsigned int aIndex, unsigned int& aBlockID) const;

private:
    unsigned int m_fileHandle;
    int m_hasBlock;
    int m_secondValue;
    std::vector<unsigned int> m_blockIDs;
};

#endif
