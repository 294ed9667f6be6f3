#ifndef CSD2_SERVER_H
#define CSD2_SERVER_H

#include <vector>

#include "Common/sdcommon/CSDCliUser.h"
#include "Common/sdcommon/pdu/CSDDataInfoNotify.h"
#include "Common/sdcommon/pdu/CSDDataPushConfirm.h"
#include "Common/sdcommon/pdu/CSDFileInfoRspn.h"
#include "Common/sdcommon/pdu/CSDNodeJoinGroupRspn.h"
#include "Common/sdcommon/pdu/tagFileInfo.h"

// The client group's link to its shared-data server: joins the group there, carries the
// group's requests and the blocks it shares, and hands what the server sends to the group.
// The object outlives disconnections: the group pings again and connects the same link, and
// each new connection joins again with a new send regulator. Main thread only.
class CSD2Server : public CSDCliUser {
public:
    explicit CSD2Server(ISDCliUserGroup* aGroup);
    ~CSD2Server() override;

    int RetrieveaBlock(CRetrieveItem* aRetrieve) override;
    void Destory() override;
    void OnReceiveData(CRtMessageBlock& aData, IConnection* aConn) override;
    void OnDisconnect(int aReason, IConnection* aConn) override;
    int IsTimeout() override { return 0; }
    int Authent() override;

    // Races one connection per candidate; 10008 without candidates.
    int Connect(unsigned short aNumberAddr, const TransportAddress* aAddrs);

    int UpdateFileInfo(const std::vector<tagFileInfo>& aFiles);
    int RequstFileInfo(unsigned int aFileHandle, const _GUID& aFileID);
    int UpdateP2PStatus(const CBrenSID& aNode, int aStatus);
    int UpdateFlowsInfo();
    int UpperBlockPushAbort(unsigned int aFileHandle, unsigned int aBlockID, int aFileAbort);
    // Owner notices (flag 1: this node holds the blocks, 0: no longer) and block pushes.
    int UpperBlockNotify(unsigned int aFileHandle, unsigned int aBlockID, int aFlag);
    int UpperBlocksNotify(unsigned int aFileHandle, std::vector<unsigned int>& aBlockIDs,
                          int aFlag);
    int UpperBlockPush(unsigned int aFileHandle, unsigned int aBlockID, unsigned int aBlockLen,
                       unsigned int aPos, CRtMessageBlock& aData);

    int HandleJoinGroupRspn(CSDNodeJoinGroupRspn& aRspn);
    int HandleDataInfoNotify(CSDDataInfoNotify& aNotify);
    int HandleDataPushConfirm(CSDDataPushConfirm& aConfirm);
    int HandleFileInfoRspn(CSDFileInfoRspn& aRspn);

private:
    using CSDCliUser::Connect;

    CBrenSID m_channelAllServerID;
    CBrenSID m_channelAllID;
    // A join request went out on this connection and its answer has not come.
    bool m_joinAsked = false;
};

#endif
