#ifndef CSD_DATA_SEND_ITEM_H
#define CSD_DATA_SEND_ITEM_H

#include "Common/BrenSessionCommon/CBrenSvrPayload.h"
#include "Common/sdcommon/pdu/CSDPduBase.h"
#include "h/sharedata/SDTypes.h"

// A whole block on its way to a member (431). It never leaves the process: the member's
// sending encodes it, its send regulator decodes it back and cuts the data into pull
// responses, moving the send position and length as pieces go. The data is handled as a
// pull response's: shared, never copied.
class CSDDataSendItem : public CSDPduBase {
public:
    enum { FIXED_LENGTH = 54 };

    CSDDataSendItem();
    // The send length comes before the send position.
    CSDDataSendItem(const CBrenSID& aSrc, const CBrenSID& aDst, unsigned int aFileHandle,
                    unsigned int aBlockID, unsigned int aBlockLen, SDDataPriority aPriority,
                    unsigned int aSendLen, unsigned int aSendPos, CRtMessageBlock* aData);

    int Encode(CRtMessageBlock& aBlock) const override;
    // RT_ERROR_INVALID_STATE when the data does not reach the end of what is still to send;
    // otherwise the data's read position is left at the send position.
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override { return FIXED_LENGTH; }

    unsigned int GetFileHandle() const { return m_fileHandle; }
    unsigned int GetBlockID() const { return m_blockID; }
    unsigned int GetBlockLen() const { return m_blockLen; }
    SDDataPriority GetPriority() const { return m_priority; }
    bool IsUrgent() const { return m_priority == SD_PRIORITY_HIGHEST; }
    CRtMessageBlock* GetData() const { return m_blockData.Get(); }

    unsigned int sendPos;
    unsigned int m_sendLen;

private:
    unsigned int m_fileHandle;
    unsigned int m_blockID;
    unsigned int m_blockLen;
    SDDataPriority m_priority;
    CBrenSvrPayload m_blockData;
};

#endif
