#ifndef CSD_SLAVE_SERVER_JOIN_GROUP_RESP_H
#define CSD_SLAVE_SERVER_JOIN_GROUP_RESP_H

#include "Common/sdcommon/pdu/CSDPduBase.h"
#include "util/h/RtString.h"

// The answer to a server's join (422): a text and a result. The client neither builds nor
// handles it.
class CSDSlaveServerJoinGroupResp : public CSDPduBase {
public:
    enum { FIXED_LENGTH = 38 };

    CSDSlaveServerJoinGroupResp();
    CSDSlaveServerJoinGroupResp(const CBrenSID& aSrc, const CBrenSID& aDst, const CRtString& aText,
                                int aResult);

    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override {
        return FIXED_LENGTH + static_cast<unsigned int>(m_text.length());
    }

    const CRtString& GetText() const { return m_text; }
    int GetResult() const { return m_result; }

private:
    CRtString m_text;
    int m_result;
};

#endif
