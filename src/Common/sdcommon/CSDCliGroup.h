#ifndef CSD_CLI_GROUP_H
#define CSD_CLI_GROUP_H

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <vector>

#include "Common/BrenSessionCommon/CBrenRosterInfo.h"
#include "Common/BrenSessionCommon/CCmUserID.h"
#include "Common/BrenSessionCommon/TransportAddress.h"
#include "Common/sdcommon/CClientRetrieveItem.h"
#include "Common/sdcommon/CSDCliUserHosts.h"
#include "Common/sdcommon/CSDGroup.h"
#include "Common/sdcommon/pdu/SDDataAddressItem.h"
#include "h/sharedata/ISDFileServiceSink.h"
#include "h/sharedata/ISDGroup.h"
#include "h/sharedata/ISDGroupSink.h"
#include "util/h/RtMutex.h"
#include "util/h/RtReferenceControl.h"
#include "util/h/RtString.h"
#include "util/h/RtUtilTemplates.h"

class CSD2Server;
class CSDCliUser;
class CSDPing;
class IFMFile;

// One block of the push queue, with the conference session that shares it.
struct tagBlockHandle {
    tagBlockHandle() = default;
    tagBlockHandle(unsigned int aFileHandle, unsigned int aBlockID, const CBrenSID& aUserId)
        : fileHandle(aFileHandle), blockID(aBlockID), userId(aUserId) {}
    void Clear() { *this = tagBlockHandle(); }
    int IsValid() const { return fileHandle != 0 && blockID != 0 ? 1 : 0; }

    unsigned int fileHandle = 0;
    unsigned int blockID = 0;
    CBrenSID userId;
};

enum SDGroupStatus : int {
    SDGroup_Status_Idle = 0,
    SDGroup_Status_Joinning = 1,  // pinging, connecting or waiting for the join response
    SDGroup_Status_Joined = 2,
};

// This client's membership in one conference's shared-data group: joining through the server
// ping and the server link, sharing blocks to the server, fetching blocks from the server or
// from peers, and the peer links by address. Lives on the library's main thread: every call,
// every link and ping callback and the service's 100 ms tick happen there; nothing is locked.
// Sink calls are made last in each step, and the sinks may call back into the group.
class CSDCliGroup : public CRtReferenceControlT<CRtMutexNullSingleThread>,
                    public CSDGroup,
                    public ISDGroup,
                    public ISDCliUserGroup {
public:
    CSDCliGroup(const CRtString& aGroupID, const CCmUserID& aUserID, ISDGroupSink* aSink);
    ~CSDCliGroup() override;

    uint32_t AddReference() override;
    uint32_t ReleaseReference() override;

    // ISDGroup
    const CRtString& GetGroupID() const override;
    const CCmUserID& GetUserID() const override;
    int JoinGroup(const CSDGroupInfo& aGroupInfo, const CBrenRosterInfo& aUserInfo,
                  unsigned short aNumberController, const CRtString* aControllers,
                  int aIsSingleServer) override;
    int LeaveGroup(unsigned int aReason) override;
    void GetServerAddresses(std::vector<CRtString>& aAddrs) const override;
    ISDFileService* GetFileService() override { return this; }

    // ISDFileService
    int Register(ISDFileServiceSink* aSink) override;
    void Unregister() override;
    unsigned int GetFileID4FM(const _GUID& aFmFileID) override;
    unsigned int GetNewFileID(const CRtString& aFileName, unsigned int aBegBlockId,
                              unsigned int aBlockNum) override;
    int ShareBlock(const CBrenSID& aUserId, unsigned int aFileHandle, unsigned int aBlockID,
                   unsigned int aLength, unsigned char* aData, SDDataPriority aPriority,
                   int aToServer) override;
    int ShareBlockFirst(unsigned int aFileHandle, unsigned int aBlockID) override;
    void CancelShare(unsigned int aFileHandle, unsigned int aBlockID) override;
    void CancelShare(unsigned int aFileHandle) override;
    int RetrieveBlock(const CBrenSID& aUserId, unsigned int aFileHandle, unsigned int aBlockID,
                      SDDataPriority aPriority) override;
    void CancelRetrieve(const CBrenSID& aUserId, unsigned int aFileHandle, unsigned int aBlockID,
                        int aRemoveCache) override;
    void CancelRetrieve(const CBrenSID& aUserId, unsigned int aFileHandle,
                        int aRemoveCache) override;
    const _GUID& GetFMFileID(unsigned int aFileHandle) override;
    void SnapshotFile(unsigned int aFileHandle, const _GUID& aFmFileID) override;

    // The group base's hooks.
    void OnUserJoin(CSDUser* aUser) override;
    void OnUserLeav(CSDUser* aUser) override;
    void Destory() override;
    void OnDataPullResult(IFMBlock* aBlock, int aResult, CSDUser* aUser) override;
    int HandleDataPullRqst(CSDDataPullRqst& aPdu) override;

    // What the links and the ping need of the group.
    CSDGroup* GetGroupBase() override { return this; }
    const CBrenRosterInfo& GetRosterInfo() const override { return m_rosterInfo; }

    // The service's 100 ms tick; the argument is not used.
    virtual void OnTimer(unsigned int aElapsed);
    // The server does not know the file this client asked the record of: whoever waits for
    // it is told it failed.
    void OnFileInfoRefused(unsigned int aFileHandle) override;
    // The server link's push confirmation (402), or a failed push posted by the group itself.
    void OnDataPushResult(unsigned int aFileHandle, unsigned int aBlockID, int aResult) override;
    // A peer link whose connection attempt failed: the server hears that it cannot be reached.
    void OnUserBehindWall(CSDCliUser* aUser) override;
    // A retrieve whose block became complete, posted by the group itself: its requesters are
    // handed the block unless the tick, a cancel or a drop got there first.
    void OnRetrieveComplete(IFMBlock* aBlock, CClientRetrieveItem* aRetrieve);
    // A retrieve the server redirected to peers, posted by the group itself: a holder is asked
    // unless the tick, a cancel or a drop got there first.
    void OnRetrieveRedirected(IFMBlock* aBlock, CClientRetrieveItem* aRetrieve);

    // The ping's one result per run.
    void OnPingResult(int aResult, unsigned int aServerID, unsigned short aNumberAddr,
                      const TransportAddress* aAddrs, const TransportAddress& aRootAddr) override;
    // The server link's join result; 10001 when it ended before it was authorized. Re-entrant:
    // a failing first join's teardown calls it again from inside.
    void OnServerAuthentic(int aResult) override;
    // The server link lost its connection: ping again and re-join with the same link.
    int OnServerDisconect() override;
    // The node id the server assigned; the previous one is kept as the old id.
    void SetNodeID(const CBrenSID& aId) override;
    const CBrenSID& GetOldNodeID() const override { return m_oldNodeID; }
    int GetStatus() const { return m_status; }
    CRtString GetStatisticsTraceInfo();

    // Peers: the link of a holder the server names, found by its address or made and
    // connected; one reference is added for the caller. Unchanged when the address is bad.
    void GetP2PUserByAddr(const SDDataAddressItem& aItem, CSDCliUser*& aUser) override;
    void OnUpdatep2pNodeID(const CBrenSID& aOldID, const CBrenSID& aNewID) override;
    // The service stopped listening: the peer links end and the server is told.
    void Stopp2pService();

    // Lookups for the links and for tests.
    CClientRetrieveItem* GetRetrieve(IFMBlock* aBlock, int aErase);
    size_t GetRetrieveCount() const { return m_retrieveblocks.size(); }
    size_t GetWaitingRetrieveCount() const { return m_waitRetrieves.size(); }
    size_t GetWaitingBlockCount() const { return m_waitingblocks.size(); }
    const std::list<tagBlockHandle>& GetWaitingBlocks() const { return m_waitingblocks; }
    const tagBlockHandle& GetSendingBlock() const { return m_sendingblock; }
    int IsSending() const { return m_sending; }
    size_t GetPeerCount() const { return m_ip2cliusers.size(); }
    CSDCliUser* FindPeerByAddr(const TransportAddress& aAddress) const;
    CSD2Server* GetServerLink() const { return m_sd2server.Get(); }
    CSDPing* GetPing() const { return m_sdPing.Get(); }
    const _SvrRequCount* GetSvrRequCount(unsigned int aFileHandle) const;

protected:
    // Where the group's ping, server link and peer links come from and how they start: the
    // only steps that reach the network. A test puts its own in.
    virtual CSDPing* CreatePing(unsigned short aNumberController, const CRtString* aControllers,
                                int aIsSingleServer);
    virtual int StartPing();
    virtual CSD2Server* CreateServerLink();
    virtual int ConnectServer(unsigned short aNumberAddr, const TransportAddress* aAddrs);
    virtual CSDCliUser* CreatePeerLink(const CBrenSID& aNodeID);
    virtual int ConnectPeer(CSDCliUser* aLink, const TransportAddress& aAddress);

    // A pull response is taken only from the member now asked for its block.
    int IsExpectedSender(IFMBlock* aBlock, CSDUser* aUser) override;

private:
    void OnReferenceDestory() override;

    // Joining.
    void RestoreNode();
    void OnTimer_Slowworking();

    // Sharing.
    unsigned int GetNewFileHandle();
    tagBlockHandle GetWaitingB(unsigned int aFileHandle, unsigned int aBlockID, int aErase);
    void OnTimer_ShareBlock();
    void SendingBlockResult(const tagBlockHandle& aHandle, int aResult);
    void ShareBlockNext();
    void ClearSendBuffer(unsigned int aFileHandle, unsigned int aBlockID);
    void FileOwnnBlocksNotify(IFMFile* aFile, unsigned int aFileHandle, int aFlag);

    // Retrieving.
    void RetrieveBlock_i(unsigned int aFileHandle, IFMBlock* aBlock, const CBrenSID& aUserId,
                         SDDataPriority aPriority);
    void RetrieveBlockRemoved(IFMBlock* aBlock, int aDrop);
    void OnTimer_RetrieveBlock();
    void RetrieveBlockRequest(CClientRetrieveItem* aRetrieve);
    void RetrieveBlockRcancel(CClientRetrieveItem* aRetrieve);
    void RetrieveBlockConfirm(CClientRetrieveItem* aRetrieve);
    // Confirms a complete retrieve and takes it out of the table unless asked for again.
    void ConfirmAndRelease(IFMBlock* aBlock, CClientRetrieveItem* aRetrieve);
    // Queues a step of the retrieve for the current thread's next turn.
    void PostRetrieveStep(void (CSDCliGroup::*aStep)(IFMBlock*, CClientRetrieveItem*),
                          IFMBlock* aBlock, CClientRetrieveItem* aRetrieve);
    // Whether the block has a peer owner that the retrieve may be asked of.
    static int HasPeerOwner(IFMBlock* aBlock, CClientRetrieveItem* aRetrieve);
    // Tells every requester of a retrieve that will never complete: length 0, no bytes.
    void RetrieveBlockFail(CClientRetrieveItem* aRetrieve);
    void RemoveFileCounts(unsigned int aFileHandle);
    // Tells the requesters of the retrieves waiting for a record (of one file, or of any with
    // 0) asked before the given tick that it will not come: length 0, no bytes.
    void FailWaitingRetrieves(unsigned int aFileHandle, int64_t aAskedBefore);
    // A cancel takes a file's retrieves (or one block's) out of the wait, with no word.
    void DropWaitingRetrieves(unsigned int aFileHandle, unsigned int aBlockID);

    // Peers.
    void OnTimer_Useristimeout();
    // The IPv4 address (network order) above the port; an address that does not parse is 0.
    static unsigned long long AddressKey(const TransportAddress& aAddress, int& aParsed);

    CBrenRosterInfo m_rosterInfo;
    CCmUserID m_userID;
    CRtAutoPtr<CSDPing> m_sdPing;
    CRtAutoPtr<CSD2Server> m_sd2server;
    std::vector<CRtString> m_serverAddrs;
    ISDGroupSink* m_groupSink;
    int m_status;
    unsigned int m_tickCount;
    ISDFileServiceSink* m_fileServiceSink;
    unsigned short m_last_handle;
    std::list<tagBlockHandle> m_waitingblocks;
    tagBlockHandle m_sendingblock;
    int m_sending;
    std::map<IFMBlock*, CRtAutoPtr<CClientRetrieveItem>> m_retrieveblocks;
    // The retrieve whose requesters are being served, if any.
    CClientRetrieveItem* m_confirming = nullptr;
    std::map<unsigned int, std::shared_ptr<_SvrRequCount>> m_file2pullsvrnm;
    // Keyed by the IPv4 address and the listening port: participants behind one address (one
    // network's gateway, or one machine) are still told apart.
    std::map<unsigned long long, CRtAutoPtr<CSDCliUser>> m_ip2cliusers;
    CBrenSID m_oldNodeID;
};

#endif
