/*
 * Puts an application payload behind the common header. The constructor keeps a duplicate of the
 * payload, Encode links it behind the header, and Decode takes what the header leaves over. The
 * public constructors pass their type word to the protected ones, so a derived PDU gets the same
 * behaviour under another type.
 */
#include "Common/BrenSessionCommon/CBrenSvrConfApplicationData.h"

CBrenSvrConfApplicationData::CBrenSvrConfApplicationData()
    : CBrenSvrConfApplicationData(PDU_TYPE) {}

CBrenSvrConfApplicationData::CBrenSvrConfApplicationData(const CBrenSID& aSrc, const CBrenSID& aDst,
                                                         DATA_Priority aPriority,
                                                         unsigned int aDataFlag,
                                                         CRtMessageBlock& aData)
    : CBrenSvrConfApplicationData(PDU_TYPE, aSrc, aDst, aPriority, aDataFlag, aData) {}

CBrenSvrConfApplicationData::CBrenSvrConfApplicationData(unsigned short aType)
    : CBrenSvrPduBase(aType, CBrenSID(), CBrenSID(), DATA_FLAG_APPLICATION, DP_HIGH) {}

CBrenSvrConfApplicationData::CBrenSvrConfApplicationData(unsigned short aType, const CBrenSID& aSrc,
                                                         const CBrenSID& aDst,
                                                         DATA_Priority aPriority,
                                                         unsigned int aDataFlag,
                                                         CRtMessageBlock& aData)
    : CBrenSvrPduBase(aType, aSrc, aDst, aDataFlag, aPriority) {
    m_data.Keep(&aData);
}

int CBrenSvrConfApplicationData::Encode(CRtMessageBlock& aBlock) const {
    // Tested before the header is written, so a failed duplication does not produce a header
    // without its payload.
    if (m_data.IsLost()) return RT_ERROR_OUT_OF_MEMORY;
    CBrenSvrPduBase::Encode(aBlock);
    m_data.LinkBehind(aBlock);
    return RT_OK;
}

int CBrenSvrConfApplicationData::Decode(CRtMessageBlock& aBlock) {
    CBrenSvrPduBase::Decode(aBlock);
    // The payload has no length field, so everything behind the header belongs to it and no field
    // can follow.
    m_data.TakeRest(aBlock);
    return RT_OK;
}
