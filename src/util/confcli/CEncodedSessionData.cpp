/*
 * Builds the PDU and its encoding wholly in the initializer list, so it relies on the class
 * declaring payload, PDU, block and result in that order.
 */
#include "util/confcli/CEncodedSessionData.h"

CEncodedSessionData::CEncodedSessionData(const CBrenSID& aSrcID, const CBrenSID& aDstID,
                                         DATA_Priority aPriority, unsigned int aDataFlag,
                                         unsigned int aLength, unsigned char* aData)
    : m_payload(aLength, reinterpret_cast<const char*>(aData), 0, aLength),
      m_pdu(aSrcID, aDstID, aPriority, aDataFlag, m_payload),
      m_block(m_pdu.GetLength()),
      m_encodeResult(m_pdu.Encode(m_block)) {}
