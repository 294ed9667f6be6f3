#ifndef CBREN_SVR_UPDATE_SUB_CONFERENCE_PDU_H
#define CBREN_SVR_UPDATE_SUB_CONFERENCE_PDU_H

#include "CBrenSvrPduBase.h"
#include "CBrenSvrRecordArrayT.h"
#include "CUpdateSubConference.h"

// Sub-conference updates. A sender's array is borrowed; a decoded one is owned.
class CBrenSvrUpdateSubConferencePdu : public CBrenSvrPduBase {
public:
    enum { PDU_TYPE = 129 };

    CBrenSvrUpdateSubConferencePdu();
    CBrenSvrUpdateSubConferencePdu(const CBrenSID& aSrc, const CBrenSID& aDst,
                                   unsigned short aCount,
                                   const CUpdateSubConference* aSubConferences);

    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override;

    unsigned short GetNumSubConference() const { return m_subConferences.GetCount(); }
    const CUpdateSubConference* GetUpdateSubConferences() const { return m_subConferences.Get(); }

protected:
    // For the classes that reuse this body under their own type word.
    explicit CBrenSvrUpdateSubConferencePdu(unsigned short aType);
    CBrenSvrUpdateSubConferencePdu(unsigned short aType, const CBrenSID& aSrc, const CBrenSID& aDst,
                                   unsigned short aCount,
                                   const CUpdateSubConference* aSubConferences);

private:
    CBrenSvrRecordArrayT<CUpdateSubConference> m_subConferences;
};

#endif
