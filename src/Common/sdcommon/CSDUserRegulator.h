#ifndef CSD_USER_REGULATOR_H
#define CSD_USER_REGULATOR_H

#include <list>

#include "Common/connmgr/IConnection.h"
#include "Common/sdcommon/pdu/CSDDataPullRspn.h"
#include "Common/sdcommon/pdu/CSDDataSendItem.h"
#include "util/h/RtMessageBlock.h"
#include "util/h/RtMutex.h"
#include "util/h/RtReferenceControl.h"
#include "util/h/RtUtilTemplates.h"

class CSDUser;

// Sends one link's PDUs in order: control PDUs first, then block data answering pulls (urgent
// blocks first), then pushed blocks. Block data is cut into pull-response pieces while it goes
// out; what the connection refuses waits for its OnSend. Main thread only; counted without a
// lock.
class CSDUserRegulator : public IRtReferenceControl,
                         public CRtReferenceControlT<CRtMutexNullSingleThread> {
public:
    enum {
        PIECE_LENGTH = 4096,
        MAX_LAST_PIECE = 6144,
    };

    explicit CSDUserRegulator(CSDUser& aUser);
    ~CSDUserRegulator() override;

    uint32_t AddReference() override {
        return CRtReferenceControlT<CRtMutexNullSingleThread>::AddReference();
    }
    uint32_t ReleaseReference() override {
        return CRtReferenceControlT<CRtMutexNullSingleThread>::ReleaseReference();
    }

    int Initialize(IConnection* aConnection);
    void Uninitialize();
    // One encoded shared-data PDU; the caller keeps the block.
    int SendData(CRtMessageBlock& aData);
    int OnSend();
    int SendData_i();
    int SendDataItem(CSDDataSendItem* aItem);
    void ClearData(unsigned int aFileHandle, unsigned int aBlockID);
    void BlockSetOwner(unsigned int aFileHandle, unsigned int aBlockID);
    void ClearUser();
    CSDUser* GetSDUser() const { return m_user; }

    int IsSendReady() const { return m_sendReady; }
    size_t GetCommandCount() const { return m_commands.size(); }
    size_t GetPullItemCount() const { return m_pullItems.size(); }
    size_t GetShareCount() const { return m_shares.size(); }

private:
    int Send(CRtMessageBlock& aData, int aSendNow);
    void ReleaseQueues();

    CSDUser* m_user;
    CRtAutoPtr<IConnection> m_connection;
    std::list<CRtMessageBlock*> m_commands;
    std::list<CSDDataSendItem*> m_pullItems;
    std::list<CSDDataPullRspn*> m_shares;
    int m_sendReady;
};

#endif
