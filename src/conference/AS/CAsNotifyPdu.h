/*
 * Carries a share notification between its fields and its wire bytes, with the sender's ID and
 * share mode beside the event.
 */
#ifndef C_AS_NOTIFY_PDU_H
#define C_AS_NOTIFY_PDU_H

#include "Common/BrenSessionCommon/CBrenSID.h"
#include "conference/AS/CAsPduBase.h"

// PDU 108: a participant tells the others that its share started (0) or stopped (1).
class CAsNotifyPdu : public CAsPduBase {
public:
    enum { NOTIFY_STARTED = 0, NOTIFY_STOPPED = 1 };
    // Capacity of the encoding block: 4 bytes of type, 1 of notify type and 1 of share mode leave
    // 12 for the sender.
    static constexpr unsigned int kLength = 18;

    // Meant for decoding: the type stays 0 until Decode reads it.
    CAsNotifyPdu() = default;
    CAsNotifyPdu(unsigned char aNotifyType, const CBrenSID& aSender, unsigned char aShareMode)
        : CAsPduBase(AS_PDU_NOTIFY),
          m_notifyType(aNotifyType),
          m_sender(aSender),
          m_shareMode(aShareMode) {}

    bool Encode(CRtString& aOut) const;
    bool Decode(const unsigned char* aData, unsigned int aLength);

    unsigned char GetNotifyType() const { return m_notifyType; }
    const CBrenSID& GetSender() const { return m_sender; }
    unsigned char GetShareMode() const { return m_shareMode; }

private:
    unsigned char m_notifyType = 0;
    CBrenSID m_sender;
    unsigned char m_shareMode = 0;
};

#endif
