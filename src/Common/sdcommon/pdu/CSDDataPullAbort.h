#ifndef CSD_DATA_PULL_ABORT_H
#define CSD_DATA_PULL_ABORT_H

#include "Common/sdcommon/pdu/CSDPduBase.h"

// Stops a pull (407, and the body of the push abort 403): one block, or with the file-abort
// flag the whole file.
class CSDDataPullAbort : public CSDPduBase {
public:
    enum { LENGTH = 44 };

    CSDDataPullAbort();
    CSDDataPullAbort(const CBrenSID& aSrc, const CBrenSID& aDst, unsigned int aFileHandle,
                     unsigned int aBlockID, int aFileAbort);

    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override { return LENGTH; }

    unsigned int GetFileHandle() const { return m_fileHandle; }
    unsigned int GetBlockID() const { return m_blockID; }
    int IsFileAbort() const { return m_fileAbort; }

protected:
    CSDDataPullAbort(unsigned short aType, const CBrenSID& aSrc, const CBrenSID& aDst,
                     unsigned int aFileHandle, unsigned int aBlockID, int aFileAbort);

private:
    unsigned int m_fileHandle;
    unsigned int m_blockID;
    int m_fileAbort;
};

#endif
