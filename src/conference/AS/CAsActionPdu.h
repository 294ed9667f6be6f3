#ifndef C_AS_ACTION_PDU_H
#define C_AS_ACTION_PDU_H

#include "conference/AS/CAsPduBase.h"

// PDU 104: keyboard and mouse actions of the participant controlling a share, whole 24-byte
// action records back to back in one string.
class CAsActionPdu : public CAsPduBase {
public:
    static constexpr unsigned int kActionLength = 24;

    CAsActionPdu() = default;
    explicit CAsActionPdu(const CRtString& aActions)
        : CAsPduBase(AS_PDU_ACTION), m_actions(aActions) {}

    bool Encode(CRtString& aOut) const;
    bool Decode(const unsigned char* aData, unsigned int aLength);

    const CRtString& GetActions() const { return m_actions; }

private:
    CRtString m_actions;
};

#endif
