#ifndef CBREN_SVR_USER_STATUS_PDU_T_H
#define CBREN_SVR_USER_STATUS_PDU_T_H

#include "Common/BrenSessionCommon/CBrenSvrPduBase.h"
#include "util/h/RtByteStream.h"

// A user's status change: the user's identifier, then the old and the new status. The
// conference and the session forms differ only in their type word.
template <unsigned short Type>
class CBrenSvrUserStatusPduT : public CBrenSvrPduBase {
public:
    enum { PDU_TYPE = Type };

    CBrenSvrUserStatusPduT()
        : CBrenSvrPduBase(PDU_TYPE, CBrenSID(), CBrenSID(), DATA_FLAG_APPLICATION, DP_HIGH),
          m_oldStatus(0),
          m_newStatus(0) {}
    CBrenSvrUserStatusPduT(const CBrenSID& aSrc, const CBrenSID& aDst, const CBrenSID& aUpdatedID,
                           unsigned int aOldStatus, unsigned int aNewStatus)
        : CBrenSvrPduBase(PDU_TYPE, aSrc, aDst, DATA_FLAG_APPLICATION, DP_HIGH),
          m_updatedID(aUpdatedID),
          m_oldStatus(aOldStatus),
          m_newStatus(aNewStatus) {}

    int Encode(CRtMessageBlock& aBlock) const override {
        CBrenSvrPduBase::Encode(aBlock);
        CRtByteStreamIntel stream(aBlock);
        m_updatedID.Encode(aBlock);
        stream << m_oldStatus << m_newStatus;
        return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
    }
    int Decode(CRtMessageBlock& aBlock) override {
        CBrenSvrPduBase::Decode(aBlock);
        CRtByteStreamIntel stream(aBlock);
        m_updatedID.Decode(aBlock);
        stream >> m_oldStatus >> m_newStatus;
        return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
    }
    unsigned int GetLength() const override { return CBrenSvrPduBase::GetLength() + 20; }

    const CBrenSID& GetUpdatedID() const { return m_updatedID; }
    unsigned int GetOldStatus() const { return m_oldStatus; }
    unsigned int GetNewStatus() const { return m_newStatus; }

private:
    CBrenSID m_updatedID;
    unsigned int m_oldStatus;
    unsigned int m_newStatus;
};

#endif
