/*
 * Carries a session key, a session roster entry and an enrol flag behind the fields of the base
 * class. The key and flag go through the stream while the roster entry handles its own bytes, all
 * on one shared block. Encode and Decode must therefore make the same calls in the same order.
 */
#include "Common/BrenSessionCommon/CBrenSvrEnrollSessionRqstPdu.h"

#include "util/h/RtByteStream.h"

CBrenSvrEnrollSessionRqstPdu::CBrenSvrEnrollSessionRqstPdu()
    : CBrenSvrPduBase(PDU_TYPE, CBrenSID(), CBrenSID(), DATA_FLAG_APPLICATION, DP_HIGH),
      m_enrollFlag(0) {}

CBrenSvrEnrollSessionRqstPdu::CBrenSvrEnrollSessionRqstPdu(const CBrenSID& aSrc,
                                                           const CBrenSID& aDst,
                                                           const CSessionKey& aSessionKey,
                                                           const CSessRosterInfo& aRosterInfo,
                                                           unsigned int aEnrollFlag)
    : CBrenSvrPduBase(PDU_TYPE, aSrc, aDst, DATA_FLAG_APPLICATION, DP_HIGH),
      m_sessionKey(aSessionKey),
      m_rosterInfo(aRosterInfo),
      m_enrollFlag(aEnrollFlag) {}

int CBrenSvrEnrollSessionRqstPdu::Encode(CRtMessageBlock& aBlock) const {
    CBrenSvrPduBase::Encode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream << m_sessionKey.m_wID << m_sessionKey.m_wType;
    // Must stay between the key and the flag: Decode hands the block to the roster entry right
    // after the key and reads the flag from whatever follows.
    m_rosterInfo.Encode(aBlock);
    stream << m_enrollFlag;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CBrenSvrEnrollSessionRqstPdu::Decode(CRtMessageBlock& aBlock) {
    CBrenSvrPduBase::Decode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream >> m_sessionKey.m_wID >> m_sessionKey.m_wType;
    m_rosterInfo.Decode(aBlock);
    stream >> m_enrollFlag;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

unsigned int CBrenSvrEnrollSessionRqstPdu::GetLength() const {
    // The 8 bytes cover the key's two fields and the flag together; the roster entry adds its own
    // length.
    return CBrenSvrPduBase::GetLength() + 8 + m_rosterInfo.GetLength();
}
