#ifndef CBREN_SVR_UPDATE_CONF_RESOURCE_PDU_H
#define CBREN_SVR_UPDATE_CONF_RESOURCE_PDU_H

#include "CBrenSvrPduBase.h"
#include "CBrenSvrRecordArrayT.h"
#include "CUpdateResource.h"

// Resource updates of the conference. A sender's array is borrowed; a decoded one is owned.
class CBrenSvrUpdateConfResourcePdu : public CBrenSvrPduBase {
public:
    enum { PDU_TYPE = 108 };

    CBrenSvrUpdateConfResourcePdu();
    CBrenSvrUpdateConfResourcePdu(const CBrenSID& aSrc, const CBrenSID& aDst, unsigned short aCount,
                                  const CUpdateResource* aResources);

    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override;

    unsigned short GetNumResource() const { return m_resources.GetCount(); }
    const CUpdateResource* GetUpdateResources() const { return m_resources.Get(); }

protected:
    // For the classes that reuse this body under their own type word.
    explicit CBrenSvrUpdateConfResourcePdu(unsigned short aType);
    CBrenSvrUpdateConfResourcePdu(unsigned short aType, const CBrenSID& aSrc, const CBrenSID& aDst,
                                  unsigned short aCount, const CUpdateResource* aResources);

private:
    CBrenSvrRecordArrayT<CUpdateResource> m_resources;
};

#endif
