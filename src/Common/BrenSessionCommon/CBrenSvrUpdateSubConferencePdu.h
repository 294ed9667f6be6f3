#ifndef CBREN_SVR_UPDATE_SUB_CONFERENCE_PDU_H
#define CBREN_SVR_UPDATE_SUB_CONFERENCE_PDU_H

#include "Common/BrenSessionCommon/CBrenSvrUpdateListPduT.h"
#include "Common/BrenSessionCommon/CUpdateSubConference.h"

// Sub-conference updates.
class CBrenSvrUpdateSubConferencePdu : public CBrenSvrUpdateListPduT<CUpdateSubConference> {
public:
    enum { PDU_TYPE = 129 };

    CBrenSvrUpdateSubConferencePdu() : CBrenSvrUpdateSubConferencePdu(PDU_TYPE) {}
    CBrenSvrUpdateSubConferencePdu(const CBrenSID& aSrc, const CBrenSID& aDst,
                                   unsigned short aCount,
                                   const CUpdateSubConference* aSubConferences)
        : CBrenSvrUpdateSubConferencePdu(PDU_TYPE, aSrc, aDst, aCount, aSubConferences) {}

    unsigned short GetNumSubConference() const { return GetRecordCount(); }
    const CUpdateSubConference* GetUpdateSubConferences() const { return GetRecords(); }

protected:
    // For the classes that reuse this body under their own type word.
    explicit CBrenSvrUpdateSubConferencePdu(unsigned short aType, const CBrenSID& aSrc = CBrenSID(),
                                            const CBrenSID& aDst = CBrenSID(),
                                            unsigned short aCount = 0,
                                            const CUpdateSubConference* aSubConferences = nullptr)
        : CBrenSvrUpdateListPduT<CUpdateSubConference>(aType, kDecodeCheck, aSrc, aDst, aCount,
                                                       aSubConferences) {}

private:
    static constexpr DecodeCheck kDecodeCheck = {71, 751, "m_pSubConferences"};
};

#endif
