#ifndef CSD_USER_H
#define CSD_USER_H

#include <atomic>
#include <set>
#include <vector>

#include "Common/sdcommon/ISDUser.h"
#include "Common/sdcommon/pdu/tagFileInfo.h"
#include "h/sharedata/SDTypes.h"
#include "util/h/RtMutex.h"
#include "util/h/RtReferenceControl.h"
#include "util/h/RtString.h"
#include "util/h/RtUtilTemplates.h"

class CSDGroup;
class CSDUserRegulator;
class CRetrieveItem;

// What the group knows of another node it exchanges blocks with (the server or a peer), and
// the block PDUs it sends there. How a PDU travels is the derived link's. Main thread only;
// the count takes no lock.
class CSDUser : public ISDUser, public CRtReferenceControlT<CRtMutexNullSingleThread> {
public:
    CSDUser(const CBrenSID& aSid, CSDGroup* aGroup);
    ~CSDUser() override;

    uint32_t AddReference() override {
        return CRtReferenceControlT<CRtMutexNullSingleThread>::AddReference();
    }
    uint32_t ReleaseReference() override {
        return CRtReferenceControlT<CRtMutexNullSingleThread>::ReleaseReference();
    }

    const CBrenSID& GetNodeID() const override { return m_nodeID; }
    int IsSupportP2P() const override { return m_supportP2P; }
    int IsPublic() const override { return m_public; }
    int IsAuthorized() const override { return m_authorized; }
    unsigned int GetExternalIP() const override { return m_externalIP; }
    const TransportAddress& GetAddress() const override { return m_address; }

    virtual int RetrieveaBlock(CRetrieveItem* aRetrieve);
    virtual int CancelRetrieve(CRetrieveItem* aRetrieve);
    virtual void Destory();
    // Drops queued outgoing block data of a file (block id 0) or of one block.
    virtual void ClearBuffer(unsigned int aFileHandle, unsigned int aBlockID) = 0;

    void SetAddress(const TransportAddress& aAddress);
    void SetExternalIP(unsigned int aIP);
    void RefreshIsPublic();
    void SetSupportP2P(int aSupport) { m_supportP2P = aSupport ? 1 : 0; }
    void SetAuthorized(int aAuthorized) { m_authorized = aAuthorized ? 1 : 0; }
    void SetNodeID(const CBrenSID& aSid) { m_nodeID = aSid; }

    void AttachFile(unsigned int aFileHandle);
    void DetachFile(unsigned int aFileHandle);
    const std::set<unsigned int>& GetAttachedFiles() const { return m_attachedFiles; }
    void BlockSetOwner(unsigned int aFileHandle, unsigned int aBlockID);

    int BlockPullRqst(unsigned int aFileHandle, unsigned int aBlockID, SDDataPriority aPriority);
    int BlockPullAbort(unsigned int aFileHandle, unsigned int aBlockID, int aFileAbort);
    int BlockPullRespFail(unsigned int aFileHandle, unsigned int aBlockID, int aResult);
    int BlockPushConfirm(unsigned int aFileHandle, unsigned int aBlockID, int aResult);
    int UpdateFileInfo2Me(const std::vector<tagFileInfo>& aInfos);

    CSDGroup* GetGroup() const { return m_sdGroup.Get(); }
    CSDUserRegulator* GetRegulator() const { return m_regulator.Get(); }
    CRtString GetDumpInfo() const;
    static CRtString GetStatisticsTraceInfo();

    // Process-wide: a test's shared-data server makes members on its own thread beside a client.
    static std::atomic<int> s_user_createcount;
    static std::atomic<int> s_user_destoycount;

protected:
    // The node id of the group this member sends for, the source of its PDUs.
    CBrenSID LocalID() const;
    int SendPdu(CSDPduBase& aPdu) { return SendData(&aPdu); }

    CBrenSID m_nodeID;
    unsigned int m_externalIP;
    TransportAddress m_address;
    int m_supportP2P;
    int m_public;
    int m_authorized;
    CRtAutoPtr<CSDGroup> m_sdGroup;
    CRtAutoPtr<CSDUserRegulator> m_regulator;
    std::set<unsigned int> m_attachedFiles;
};

#endif
