#ifndef CBREN_SVR_UPDATE_CONF_RESOURCE_PDU_H
#define CBREN_SVR_UPDATE_CONF_RESOURCE_PDU_H

#include "Common/BrenSessionCommon/CBrenSvrUpdateListPduT.h"
#include "Common/BrenSessionCommon/CUpdateResource.h"

// Resource updates of the conference.
class CBrenSvrUpdateConfResourcePdu : public CBrenSvrUpdateListPduT<CUpdateResource> {
public:
    enum { PDU_TYPE = 108 };

    CBrenSvrUpdateConfResourcePdu() : CBrenSvrUpdateConfResourcePdu(PDU_TYPE) {}
    CBrenSvrUpdateConfResourcePdu(const CBrenSID& aSrc, const CBrenSID& aDst, unsigned short aCount,
                                  const CUpdateResource* aResources)
        : CBrenSvrUpdateConfResourcePdu(PDU_TYPE, aSrc, aDst, aCount, aResources) {}

    unsigned short GetNumResource() const { return GetRecordCount(); }
    const CUpdateResource* GetUpdateResources() const { return GetRecords(); }

protected:
    // For the classes that reuse this body under their own type word.
    explicit CBrenSvrUpdateConfResourcePdu(unsigned short aType, const CBrenSID& aSrc = CBrenSID(),
                                           const CBrenSID& aDst = CBrenSID(),
                                           unsigned short aCount = 0,
                                           const CUpdateResource* aResources = nullptr)
        : CBrenSvrUpdateListPduT<CUpdateResource>(aType, kDecodeCheck, aSrc, aDst, aCount,
                                                  aResources) {}

private:
    static constexpr DecodeCheck kDecodeCheck = {16, 833, "m_pResources"};
};

#endif
