/*
 * Declares a PDU of variable size, which owns a copy of its text.
 */
#ifndef CBREN_CONF_MSG_H
#define CBREN_CONF_MSG_H

#include "Common/apppdu/CBrenConfPduBase.h"
#include "util/h/RtString.h"

// Type 18: a message between participants; message type 10 calls a participant, 11 answers a call.
class CBrenConfMsg : public CBrenConfPduBase {
public:
    CBrenConfMsg();
    // The message type is a non-const reference, so callers need a variable for it, but only its
    // value is copied.
    CBrenConfMsg(unsigned char& msgType, unsigned int val, const CRtString& msg);

    int Encode(CRtMessageBlock& block) const;
    int Decode(CRtMessageBlock& block);
    // The 6 is the PDU type byte, the 4-byte number and the message type byte; a 5-character text
    // gives 2 + 5 + 6 = 13.
    unsigned GetLength() const { return 2 + static_cast<unsigned>(m_strMsg.size()) + 6; }

    unsigned char GetMsgType() const { return m_byMsgType; }
    unsigned int GetVal() const { return m_dwVal; }
    const CRtString& GetMsg() const { return m_strMsg; }

private:
    CRtString m_strMsg;
    unsigned int m_dwVal;
    unsigned char m_byMsgType;
};

#endif
