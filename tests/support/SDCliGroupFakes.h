#ifndef SD_CLI_GROUP_FAKES_H
#define SD_CLI_GROUP_FAKES_H

#include <functional>
#include <string>
#include <vector>

#include "Common/connmgr/IConnProvider.h"
#include "Common/sdcommon/CSD2Server.h"
#include "Common/sdcommon/CSDCliGroup.h"
#include "Common/sdcommon/CSDCliUser.h"
#include "Common/sdcommon/CSDCliUserHosts.h"
#include "Common/sdcommon/CSDPing.h"
#include "Common/sdcommon/pdu/CSDNodeAuthRspn.h"
#include "Common/sdcommon/pdu/CSDNodeJoinGroupRspn.h"
#include "support/FileCacheFixture.h"
#include "support/QuietConnProvider.h"
#include "support/SDEngineFakes.h"

// A client group with its real links on recording connections, over the file cache on a
// caller thread of its own and a fake clock. Only the steps that would reach the network are
// replaced: the ping's start, the server link's and the peer links' connects. The test plays
// the server and the peers by feeding their PDUs to the links and reading what the links sent.
namespace sdgroupfakes {

// Node ids of one server's group: the server numbers its nodes under its own server id.
inline CBrenSID NodeID(unsigned int aSequence, unsigned int aIndex = 0) {
    return CBrenSID(static_cast<CBrenSID::IType>(2), 9, aSequence, aIndex, 0);
}
inline const CBrenSID kServerID = NodeID(1);
inline const CBrenSID kSelfID = NodeID(5);

class LinkService : public ISDCliUserService {
public:
    const TransportAddress& GetLocalAddress() const override { return local; }
    unsigned int GetCapability() const override { return 100; }
    int FindGroup(const CRtString&, ISDCliUserGroup*& aGroup) override {
        aGroup = nullptr;
        return RT_ERROR_NOT_FOUND;
    }
    void RemoveTmpUser(CSDUser*) override {}
    void Incp2pUser() override { ++links; }
    void Decp2pUser() override { --links; }

    TransportAddress local{"127.0.0.1", 7000, NET_PROTOCOL_TCP};
    int links = 0;
};

// Connects nothing: the group's hooks stand in for the connects; a link's teardown only
// cancels.
class QuietProvider : public QuietConnProvider {
public:
    RtResult Connect(IConnProviderSink*, unsigned int, const TransportAddress*, Event_Type,
                     CRtTimeValue*, int) override {
        return RT_ERROR_NOT_IMPLEMENTED;
    }
    RtResult ConnectData(IConnProviderSink*, unsigned int, TransportAddress*, Event_Type) override {
        return RT_ERROR_NOT_IMPLEMENTED;
    }
    RtResult CancelConnect(IConnProviderSink*, TransportAddress*, int) override { return RT_OK; }
};

// What the conference hears from the group.
class Sink : public ISDGroupSink, public ISDFileServiceSink {
public:
    struct Share {
        CBrenSID user;
        unsigned int fileHandle;
        unsigned int blockID;
        int result;
    };
    struct Retrieve {
        CBrenSID user;
        unsigned int fileHandle;
        unsigned int blockID;
        std::string bytes;
        bool failed;
    };

    void OnJoinSDGroup(const CRtString&, int aResult) override {
        joins.push_back(aResult);
        if (onJoin) onJoin(aResult);
    }
    void OnShareBlockConfirm(ISDFileService*, const CBrenSID& aUserId, unsigned int aFileHandle,
                             unsigned int aBlockID, int aResult) override {
        shares.push_back(Share{aUserId, aFileHandle, aBlockID, aResult});
        if (onShare) onShare(shares.back());
    }
    void OnRetrieveBlockConfirm(ISDFileService*, const CBrenSID& aUserId, unsigned int aFileHandle,
                                unsigned int aBlockID, unsigned int aLength,
                                unsigned char* aData) override {
        retrieves.push_back(
            Retrieve{aUserId, aFileHandle, aBlockID,
                     aData ? std::string(reinterpret_cast<char*>(aData), aLength) : std::string(),
                     aData == nullptr});
        if (onRetrieve) onRetrieve(retrieves.back());
    }

    std::vector<int> joins;
    std::vector<Share> shares;
    std::vector<Retrieve> retrieves;
    std::function<void(int)> onJoin;
    std::function<void(const Share&)> onShare;
    std::function<void(const Retrieve&)> onRetrieve;
};

// The real server link, except that it can be told to fail the sends of one PDU type, as a
// link whose connection broke in the middle of a push would.
class TestServerLink : public CSD2Server {
public:
    explicit TestServerLink(ISDCliUserGroup* aGroup) : CSD2Server(aGroup) {}
    int SendData(CSDPduBase* aPdu) override {
        if (failures > 0 && aPdu && sdfakes::TypeOf(sdfakes::EncodeBytes(*aPdu)) == failType &&
            passes-- <= 0) {
            --failures;
            return RT_ERROR_FAILURE;
        }
        return CSD2Server::SendData(aPdu);
    }

    unsigned short failType = 0;
    int passes = 0;    // sends of that type that still go through first
    int failures = 0;  // then this many fail
};

class TestCliGroup : public CSDCliGroup {
public:
    TestCliGroup(const char* aGroupID, ISDGroupSink* aSink)
        : CSDCliGroup(CRtString(aGroupID), CCmUserID(1, 42), aSink) {}

    // -1 runs the real ping start (which fails without controllers).
    int pingResult = RT_OK;
    int pingStarts = 0;
    int connectResult = RT_OK;
    std::vector<std::vector<TransportAddress>> serverConnects;
    std::vector<std::pair<CSDCliUser*, TransportAddress>> peerConnects;

    TestServerLink* ServerLink() const { return static_cast<TestServerLink*>(GetServerLink()); }

protected:
    CSD2Server* CreateServerLink() override { return new TestServerLink(this); }
    int StartPing() override {
        ++pingStarts;
        return pingResult < 0 ? CSDCliGroup::StartPing() : pingResult;
    }
    int ConnectServer(unsigned short aNumber, const TransportAddress* aAddrs) override {
        serverConnects.emplace_back(aAddrs, aAddrs + aNumber);
        return connectResult;
    }
    int ConnectPeer(CSDCliUser* aLink, const TransportAddress& aAddress) override {
        aLink->SetAddress(aAddress);
        peerConnects.emplace_back(aLink, aAddress);
        return RT_OK;
    }
};

// The fixture: one group, its sink, and the recording connections of its links.
class CliGroupFixture : public FileCacheFixture {
protected:
    void SetUp() override {
        FileCacheFixture::SetUp();
        SetSDCliUserService(&m_service);
        CSDCliUser::SetConnProvider(&m_provider);
        OnCaller([this] {
            group = new TestCliGroup("conf-1", &sink);
            group->AddReference();
        });
    }
    void TearDown() override {
        OnCaller([this] {
            group->Destory();
            group->ReleaseReference();
            group = nullptr;
            for (auto* connection : m_connections) connection->ReleaseReference();
            m_connections.clear();
        });
        CSDCliUser::SetConnProvider(nullptr);
        SetSDCliUserService(nullptr);
        FileCacheFixture::TearDown();
    }

    sdfakes::RecordingConnection* NewConnection() {
        auto* connection = new sdfakes::RecordingConnection();
        connection->AddReference();
        m_connections.push_back(connection);
        return connection;
    }

    static CSDGroupInfo GroupInfo(unsigned int aFileMode = 0) {
        CSDGroupInfo info(CRtString("conf-1"));
        info.m_value = aFileMode;
        return info;
    }

    // Caller thread: the join from the conference's call to the server's answer, with
    // aNodeID as this client's node id.
    void Join(const CBrenSID& aNodeID = kSelfID, int aResult = RT_OK) {
        CRtString controller("127.0.0.1:8000");
        group->JoinGroup(GroupInfo(), CBrenRosterInfo(), 1, &controller, 0);
        TransportAddress address("127.0.0.1", 9000, NET_PROTOCOL_TCP);
        group->OnPingResult(RT_OK, 9, 1, &address, address);
        Reconnect(aNodeID, aResult);
    }
    // Caller thread: the server link's connection comes up and the server answers the join.
    void Reconnect(const CBrenSID& aNodeID, int aResult = RT_OK) {
        server = NewConnection();
        CSD2Server* link = group->GetServerLink();
        link->OnConnectionReady(RT_OK, server, nullptr);
        CSDNodeJoinGroupRspn rspn(kServerID, aNodeID, aNodeID, kServerID, kServerID, kServerID,
                                  kServerID, CRtString(), aResult, TransportAddress());
        Feed(link, rspn);
    }

    static void Feed(CSDCliUser* aLink, const CSDPduBase& aPdu) {
        CRtMessageBlock* block = sdfakes::Block(sdfakes::EncodeBytes(aPdu));
        aLink->OnReceiveData(*block, nullptr);
        block->DestroyChained();
    }

    // Caller thread: an outgoing peer link's connection comes up and the peer accepts it.
    sdfakes::RecordingConnection* AcceptPeer(CSDCliUser* aLink, const CBrenSID& aPeerID) {
        sdfakes::RecordingConnection* connection = NewConnection();
        aLink->OnConnectionReady(RT_OK, connection, nullptr);
        CSDNodeAuthRspn rspn(aPeerID, group->GetLocalPortID(), CRtString("conf-1"), RT_OK,
                             TransportAddress("127.0.0.1", 0, NET_PROTOCOL_TCP));
        Feed(aLink, rspn);
        return connection;
    }

    static std::vector<std::string> Sent(const sdfakes::RecordingConnection* aConnection,
                                         unsigned short aType) {
        std::vector<std::string> found;
        if (!aConnection) return found;
        for (const std::string& bytes : aConnection->sent)
            if (sdfakes::TypeOf(bytes) == aType) found.push_back(bytes);
        return found;
    }
    static std::vector<unsigned short> Types(const sdfakes::RecordingConnection* aConnection) {
        std::vector<unsigned short> types;
        if (aConnection)
            for (const std::string& bytes : aConnection->sent)
                types.push_back(sdfakes::TypeOf(bytes));
        return types;
    }

    // Caller thread: a file of this client, entered and announced; its handle.
    unsigned int NewFile(unsigned int aBlocks = 64) {
        return group->GetNewFileID(CRtString("slides.pdf"), 1, aBlocks);
    }
    // Caller thread: a file another node shares, as the server's file-info update gives it.
    unsigned int RemoteFile(unsigned int aHandle, unsigned int aBlocks = 64,
                            unsigned int aFirstBlock = 1) {
        tagFileInfo info;
        CoCreateFMFileID(info.fileID);
        info.fileHandle = aHandle;
        info.fileName = "remote.bin";
        info.flag = tagFileInfo::FFLAG_TEMPORARY;
        info.blockBeg = aFirstBlock;
        info.blockNum = aBlocks;
        group->OnUpdateFileInfo(std::vector<tagFileInfo>(1, info));
        return aHandle;
    }

    // Caller thread: the peer link of a holder at 127.0.0.3:7100, made by the group; the
    // group's table keeps it.
    CSDCliUser* Peer(const CBrenSID& aPeerID) {
        SDDataAddressItem holder;
        holder.address = TransportAddress("127.0.0.3", 7100, NET_PROTOCOL_TCP);
        holder.nodeID = aPeerID;
        CSDCliUser* peer = nullptr;
        group->GetP2PUserByAddr(holder, peer);
        if (peer) peer->ReleaseReference();
        return peer;
    }

    static std::string Bytes(unsigned int aLength, char aSeed) {
        std::string bytes(aLength, '\0');
        for (unsigned int i = 0; i < aLength; ++i) bytes[i] = static_cast<char>(aSeed + i * 7);
        return bytes;
    }

    // Caller thread: the group's tick, n times.
    void GroupTick(int aCount = 1) {
        for (int i = 0; i < aCount; ++i) group->OnTimer(100);
    }

    LinkService m_service;
    QuietProvider m_provider;
    Sink sink;
    TestCliGroup* group = nullptr;
    sdfakes::RecordingConnection* server = nullptr;

private:
    std::vector<sdfakes::RecordingConnection*> m_connections;
};

}  // namespace sdgroupfakes

#endif
