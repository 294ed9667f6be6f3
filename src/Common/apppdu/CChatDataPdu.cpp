/*
 * Turns a chat message into a flat byte sequence and back, with both directions using the same
 * field order, and computes the encoded size from the three texts.
 */
#include "Common/apppdu/CChatDataPdu.h"

#include "Common/apppdu/CAppPduCodec.h"

CChatDataPdu::CChatDataPdu() : m_bBroadcast(0), m_byNotifyCode(0) {}

CChatDataPdu::~CChatDataPdu() {}

int CChatDataPdu::Encode(CRtMessageBlock& block) {
    CRtByteStreamIntel os(block);
    os << static_cast<unsigned char>(m_bBroadcast & 0xFF) << m_cSender << m_cMessage
       << m_byNotifyCode << m_cExtraText;
    return CAppPduCodec::Result(os);
}

int CChatDataPdu::Decode(CRtMessageBlock& block) {
    CRtByteStreamIntel is(block);
    unsigned char broadcast = 0;
    is >> broadcast;
    // Any nonzero byte becomes 1, so a received 5 reads as 1.
    m_bBroadcast = broadcast ? 1 : 0;
    is >> m_cSender >> m_cMessage >> m_byNotifyCode >> m_cExtraText;
    return CAppPduCodec::Result(is);
}

unsigned CChatDataPdu::GetLength() const {
    // The 2 covers the broadcast byte and the notify code.
    return CRtByteStreamIntel::StringStreamLength(m_cSender) +
           CRtByteStreamIntel::StringStreamLength(m_cMessage) +
           CRtByteStreamIntel::StringStreamLength(m_cExtraText) + 2;
}
