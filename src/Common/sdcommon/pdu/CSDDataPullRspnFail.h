#ifndef CSD_DATA_PULL_RSPN_FAIL_H
#define CSD_DATA_PULL_RSPN_FAIL_H

#include "Common/sdcommon/pdu/CSDPduBase.h"

// The result of a block transfer (406, and the body of 402 and 412): the destination once
// more, the block and the result code. The repeated destination is the one a decode keeps.
class CSDDataPullRspnFail : public CSDPduBase {
public:
    enum { LENGTH = 56 };

    CSDDataPullRspnFail();
    CSDDataPullRspnFail(const CBrenSID& aSrc, const CBrenSID& aDst, unsigned int aFileHandle,
                        unsigned int aBlockID, int aResult);

    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override { return LENGTH; }

    unsigned int GetFileHandle() const { return m_fileHandle; }
    unsigned int GetBlockID() const { return m_blockID; }
    int GetResult() const { return m_result; }

protected:
    CSDDataPullRspnFail(unsigned short aType, const CBrenSID& aSrc, const CBrenSID& aDst,
                        unsigned int aFileHandle, unsigned int aBlockID, int aResult);

private:
    unsigned int m_fileHandle;
    unsigned int m_blockID;
    int m_result;
};

#endif
