#ifndef CBREN_SVR_UPDATE_PRIVILEDGE_PDU_H
#define CBREN_SVR_UPDATE_PRIVILEDGE_PDU_H

#include "CBrenSvrPduBase.h"
#include "CBrenSvrRecordArrayT.h"
#include "CUpdatePriviledge.h"

// Privilege changes. A sender's array is borrowed; a decoded one is owned.
class CBrenSvrUpdatePriviledgePdu : public CBrenSvrPduBase {
public:
    enum { PDU_TYPE = 111 };

    CBrenSvrUpdatePriviledgePdu();
    CBrenSvrUpdatePriviledgePdu(const CBrenSID& aSrc, const CBrenSID& aDst, unsigned short aCount,
                                const CUpdatePriviledge* aPriviledges);

    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override;

    unsigned short GetNumPriviledge() const { return m_priviledges.GetCount(); }
    const CUpdatePriviledge* GetUpdatePriviledges() const { return m_priviledges.Get(); }

private:
    CBrenSvrRecordArrayT<CUpdatePriviledge> m_priviledges;
};

#endif
