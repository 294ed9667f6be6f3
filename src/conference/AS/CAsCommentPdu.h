#ifndef C_AS_COMMENT_PDU_H
#define C_AS_COMMENT_PDU_H

#include "conference/AS/CAsPduBase.h"

// PDU 106, the comment PDU: received and decoded, its values used by nobody here.
class CAsCommentPdu : public CAsPduBase {
public:
    CAsCommentPdu() = default;

    bool Decode(const unsigned char* aData, unsigned int aLength);

    unsigned char GetFirst() const { return m_first; }
    unsigned int GetSecond() const { return m_second; }
    unsigned int GetThird() const { return m_third; }
    const CRtString& GetText() const { return m_text; }

private:
    unsigned char m_first = 0;
    unsigned int m_second = 0;
    unsigned int m_third = 0;
    CRtString m_text;
};

#endif
