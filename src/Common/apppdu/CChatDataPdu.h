#ifndef CCHAT_DATA_PDU_H
#define CCHAT_DATA_PDU_H

#include "util/h/RtMessageBlock.h"
#include "util/h/RtString.h"

// One chat message, the payload of the chat session's data. The sender sets the members.
class CChatDataPdu {
public:
    CChatDataPdu();
    virtual ~CChatDataPdu();

    // RT_OK, or RT_ERROR_FAILURE when the message did not fit or a text was too long.
    int Encode(CRtMessageBlock& block);
    // RT_OK, or RT_ERROR_FAILURE when the data ended early; what was read stays.
    int Decode(CRtMessageBlock& block);
    unsigned GetLength() const;

    // Nonzero for a message to everybody, 0 for a private one; one byte on the wire.
    int m_bBroadcast;
    CRtString m_cSender;
    CRtString m_cMessage;
    // 0 in every message sent; a receiver hands a nonzero code to its chat sink.
    unsigned char m_byNotifyCode;
    CRtString m_cExtraText;
};

#endif
