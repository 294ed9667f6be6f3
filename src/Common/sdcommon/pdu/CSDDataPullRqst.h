#ifndef CSD_DATA_PULL_RQST_H
#define CSD_DATA_PULL_RQST_H

#include "Common/sdcommon/pdu/CSDPduBase.h"
#include "h/sharedata/SDTypes.h"

// Asks a node for a block (404); the priority travels in one byte.
class CSDDataPullRqst : public CSDPduBase {
public:
    enum { LENGTH = 41 };

    CSDDataPullRqst();
    CSDDataPullRqst(const CBrenSID& aSrc, const CBrenSID& aDst, SDDataPriority aPriority,
                    unsigned int aFileHandle, unsigned int aBlockID);

    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override { return LENGTH; }

    unsigned int GetFileHandle() const { return m_fileHandle; }
    unsigned int GetBlockID() const { return m_blockID; }
    SDDataPriority GetRqstPri() const { return m_priority; }

private:
    unsigned int m_fileHandle;
    unsigned int m_blockID;
    SDDataPriority m_priority;
};

#endif
