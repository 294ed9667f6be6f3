/*
 * Carries one remote-control command as a packet. A sender fills the object through the long
 * constructor and calls Encode; a receiver starts from the default one, calls Decode and reads the
 * getters once Decode has returned true. The class gives the commands no meaning: CAsMgr chooses
 * the action from the command byte.
 */
#ifndef C_AS_CONTROL_PDU_H
#define C_AS_CONTROL_PDU_H

#include "conference/AS/CAsPduBase.h"

// PDU 107: one remote-control command between a viewer and the sharer, with the sender's
// identifier at its end.
class CAsControlPdu : public CAsPduBase {
public:
    // The fixed fields take 1 + 4 + 4 + 4 + 8 = 21 bytes; the other 6 are room for the base header
    // and the text's length prefix.
    static constexpr unsigned int kLengthWithoutText = 27;

    CAsControlPdu() = default;
    CAsControlPdu(unsigned char aCommand, unsigned int aParameter, unsigned int aRequestId,
                  const CRtString& aText, unsigned int aSender, long long aSenderVirtualIP)
        : CAsPduBase(AS_PDU_CONTROL),
          m_command(aCommand),
          m_parameter(aParameter),
          m_requestId(aRequestId),
          m_text(aText),
          m_sender(aSender),
          m_senderVirtualIP(aSenderVirtualIP) {}

    bool Encode(CRtString& aOut) const;
    bool Decode(const unsigned char* aData, unsigned int aLength);

    unsigned char GetCommand() const { return m_command; }
    unsigned int GetParameter() const { return m_parameter; }
    unsigned int GetRequestId() const { return m_requestId; }
    const CRtString& GetText() const { return m_text; }
    unsigned int GetSender() const { return m_sender; }
    long long GetSenderVirtualIP() const { return m_senderVirtualIP; }

private:
    unsigned char m_command = 0;
    unsigned int m_parameter = 0;
    unsigned int m_requestId = 0;
    CRtString m_text;
    unsigned int m_sender = 0;
    long long m_senderVirtualIP = 0;
};

#endif
