/*
 * Extends the base request with four values and a trailing data block. Encode and Decode let the
 * base class handle its fields first, then stream the four values, and deal with the data last,
 * since it has no length field here and takes up whatever remains.
 */
#include "Common/GcClientPdu/CGcClientPduCpRqst_BoxVersion.h"

#include "util/h/RtByteStream.h"

CGcClientPduCpRqst_BoxVersion::CGcClientPduCpRqst_BoxVersion()
    : CGcClientPduCpRqst(PDU_TYPE), m_value19(0) {}

CGcClientPduCpRqst_BoxVersion::CGcClientPduCpRqst_BoxVersion(
    unsigned short aWord1, const CRtString& aText2, const CRtString& aText3,
    const CRtString& aText4, const CRtString& aText5, const CCmUserID& aUser6,
    const CRtString& aText7, int aValue8, unsigned short aWord9, unsigned int aValue10,
    unsigned int aValue11, unsigned int aValue12, const CRtString& aText13,
    const CRtString& aText14, unsigned int aValue15, unsigned short aWord16, unsigned int aValue17,
    const CRtString& aText18, unsigned int aValue19, const CRtString& aText20,
    const CRtString& aText21, CRtMessageBlock& aData)
    : CGcClientPduCpRqst(PDU_TYPE, aWord1, aText2, aText3, aText4, aText5, aUser6, aText7, aValue8,
                         aWord9, aValue10, aValue11, aValue12, aText13, aText14, aValue15, aWord16,
                         aValue17),
      m_text18(aText18),
      m_value19(aValue19),
      m_text20(aText20),
      m_text21(aText21) {
    m_data.Keep(&aData);
}

int CGcClientPduCpRqst_BoxVersion::Encode(CRtMessageBlock& aBlock) const {
    // Tested before anything is written, so a lost data block leaves the caller's block unchanged.
    if (m_data.IsLost()) return RT_ERROR_OUT_OF_MEMORY;
    int rv = CGcClientPduCpRqst::Encode(aBlock);
    if (RT_FAILED(rv)) return rv;
    CRtByteStreamIntel stream(aBlock);
    stream << m_text20 << m_text21 << m_text18 << m_value19;
    if (!stream.IsGood()) return RT_ERROR_FAILURE;
    // Linked only once the stream has succeeded; fields written after this would land behind the
    // data, where Decode would take them for part of it.
    m_data.LinkBehind(aBlock);
    return RT_OK;
}

int CGcClientPduCpRqst_BoxVersion::Decode(CRtMessageBlock& aBlock) {
    int rv = CGcClientPduCpRqst::Decode(aBlock);
    if (RT_FAILED(rv)) return rv;
    CRtByteStreamIntel stream(aBlock);
    stream >> m_text20 >> m_text21 >> m_text18 >> m_value19;
    if (!stream.IsGood()) return RT_ERROR_FAILURE;
    // Reached only when all fields were read, so a message cut short within them does not replace
    // the data.
    m_data.TakeRest(aBlock);
    return RT_OK;
}

unsigned int CGcClientPduCpRqst_BoxVersion::GetLength() const {
    // The 4 bytes are value 19; the three texts are measured with their stream encoding.
    return CGcClientPduCpRqst::GetLength() + CRtByteStreamIntel::StringStreamLength(m_text20) +
           CRtByteStreamIntel::StringStreamLength(m_text21) +
           CRtByteStreamIntel::StringStreamLength(m_text18) + 4;
}
