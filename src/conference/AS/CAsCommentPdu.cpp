/*
 * Unpacks the base header, a one-byte value, two unsigned integers and a text, in that wire order.
 */
#include "conference/AS/CAsCommentPdu.h"

bool CAsCommentPdu::Decode(const unsigned char* aData, unsigned int aLength) {
    return DecodeFrom(aData, aLength, [this](CRtByteStreamIntel& aStream) {
        CAsPduBase::Decode(aStream);
        aStream >> m_first >> m_second >> m_third >> m_text;
    });
}
