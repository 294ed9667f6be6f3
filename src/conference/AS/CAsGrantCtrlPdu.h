/*
 * Carries the sharer's control setting and identifier in one fixed-size packet, encoded by the
 * sender and read through the getters after a successful Decode.
 */
#ifndef C_AS_GRANT_CTRL_PDU_H
#define C_AS_GRANT_CTRL_PDU_H

#include "Common/BrenSessionCommon/CBrenSID.h"
#include "conference/AS/CAsPduBase.h"

// PDU 116: the sharer announces to everybody whether its share admits control.
class CAsGrantCtrlPdu : public CAsPduBase {
public:
    // The value takes 4 of these 20 bytes; the base header and the sender's identifier share the
    // other 16.
    static constexpr unsigned int kLength = 20;

    CAsGrantCtrlPdu() = default;
    CAsGrantCtrlPdu(unsigned int aValue, const CBrenSID& aSender)
        : CAsPduBase(AS_PDU_GRANT_CTRL), m_value(aValue), m_sender(aSender) {}

    bool Encode(CRtString& aOut) const;
    bool Decode(const unsigned char* aData, unsigned int aLength);

    unsigned int GetValue() const { return m_value; }
    const CBrenSID& GetSender() const { return m_sender; }

private:
    unsigned int m_value = 0;
    CBrenSID m_sender;
};

#endif
