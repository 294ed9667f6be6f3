#ifndef CSD_SLAVE_SERVER_CONNECT_GROUP_RQST_H
#define CSD_SLAVE_SERVER_CONNECT_GROUP_RQST_H

#include "Common/sdcommon/pdu/CSDPduBase.h"
#include "util/h/RtString.h"

// One server connects to another's group (419): two node ids and a text, sent before the
// sender has an id. The client neither builds nor handles it.
class CSDSlaveServerConnectGroupRqst : public CSDPduBase {
public:
    enum { FIXED_LENGTH = 58 };

    CSDSlaveServerConnectGroupRqst();
    CSDSlaveServerConnectGroupRqst(const CBrenSID& aFirstID, const CBrenSID& aSecondID,
                                   const CRtString& aText);

    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override {
        return FIXED_LENGTH + static_cast<unsigned int>(m_text.length());
    }

    const CBrenSID& GetFirstID() const { return m_firstID; }
    const CBrenSID& GetSecondID() const { return m_secondID; }
    const CRtString& GetText() const { return m_text; }

private:
    CBrenSID m_firstID;
    CBrenSID m_secondID;
    CRtString m_text;
};

#endif
