#ifndef C_AS_SHARE_INFO_PDU_H
#define C_AS_SHARE_INFO_PDU_H

#include "conference/AS/CAsPduBase.h"

// PDU 103: a participant's request to start (0) or stop (1) its share, and the conference's
// answer to it, 2 granted or 3 refused.
class CAsShareInfoPdu : public CAsPduBase {
public:
    enum { REQUEST_START = 0, REQUEST_STOP = 1, ANSWER_GRANTED = 2, ANSWER_REFUSED = 3 };
    static constexpr unsigned int kLength = 9;

    CAsShareInfoPdu() = default;
    CAsShareInfoPdu(unsigned int aSender, unsigned char aRequest)
        : CAsPduBase(AS_PDU_SHARE_INFO), m_sender(aSender), m_request(aRequest) {}

    bool Encode(CRtString& aOut) const;
    bool Decode(const unsigned char* aData, unsigned int aLength);

    unsigned int GetSender() const { return m_sender; }
    unsigned char GetRequest() const { return m_request; }

private:
    unsigned int m_sender = 0;
    unsigned char m_request = 0;
};

#endif
