#ifndef CSD_DATA_PULL_RSPN_H
#define CSD_DATA_PULL_RSPN_H

#include "Common/BrenSessionCommon/CBrenSvrPayload.h"
#include "Common/sdcommon/pdu/CSDPduBase.h"

// One piece of a block's data (405): the block, its whole length and the piece's offset,
// then the piece's bytes to the end of the message. The bytes are never copied: the PDU
// keeps a duplicate of the sender's chain, links it behind the encoded fields, and takes the
// rest of a received chain by splitting it. An encoded block therefore must reach the
// connection before the PDU goes.
class CSDDataPullRspn : public CSDPduBase {
public:
    enum { FIXED_LENGTH = 48 };

    CSDDataPullRspn();
    CSDDataPullRspn(const CBrenSID& aSrc, const CBrenSID& aDst, unsigned int aFileHandle,
                    unsigned int aBlockID, unsigned int aBlockLen, unsigned int aDataPos,
                    CRtMessageBlock* aData);

    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;
    // Without the data, which follows as a chain.
    unsigned int GetLength() const override { return FIXED_LENGTH; }

    unsigned int GetFileHandle() const { return m_fileHandle; }
    unsigned int GetBlockID() const { return m_blockID; }
    unsigned int GetBlockLen() const { return m_blockLen; }
    unsigned int GetDataPos() const { return m_dataPos; }
    CRtMessageBlock* GetData() const { return m_data.Get(); }
    unsigned int GetDataLen() const { return m_data.GetLength(); }
    // The piece ends the block.
    bool IsComplete() const {
        return static_cast<unsigned long long>(m_dataPos) + GetDataLen() == m_blockLen;
    }

protected:
    CSDDataPullRspn(unsigned short aType, const CBrenSID& aSrc, const CBrenSID& aDst,
                    unsigned int aFileHandle, unsigned int aBlockID, unsigned int aBlockLen,
                    unsigned int aDataPos, CRtMessageBlock* aData);

private:
    unsigned int m_fileHandle;
    unsigned int m_blockID;
    unsigned int m_blockLen;
    unsigned int m_dataPos;
    CBrenSvrPayload m_data;
};

#endif
