/*
 * Carries the outcome of a join, three identifiers and a counted list of transport addresses
 * behind the fields of the base class. The record array has two modes: the value constructor hands
 * it the caller's addresses, while Decode lets it allocate its own and fills them in place. Encode
 * and Decode use a stream and the identifiers' own methods in turn on one block, so both must keep
 * the same order.
 */
#include "Common/BrenSessionCommon/CBrenSvrJoinConfRspnPdu.h"

#include "Common/BrenSessionCommon/BrenAssert.h"
#include "util/h/RtByteStream.h"

namespace {
// Port, empty host, kind.
const unsigned kMinAddressLength = 6;
}  // namespace

CBrenSvrJoinConfRspnPdu::CBrenSvrJoinConfRspnPdu()
    : CBrenSvrPduBase(PDU_TYPE, CBrenSID(), CBrenSID(), DATA_FLAG_APPLICATION, DP_HIGH),
      m_joinResult(0) {}

CBrenSvrJoinConfRspnPdu::CBrenSvrJoinConfRspnPdu(const CRtString& aConfID, int aJoinResult,
                                                 const CBrenSID& aLocalNodeId,
                                                 const CBrenSID& aServerId,
                                                 const CBrenSID& aTopServerId,
                                                 unsigned short aNumAddress,
                                                 const TransportAddress* aAddresses)
    : CBrenSvrPduBase(PDU_TYPE, CBrenSID(), aLocalNodeId, DATA_FLAG_APPLICATION, DP_HIGH),
      m_confID(aConfID),
      m_joinResult(aJoinResult),
      m_localNodeId(aLocalNodeId),
      m_serverId(aServerId),
      m_topServerId(aTopServerId),
      m_dataTransport(aNumAddress, aAddresses) {}

int CBrenSvrJoinConfRspnPdu::Encode(CRtMessageBlock& aBlock) const {
    CBrenSvrPduBase::Encode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream << m_confID << m_joinResult;
    m_localNodeId.Encode(aBlock);
    m_serverId.Encode(aBlock);
    m_topServerId.Encode(aBlock);
    unsigned short count = m_dataTransport.GetCount();
    const TransportAddress* addresses = m_dataTransport.Get();
    // A count without an array is refused before an address is read. The fields above are already
    // in the block by then, so after this failure it holds an incomplete PDU.
    RT_ASSERTE_RETURN(count == 0 || addresses, RT_ERROR_FAILURE);
    stream << count;
    for (unsigned i = 0; i < count; ++i)
        stream << addresses[i].m_wPort << addresses[i].m_strHost
               << static_cast<unsigned short>(addresses[i].m_nType);
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CBrenSvrJoinConfRspnPdu::Decode(CRtMessageBlock& aBlock) {
    CBrenSvrPduBase::Decode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream >> m_confID >> m_joinResult;
    m_localNodeId.Decode(aBlock);
    m_serverId.Decode(aBlock);
    m_topServerId.Decode(aBlock);
    unsigned short count = 0;
    stream >> count;
    // The count comes from the received bytes, so Allocate is also given the block and the least
    // size of one address. Ten addresses, for instance, take at least 10 * 6 = 60 bytes. If it
    // fails, its code is returned before any element is touched.
    int rv = m_dataTransport.Allocate(count, aBlock, kMinAddressLength, BREN_MODULE_SVR_PDU, 505,
                                      "m_pDataTransport");
    if (RT_FAILED(rv)) return rv;
    TransportAddress* addresses = m_dataTransport.GetOwned();
    for (unsigned i = 0; i < m_dataTransport.GetCount(); ++i) {
        // The kind travels as 16 bits, so it is read into a variable of that width and then
        // converted to the enum.
        unsigned short kind = 0;
        stream >> addresses[i].m_wPort >> addresses[i].m_strHost >> kind;
        addresses[i].m_nType = static_cast<Net_Protocol_Type>(kind);
    }
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

unsigned int CBrenSvrJoinConfRspnPdu::GetLength() const {
    // The fixed part is 4 bytes for the join result, 12 for each of the three identifiers and 2
    // for the address count, 42 in all. Two addresses with empty hosts add 2 * (4 + 2) = 12.
    unsigned int length = CBrenSvrPduBase::GetLength() +
                          CRtByteStreamIntel::StringStreamLength(m_confID) + 4 + 3 * 12 + 2;
    const TransportAddress* addresses = m_dataTransport.Get();
    // A null array adds nothing here. The 4 bytes per address are its port and kind.
    for (unsigned i = 0; addresses && i < m_dataTransport.GetCount(); ++i)
        length += 4 + CRtByteStreamIntel::StringStreamLength(addresses[i].m_strHost);
    return length;
}
