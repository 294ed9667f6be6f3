#ifndef CSUBSCRIBE_AUDIO_DATA_UPDATE_PDU_H
#define CSUBSCRIBE_AUDIO_DATA_UPDATE_PDU_H

#include "Common/BrenSessionCommon/CBrenSvrPduBase.h"

// An audio subscription update: the operation before the identifier, although the value
// constructor takes it after.
class CSubscribeAudioDataUpdatePdu : public CBrenSvrPduBase {
public:
    enum { PDU_TYPE = 515 };

    CSubscribeAudioDataUpdatePdu();
    CSubscribeAudioDataUpdatePdu(const CBrenSID& aSrc, const CBrenSID& aDst,
                                 const CBrenSID& aSubscribedID, OpType aOpType);

    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override;

    OpType GetOpType() const { return m_opType; }
    const CBrenSID& GetSubscribedID() const { return m_subscribedID; }

private:
    OpType m_opType;
    CBrenSID m_subscribedID;  // unvalidated on the wire
};

#endif
