#ifndef CBREN_SVR_UPDATE_PRIVILEDGE_PDU_H
#define CBREN_SVR_UPDATE_PRIVILEDGE_PDU_H

#include "Common/BrenSessionCommon/CBrenSvrUpdateListPduT.h"
#include "Common/BrenSessionCommon/CUpdatePriviledge.h"

// Privilege changes.
class CBrenSvrUpdatePriviledgePdu : public CBrenSvrUpdateListPduT<CUpdatePriviledge> {
public:
    enum { PDU_TYPE = 111 };

    CBrenSvrUpdatePriviledgePdu()
        : CBrenSvrUpdatePriviledgePdu(CBrenSID(), CBrenSID(), 0, nullptr) {}
    CBrenSvrUpdatePriviledgePdu(const CBrenSID& aSrc, const CBrenSID& aDst, unsigned short aCount,
                                const CUpdatePriviledge* aPriviledges)
        : CBrenSvrUpdateListPduT<CUpdatePriviledge>(PDU_TYPE, kDecodeCheck, aSrc, aDst, aCount,
                                                    aPriviledges) {}

    unsigned short GetNumPriviledge() const { return GetRecordCount(); }
    const CUpdatePriviledge* GetUpdatePriviledges() const { return GetRecords(); }

private:
    static constexpr DecodeCheck kDecodeCheck = {20, 1111, "m_pPriviledges"};
};

#endif
