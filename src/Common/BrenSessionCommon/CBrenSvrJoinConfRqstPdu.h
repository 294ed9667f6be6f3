/*
 * Declares a PDU that keeps its own conference description and takes no source or destination from
 * the caller.
 */
#ifndef CBREN_SVR_JOIN_CONF_RQST_PDU_H
#define CBREN_SVR_JOIN_CONF_RQST_PDU_H

#include "Common/BrenSessionCommon/CBrenSvrPduBase.h"
#include "Common/BrenSessionCommon/CConfDetailInfo.h"

// The join request: the conference description, with all-zero source and destination.
class CBrenSvrJoinConfRqstPdu : public CBrenSvrPduBase {
public:
    enum { PDU_TYPE = 101 };

    CBrenSvrJoinConfRqstPdu();
    // Not explicit, so a CConfDetailInfo converts to this PDU implicitly wherever one is expected.
    CBrenSvrJoinConfRqstPdu(const CConfDetailInfo& aConfInfo);

    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override;

    const CConfDetailInfo& GetConfDetailInfo() const { return m_confInfo; }

private:
    CConfDetailInfo m_confInfo;
};

#endif
