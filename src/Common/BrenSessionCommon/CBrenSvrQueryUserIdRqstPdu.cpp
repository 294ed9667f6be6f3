/*
 * Writes and reads a PDU whose whole body is the identifier of the queried node. The public
 * constructors hand PDU_TYPE to the protected ones, which derived classes call with a type of
 * their own, so one body serves several type words.
 */
#include "Common/BrenSessionCommon/CBrenSvrQueryUserIdRqstPdu.h"

CBrenSvrQueryUserIdRqstPdu::CBrenSvrQueryUserIdRqstPdu() : CBrenSvrQueryUserIdRqstPdu(PDU_TYPE) {}

CBrenSvrQueryUserIdRqstPdu::CBrenSvrQueryUserIdRqstPdu(const CBrenSID& aSrc, const CBrenSID& aDst,
                                                       const CBrenSID& aQueryNodeID)
    : CBrenSvrQueryUserIdRqstPdu(PDU_TYPE, aSrc, aDst, aQueryNodeID) {}

CBrenSvrQueryUserIdRqstPdu::CBrenSvrQueryUserIdRqstPdu(unsigned short aType)
    : CBrenSvrPduBase(aType, CBrenSID(), CBrenSID(), DATA_FLAG_APPLICATION, DP_HIGH) {}

// The type is passed in because PDU_TYPE means this class's 210 here, even while a derived object
// is being built.
CBrenSvrQueryUserIdRqstPdu::CBrenSvrQueryUserIdRqstPdu(unsigned short aType, const CBrenSID& aSrc,
                                                       const CBrenSID& aDst,
                                                       const CBrenSID& aQueryNodeID)
    : CBrenSvrPduBase(aType, aSrc, aDst, DATA_FLAG_APPLICATION, DP_HIGH),
      m_queryNodeID(aQueryNodeID) {}

int CBrenSvrQueryUserIdRqstPdu::Encode(CRtMessageBlock& aBlock) const {
    CBrenSvrPduBase::Encode(aBlock);
    m_queryNodeID.Encode(aBlock);
    return RT_OK;
}

int CBrenSvrQueryUserIdRqstPdu::Decode(CRtMessageBlock& aBlock) {
    // This replaces the constructed type with the one in the block; the body is read the same way
    // whatever it is.
    CBrenSvrPduBase::Decode(aBlock);
    m_queryNodeID.Decode(aBlock);
    return RT_OK;
}

unsigned int CBrenSvrQueryUserIdRqstPdu::GetLength() const {
    return CBrenSvrPduBase::GetLength() + 16;
}
