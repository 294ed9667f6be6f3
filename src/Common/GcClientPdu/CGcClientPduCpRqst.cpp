/*
 * Carries seventeen typed values between members and wire in the order of their numbers. All
 * constructors end in the protected one that takes a type word and every value, so the members are
 * set in one place. Decode reads the type word through the base class and leaves the rest to
 * DecodeBody, which can also be called alone.
 */
#include "Common/GcClientPdu/CGcClientPduCpRqst.h"

#include "util/h/RtByteStream.h"

CGcClientPduCpRqst::CGcClientPduCpRqst() : CGcClientPduCpRqst(PDU_TYPE) {}

CGcClientPduCpRqst::CGcClientPduCpRqst(unsigned short aWord1, const CRtString& aText2,
                                       const CRtString& aText3, const CRtString& aText4,
                                       const CRtString& aText5, const CCmUserID& aUser6,
                                       const CRtString& aText7, int aValue8, unsigned short aWord9,
                                       unsigned int aValue10, unsigned int aValue11,
                                       unsigned int aValue12, const CRtString& aText13,
                                       const CRtString& aText14, unsigned int aValue15,
                                       unsigned short aWord16, unsigned int aValue17)
    : CGcClientPduCpRqst(PDU_TYPE, aWord1, aText2, aText3, aText4, aText5, aUser6, aText7, aValue8,
                         aWord9, aValue10, aValue11, aValue12, aText13, aText14, aValue15, aWord16,
                         aValue17) {}

// Delegates with zeros and empty values, so that no numeric member is left uninitialized before a
// Decode.
CGcClientPduCpRqst::CGcClientPduCpRqst(unsigned short aType)
    : CGcClientPduCpRqst(aType, 0, CRtString(), CRtString(), CRtString(), CRtString(), CCmUserID(),
                         CRtString(), 0, 0, 0, 0, 0, CRtString(), CRtString(), 0, 0, 0) {}

CGcClientPduCpRqst::CGcClientPduCpRqst(
    unsigned short aType, unsigned short aWord1, const CRtString& aText2, const CRtString& aText3,
    const CRtString& aText4, const CRtString& aText5, const CCmUserID& aUser6,
    const CRtString& aText7, int aValue8, unsigned short aWord9, unsigned int aValue10,
    unsigned int aValue11, unsigned int aValue12, const CRtString& aText13,
    const CRtString& aText14, unsigned int aValue15, unsigned short aWord16, unsigned int aValue17)
    : CGcPduBase(aType),
      m_word1(aWord1),
      m_text2(aText2),
      m_text3(aText3),
      m_text4(aText4),
      m_text5(aText5),
      m_user6(aUser6),
      m_text7(aText7),
      m_value8(aValue8),
      m_word9(aWord9),
      m_value10(aValue10),
      m_value11(aValue11),
      m_value12(aValue12),
      m_text13(aText13),
      m_text14(aText14),
      m_value15(aValue15),
      m_word16(aWord16),
      m_value17(aValue17) {}

int CGcClientPduCpRqst::Encode(CRtMessageBlock& aBlock) const {
    int rv = CGcPduBase::Encode(aBlock);
    if (RT_FAILED(rv)) return rv;
    CRtByteStreamIntel stream(aBlock);
    // The member types decide the widths on the wire, so changing an unsigned short to an int here
    // would shift every later field for the peer.
    stream << m_word1 << m_text2 << m_text3 << m_text4 << m_text5 << m_user6 << m_text7 << m_value8
           << m_word9 << m_value10 << m_value11 << m_value12 << m_text13 << m_text14 << m_value15
           << m_word16 << m_value17;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CGcClientPduCpRqst::Decode(CRtMessageBlock& aBlock) {
    int rv = CGcPduBase::Decode(aBlock);
    // The body is read only when the base part succeeded; otherwise the members stay untouched and
    // the base's error code is passed on.
    return RT_SUCCEEDED(rv) ? DecodeBody(aBlock) : rv;
}

// Not virtual, and it reads just the fields of this class: a derived class's extra fields remain
// unread in the block. The stream is checked once at the end, so after a failure some members may
// already be overwritten.
int CGcClientPduCpRqst::DecodeBody(CRtMessageBlock& aBlock) {
    CRtByteStreamIntel stream(aBlock);
    stream >> m_word1 >> m_text2 >> m_text3 >> m_text4 >> m_text5 >> m_user6 >> m_text7 >>
        m_value8 >> m_word9 >> m_value10 >> m_value11 >> m_value12 >> m_text13 >> m_text14 >>
        m_value15 >> m_word16 >> m_value17;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

unsigned int CGcClientPduCpRqst::GetLength() const {
    // A new text member has to be listed here as well as in Encode and DecodeBody, or the length
    // comes out short.
    const CRtString* texts[] = {&m_text2, &m_text3,  &m_text4, &m_text5,
                                &m_text7, &m_text13, &m_text14};
    // Type word 2, word 1 2, user 8, value 8 4, word 9 2, values 10 to 12 together 12, value 15 4,
    // word 16 2 and value 17 4 make 40.
    unsigned int length = 40;  // the type word and the fixed-width fields
    for (const CRtString* text : texts) length += CRtByteStreamIntel::StringStreamLength(*text);
    return length;
}
