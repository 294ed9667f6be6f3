#include "support/TestSDServer.h"

#include "Common/connmgr/CRtIMConnProvider.h"
#include "Common/sdcommon/CSDUserRegulator.h"
#include "Common/sdcommon/pdu/CSDDataOwnnNotify.h"
#include "Common/sdcommon/pdu/CSDDataPush.h"
#include "Common/sdcommon/pdu/CSDFileInfoRqst.h"
#include "Common/sdcommon/pdu/CSDFileInfoRspn.h"
#include "Common/sdcommon/pdu/CSDNodeJoinGroupRqst.h"
#include "Common/sdcommon/pdu/CSDNodeJoinGroupRspn.h"
#include "support/Loopback.h"
#include "support/NetworkTestUtil.h"
#include "support/SDEngineFakes.h"
#include "support/TestProviderController.h"
#include "util/filemanager/IFileManager.h"
#include "util/framework/RtInetAddr.h"
#include "util/h/RtDebug.h"

namespace {
const char kLoopback[] = "127.0.0.1";
const int kListenTries = 5;

template <class Pdu>
bool DecodeInto(CRtMessageBlock& aData, Pdu& aPdu) {
    CRtMessageBlock* copy = aData.DuplicateChained();
    bool good = copy && aPdu.Decode(*copy) == RT_OK;
    if (copy) copy->DestroyChained();
    return good;
}
}  // namespace

// The server's group: the group base over the cache in the server role.
class TestSDServer::Group : public sdfakes::TestGroup {
public:
    explicit Group(const CSDGroupInfo& aInfo) : sdfakes::TestGroup(aInfo.m_groupID.c_str()) {
        m_groupInfo = aInfo;
        SetLocalID(SERVER_NUMBER << 24 | 1);
    }
    size_t FileCount() const { return m_files.size(); }
    int InRange(unsigned int aFileHandle, unsigned int aBlockID) {
        return IsInFileRange(aFileHandle, aBlockID);
    }
    // Every member but aExcept hears the group's file records, as a member learns of a file
    // another announced.
    void TellRecords(CSDUser* aExcept) {
        std::vector<CRtAutoPtr<CSDUser>> others;
        for (auto& member : m_id2sduser)
            if (member.second.Get() != aExcept) others.push_back(member.second);
        for (auto& member : others) member->UpdateFileInfo2Me(GetFileInfos());
    }
    std::vector<CBrenSID> Nodes() const {
        std::vector<CBrenSID> nodes;
        for (auto& member : m_id2sduser) nodes.push_back(member.first);
        return nodes;
    }
    std::vector<TransportAddress> Listeners() const {
        std::vector<TransportAddress> addresses;
        for (auto& member : m_id2sduser)
            if (member.second->IsSupportP2P()) addresses.push_back(member.second->GetAddress());
        return addresses;
    }
};

// One client's connection: a member of its group once it has joined.
class TestSDServer::Link : public CSDUser, public IConnectionSink {
public:
    Link(TestSDServer& aServer, IConnection* aConnection)
        : CSDUser(CBrenSID(0), nullptr), m_server(aServer), m_connection(aConnection) {
        aConnection->Initialize(this);
        m_regulator = new CSDUserRegulator(*this);
        m_regulator->Initialize(aConnection);
    }

    int SendData(CSDPduBase* aPdu) override {
        if (!m_regulator.Get()) return RT_ERROR_INVALID_STATE;
        CRtMessageBlock block(aPdu->GetLength());
        if (aPdu->Encode(block) != RT_OK) return RT_ERROR_INVALID_ARG;
        CRtMessageBlock* copy = block.DuplicateChained();
        int ret = m_regulator->SendData(*copy);
        copy->DestroyChained();
        return ret;
    }
    void ClearBuffer(unsigned int aFileHandle, unsigned int aBlockID) override {
        if (m_regulator.Get()) m_regulator->ClearData(aFileHandle, aBlockID);
    }

    void OnReceiveData(CRtMessageBlock& aData, IConnection*) override {
        CRtAutoPtr<Link> keep(this);
        unsigned short type = 0;
        if (CSDPduBase::PeekType(aData, type) != RT_OK) return m_server.OnBad();
        if (!m_joined) {
            if (type != CSDPduBase::TYPE_NODE_JOIN_GROUP_RQST || !Join(aData)) m_server.OnBad();
            return;
        }
        m_server.OnLinkPdu(*this, type);
        if (!Handle(type, aData)) m_server.OnBad();
    }
    void OnDisconnect(int, IConnection*) override { End(); }
    void OnSend(IConnection*) override {
        if (m_regulator.Get()) m_regulator->OnSend();
    }

    // Leaves the group and lets the connection go; the server forgets the link.
    void End() {
        CRtAutoPtr<Link> keep(this);
        if (m_group.Get()) m_group->OnUserLeav(this);
        m_group = nullptr;
        if (m_connection.Get()) m_connection->Disconnect(0);
        m_connection = nullptr;
        Destory();
        m_server.OnLinkGone(*this);
    }
    Group* GetServerGroup() const { return m_group.Get(); }
    void Refuse(int aResult) {
        const CBrenSID server = m_server.ServerID();
        CSDNodeJoinGroupRspn rspn(server, GetNodeID(), GetNodeID(), server, server, server, server,
                                  CRtString(), aResult, TransportAddress());
        SendData(&rspn);
    }

private:
    bool Join(CRtMessageBlock& aData) {
        CSDNodeJoinGroupRqst rqst;
        if (!DecodeInto(aData, rqst)) return false;
        Group* group = m_server.JoinGroup(rqst.GetGroupInfo());
        if (!group) return false;
        m_group = group;
        m_sdGroup = group;
        SetNodeID(m_server.NewNodeID());
        TransportAddress listening = rqst.GetLocalAddress();
        SetAddress(listening);
        SetSupportP2P(listening.m_wPort != 0);
        TransportAddress peer;
        if (m_connection.Get()) m_connection->GetOption(RT_OPT_TRANSPORT_PEER_ADDR, &peer);
        unsigned int ip = 0;
        CRtInetAddr::IpAddrStringTo4Bytes(peer.m_strHost.c_str(), ip);
        SetExternalIP(ip);
        SetAuthorized(1);
        m_joined = true;
        group->OnUserJoin(this);
        const CBrenSID server = m_server.ServerID();
        CSDNodeJoinGroupRspn rspn(server, GetNodeID(), GetNodeID(), server, server, server, server,
                                  CRtString(), 0, peer);
        SendData(&rspn);
        // A newcomer learns the files announced before it came.
        if (!group->GetFileInfos().empty()) UpdateFileInfo2Me(group->GetFileInfos());
        m_server.OnLinkPdu(*this, CSDPduBase::TYPE_NODE_JOIN_GROUP_RQST);
        return true;
    }

    bool Handle(unsigned short aType, CRtMessageBlock& aData) {
        switch (aType) {
            case CSDPduBase::TYPE_DATA_PUSH:
                return Push(aData);
            case CSDPduBase::TYPE_FILE_INFO_UPDATE:
                if (m_group->FileCount() >= MAX_FILES_PER_GROUP) return false;
                if (m_group->ProcessShareData(aType, aData) == RT_ERROR_INVALID_ARG) return false;
                m_group->TellRecords(this);
                return true;
            case CSDPduBase::TYPE_DATA_PULL_RQST:
            case CSDPduBase::TYPE_DATA_PULL_ABORT:
                return m_group->ProcessShareData(aType, aData) != RT_ERROR_INVALID_ARG;
            case CSDPduBase::TYPE_DATA_OWNN_NOTIFY:
                return Owns(aData);
            case CSDPduBase::TYPE_FILE_INFO_RQST:
                return FileInfo(aData);
            case CSDPduBase::TYPE_DATA_PUSH_ABORT:
            case CSDPduBase::TYPE_NODE_INFO_UPDATE:
                return true;  // recorded only
            default:
                return false;
        }
    }

    bool Push(CRtMessageBlock& aData) {
        CSDDataPush push;
        if (!DecodeInto(aData, push)) return false;
        // Blocks are made only within the blocks the file's record names.
        if (!m_group->InRange(push.GetFileHandle(), push.GetBlockID())) return false;
        IFMBlock* block = nullptr;
        int ret = m_group->BlockSaveData(push, block);
        CRtAutoPtr<IFMBlock> keep(block);
        if (block) block->ReleaseReference();
        // The client waits for one confirmation per block, given for its last piece.
        if (!push.IsComplete()) return ret == RT_OK;
        const unsigned int file = push.GetFileHandle(), id = push.GetBlockID();
        if (ret == RT_OK) {
            AttachFile(file);
            block->SetOwner(this, 1);
            m_group->TraversalRetrieves(block, file);
        }
        CRtAutoPtr<Link> self(this);
        auto confirm = [self, file, id, ret] { self->BlockPushConfirm(file, id, ret); };
        if (m_server.IsHolding())
            m_server.HoldConfirm(confirm);
        else
            confirm();
        return ret == RT_OK;
    }

    bool Owns(CRtMessageBlock& aData) {
        CSDDataOwnnNotify notify;
        if (!DecodeInto(aData, notify)) return false;
        for (unsigned int i = 0; i < notify.GetBlockCount(); ++i) {
            unsigned int id = 0;
            if (notify.GetBlockID(i, id) != RT_OK) return false;
            // A holder may announce a block it never pushes; the server then sends pullers
            // to it, so the block is made, within the file's blocks only.
            const int make = notify.HasBlock() && m_group->InRange(notify.GetFileHandle(), id);
            IFMBlock* block = m_group->GetFMBlock(notify.GetFileHandle(), id, make);
            if (!block) continue;
            if (notify.HasBlock()) AttachFile(notify.GetFileHandle());
            block->SetOwner(this, notify.HasBlock() ? 1 : 0);
        }
        return true;
    }

    bool FileInfo(CRtMessageBlock& aData) {
        CSDFileInfoRqst rqst;
        if (!DecodeInto(aData, rqst)) return false;
        // A client that learnt of a file elsewhere knows only its cache id, and asks under a
        // handle of its own making.
        CSDFileInfo* info = m_group->GetFileInfo(rqst.GetFileHandle());
        if (!info) info = m_group->GetFileInfo(rqst.GetFileID());
        CSDFileInfoRspn rspn(m_server.ServerID(), GetNodeID(), rqst.GetFileHandle(),
                             rqst.GetFileID(), info ? 0 : RT_ERROR_NOT_FOUND);
        SendData(&rspn);
        if (info) UpdateFileInfo2Me({*info});
        return true;
    }

    TestSDServer& m_server;
    CRtAutoPtr<IConnection> m_connection;
    CRtAutoPtr<Group> m_group;
    bool m_joined = false;
};

TestSDServer::TestSDServer() {
    nettest::OnNetwork([this] {
        IFileManager::Instance()->Initialize(CRtString(), 0, 1);
        m_provider.reset(new CRtIMConnProvider);
        if (RT_FAILED(m_provider->Register(EVENT_TYPE_DATA, this))) return;
        TransportAddress listening;
        for (int attempt = 0; attempt < kListenTries && listening.m_wPort == 0; ++attempt) {
            const TransportAddress address(kLoopback, FreeLoopbackPort(), NET_PROTOCOL_TCP);
            if (address.m_wPort != 0 && RT_SUCCEEDED(m_provider->Listen(address)))
                listening = address;
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        m_address = listening;
    });
    m_controller.reset(new TestProviderController(EVENT_TYPE_DATA));
    const TransportAddress address = Address();
    m_controller->AnswerSDGroupPing(0, SERVER_NUMBER, {address}, address);
}

TestSDServer::~TestSDServer() {
    m_controller.reset();
    nettest::OnNetwork([this] {
        std::vector<CRtAutoPtr<Link>> links = m_links;
        for (auto& link : links) link->End();
        for (auto& group : m_groups) group.second->Destory();
        m_groups.clear();
        m_heldConfirms.clear();
        m_provider.reset();
        IFileManager::Instance()->UnInitialize();
    });
    nettest::OnNetwork([] {});
}

CRtString TestSDServer::ControllerAddress() const { return m_controller->Address(); }

TransportAddress TestSDServer::Address() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_address;
}

void TestSDServer::OnConnectionReady(int aResult, IConnection* aConn, const CRtInetAddr*) {
    if (aResult != RT_OK || !aConn) return;
    if (m_links.size() >= MAX_LINKS) {
        aConn->Disconnect(0);
        OnBad();
        return;
    }
    m_links.push_back(CRtAutoPtr<Link>(new Link(*this, aConn)));
}

void TestSDServer::OnLinkPdu(Link& aLink, unsigned short aType) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_counts[{aLink.GetNodeID().GetBuffer(), aType}];
    }
    Changed();
}

void TestSDServer::OnBad() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_bad;
    }
    Changed();
}

void TestSDServer::OnLinkGone(Link& aLink) {
    for (auto it = m_links.begin(); it != m_links.end(); ++it) {
        if (it->Get() == &aLink) {
            m_links.erase(it);
            break;
        }
    }
    Changed();
}

TestSDServer::Group* TestSDServer::JoinGroup(const CSDGroupInfo& aInfo) {
    if (aInfo.m_groupID.empty()) return nullptr;
    auto found = m_groups.find(aInfo.m_groupID);
    if (found != m_groups.end()) return found->second.Get();
    if (m_groups.size() >= MAX_LINKS) return nullptr;
    Group* group = new Group(aInfo);
    m_groups[aInfo.m_groupID] = group;
    return group;
}

CBrenSID TestSDServer::NewNodeID() {
    return CBrenSID(SERVER_NUMBER << 24 | (m_nextSequence++ & 0xFFF) << 8);
}

bool TestSDServer::Drop(const CBrenSID& aNode) {
    bool dropped = false;
    nettest::OnNetwork([&] {
        for (auto& link : std::vector<CRtAutoPtr<Link>>(m_links)) {
            if (link->GetNodeID() != aNode) continue;
            link->End();
            dropped = true;
            break;
        }
    });
    return dropped;
}

bool TestSDServer::Refuse(const CBrenSID& aNode, int aResult) {
    bool refused = false;
    nettest::OnNetwork([&] {
        for (auto& link : m_links) {
            if (link->GetNodeID() != aNode) continue;
            link->Refuse(aResult);
            refused = true;
            break;
        }
    });
    return refused;
}

void TestSDServer::HoldPushConfirms(bool aHold) {
    nettest::OnNetwork([&] {
        m_holding = aHold ? 1 : 0;
        if (aHold) return;
        std::vector<std::function<void()>> held;
        held.swap(m_heldConfirms);
        for (auto& send : held) send();
    });
}

size_t TestSDServer::Count(const CBrenSID& aNode, unsigned short aType) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    size_t count = 0;
    for (auto& entry : m_counts)
        if (entry.first.first == aNode.GetBuffer() && (aType == 0 || entry.first.second == aType))
            count += entry.second;
    return count;
}

size_t TestSDServer::BadTotal() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bad;
}

std::vector<CBrenSID> TestSDServer::Nodes(const CRtString& aGroupID) const {
    std::vector<CBrenSID> nodes;
    nettest::OnNetwork([&] {
        auto found = m_groups.find(aGroupID);
        if (found != m_groups.end()) nodes = found->second->Nodes();
    });
    return nodes;
}

std::vector<TransportAddress> TestSDServer::Listeners(const CRtString& aGroupID) const {
    std::vector<TransportAddress> addresses;
    nettest::OnNetwork([&] {
        auto found = m_groups.find(aGroupID);
        if (found != m_groups.end()) addresses = found->second->Listeners();
    });
    return addresses;
}

std::vector<tagFileInfo> TestSDServer::Files(const CRtString& aGroupID) const {
    std::vector<tagFileInfo> files;
    nettest::OnNetwork([&] {
        auto found = m_groups.find(aGroupID);
        if (found != m_groups.end()) files = found->second->GetFileInfos();
    });
    return files;
}

std::string TestSDServer::BlockBytes(const CRtString& aGroupID, unsigned int aFileHandle,
                                     unsigned int aBlockID) const {
    std::string bytes;
    nettest::OnNetwork([&] {
        auto found = m_groups.find(aGroupID);
        if (found == m_groups.end()) return;
        IFMBlock* block = found->second->GetFMBlock(aFileHandle, aBlockID, 0);
        if (!block || !block->IsComplete()) return;
        CRtMessageBlock* data = nullptr;
        if (block->ReadData(0, block->GetBlockLen(), data) != RT_OK || !data) return;
        bytes = data->FlattenChained();
        data->DestroyChained();
    });
    return bytes;
}

bool TestSDServer::WaitFor(const std::function<bool()>& aCondition,
                           std::chrono::milliseconds aLimit) const {
    const auto deadline = std::chrono::steady_clock::now() + aLimit;
    while (!aCondition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait_for(lock, std::chrono::milliseconds(20));
    }
    return true;
}

void TestSDServer::Changed() { m_changed.notify_all(); }
