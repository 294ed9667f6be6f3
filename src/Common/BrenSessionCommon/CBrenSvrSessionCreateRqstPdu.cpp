#include "Common/BrenSessionCommon/CBrenSvrSessionCreateRqstPdu.h"

#include "Common/BrenSessionCommon/BrenAssert.h"
#include "util/h/RtByteStream.h"

namespace {
const unsigned kMinResourceLength = 15;
}  // namespace

CBrenSvrSessionCreateRqstPdu::CBrenSvrSessionCreateRqstPdu()
    : CBrenSvrPduBase(PDU_TYPE, CBrenSID(), CBrenSID(), DATA_FLAG_APPLICATION, DP_HIGH) {}

CBrenSvrSessionCreateRqstPdu::CBrenSvrSessionCreateRqstPdu(
    const CBrenSID& aSrc, const CBrenSID& aDst, const CSessionKey& aSessionKey,
    unsigned short aCount, const CBrenResource* aResources, const CRtString& aText)
    : CBrenSvrPduBase(PDU_TYPE, aSrc, aDst, DATA_FLAG_APPLICATION, DP_HIGH),
      m_sessionKey(aSessionKey),
      m_text(aText),
      m_resources(aCount, aResources) {}

int CBrenSvrSessionCreateRqstPdu::Encode(CRtMessageBlock& aBlock) const {
    CBrenSvrPduBase::Encode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream << m_sessionKey.m_wID << m_sessionKey.m_wType << m_text;
    if (RT_FAILED(m_resources.Encode(stream, aBlock))) return RT_ERROR_FAILURE;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CBrenSvrSessionCreateRqstPdu::Decode(CRtMessageBlock& aBlock) {
    CBrenSvrPduBase::Decode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream >> m_sessionKey.m_wID >> m_sessionKey.m_wType >> m_text;
    int rv = m_resources.Decode(stream, aBlock, kMinResourceLength, BREN_MODULE_SVR_PDU, 1547,
                                "m_pResources");
    if (RT_FAILED(rv)) return rv;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

unsigned int CBrenSvrSessionCreateRqstPdu::GetLength() const {
    // The key's two words, and the resources' count within the array's length.
    return CBrenSvrPduBase::GetLength() + CRtByteStreamIntel::StringStreamLength(m_text) + 4 +
           m_resources.GetLength();
}
