#include "CBrenSvrUpdateConfChannelPdu.h"

#include "BrenAssert.h"
#include "RtByteStream.h"

CBrenSvrUpdateConfChannelPdu::CBrenSvrUpdateConfChannelPdu()
    : CBrenSvrUpdateConfChannelPdu(PDU_TYPE) {}

CBrenSvrUpdateConfChannelPdu::CBrenSvrUpdateConfChannelPdu(const CBrenSID& aSrc,
                                                           const CBrenSID& aDst,
                                                           unsigned short aCount,
                                                           const CUpdateChannel* aChannels)
    : CBrenSvrUpdateConfChannelPdu(PDU_TYPE, aSrc, aDst, aCount, aChannels) {}

CBrenSvrUpdateConfChannelPdu::CBrenSvrUpdateConfChannelPdu(unsigned short aType)
    : CBrenSvrPduBase(aType, CBrenSID(), CBrenSID(), DATA_FLAG_APPLICATION, DP_HIGH) {}

CBrenSvrUpdateConfChannelPdu::CBrenSvrUpdateConfChannelPdu(unsigned short aType,
                                                           const CBrenSID& aSrc,
                                                           const CBrenSID& aDst,
                                                           unsigned short aCount,
                                                           const CUpdateChannel* aChannels)
    : CBrenSvrPduBase(aType, aSrc, aDst, DATA_FLAG_APPLICATION, DP_HIGH),
      m_channels(aCount, aChannels) {}

int CBrenSvrUpdateConfChannelPdu::Encode(CRtMessageBlock& aBlock) const {
    CBrenSvrPduBase::Encode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    if (RT_FAILED(m_channels.Encode(stream, aBlock))) return RT_ERROR_FAILURE;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CBrenSvrUpdateConfChannelPdu::Decode(CRtMessageBlock& aBlock) {
    CBrenSvrPduBase::Decode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    int rv = m_channels.Decode(stream, aBlock, 44, BREN_MODULE_SVR_PDU, 963, "m_pChannels");
    if (RT_FAILED(rv)) return rv;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

unsigned int CBrenSvrUpdateConfChannelPdu::GetLength() const {
    return CBrenSvrPduBase::GetLength() + m_channels.GetLength();
}
