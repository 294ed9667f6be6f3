#ifndef CBREN_SVR_QUERY_USER_ID_RQST_PDU_H
#define CBREN_SVR_QUERY_USER_ID_RQST_PDU_H

#include "Common/BrenSessionCommon/CBrenSvrPduBase.h"

// The query of a node's user id. It has no field of its own stream and always reports
// success; a cut identifier shows as its empty value.
class CBrenSvrQueryUserIdRqstPdu : public CBrenSvrPduBase {
public:
    enum { PDU_TYPE = 210 };

    CBrenSvrQueryUserIdRqstPdu();
    CBrenSvrQueryUserIdRqstPdu(const CBrenSID& aSrc, const CBrenSID& aDst,
                               const CBrenSID& aQueryNodeID);

    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override;

    const CBrenSID& GetQueryNodeID() const { return m_queryNodeID; }

protected:
    // For the classes that reuse this body under their own type word.
    explicit CBrenSvrQueryUserIdRqstPdu(unsigned short aType);
    CBrenSvrQueryUserIdRqstPdu(unsigned short aType, const CBrenSID& aSrc, const CBrenSID& aDst,
                               const CBrenSID& aQueryNodeID);

private:
    CBrenSID m_queryNodeID;
};

#endif
