/*
 * Declares a PDU of variable size that keeps its own copy of the text.
 */
#ifndef CBREN_CONF_TIPS_INFO_H
#define CBREN_CONF_TIPS_INFO_H

#include "Common/apppdu/CBrenConfPduBase.h"
#include "util/h/RtString.h"

// Type 16: a tip text and its type.
class CBrenConfTipsInfo : public CBrenConfPduBase {
public:
    CBrenConfTipsInfo();
    // The type is a non-const reference, so a literal cannot be passed, though the constructor
    // only reads it.
    CBrenConfTipsInfo(const CRtString& tips, unsigned char& tipsType);

    int Encode(CRtMessageBlock& block) const;
    int Decode(CRtMessageBlock& block);
    // The last 2 is the PDU type byte and the tips type byte; a 10-character text gives 2 + 10 + 2
    // = 14.
    unsigned GetLength() const { return 2 + static_cast<unsigned>(m_strTipsInfo.size()) + 2; }

    const CRtString& GetTipsInfo() const { return m_strTipsInfo; }
    unsigned char GetTipsType() const { return m_byTipsType; }

private:
    CRtString m_strTipsInfo;
    unsigned char m_byTipsType;
};

#endif
