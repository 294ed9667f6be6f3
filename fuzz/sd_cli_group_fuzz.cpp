// Drives a joined client group with arbitrary sequences of what its conference and its links
// can do to it: shares, retrieves, cancels, ticks, the server's confirmations, pieces,
// failures and redirects, peers coming and going, a lost and re-joined server; and a sink
// that calls back into the group from its confirmations. After every step the group's tables
// must agree: each file's count of pulls at the server is the number of its retrieves there,
// within its caps, and the tables stay bounded.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Common/sdcommon/CSD2Server.h"
#include "Common/sdcommon/CSDCliGroup.h"
#include "Common/sdcommon/CSDCliUser.h"
#include "Common/sdcommon/CSDCliUserHosts.h"
#include "Common/sdcommon/pdu/CSDDataInfoNotify.h"
#include "Common/sdcommon/pdu/CSDDataPullRspn.h"
#include "Common/sdcommon/pdu/CSDDataPullRspnFail.h"
#include "Common/sdcommon/pdu/CSDDataPushConfirm.h"
#include "Common/sdcommon/pdu/CSDNodeAuthRspn.h"
#include "Common/sdcommon/pdu/CSDNodeJoinGroupRspn.h"
#include "SDFuzzSupport.h"
#include "support/QuietConnProvider.h"
#include "util/filemanager/FMFileID.h"
#include "util/filemanager/IFileManager.h"
#include "util/framework/RtThread.h"
#include "util/framework/RtThreadManager.h"
#include "util/h/RtMessageBlock.h"
#include "util/h/RtThreadInterface.h"

namespace {

// Trapping ends the process on the step that broke a rule, and works in builds where assert would
// compile to nothing.
void Check(bool aOk) {
    if (!aOk) __builtin_trap();
}

// The ids here share type 2 and number 9, so only the sequence tells them apart: 1 is the server,
// 5 to 7 the local node and 6 to 8 the peers.
CBrenSID NodeID(unsigned int aSequence) {
    return CBrenSID(static_cast<CBrenSID::IType>(2), 9, aSequence, 0, 0);
}
// Kept small so that random steps keep meeting on the same block. Step maps a byte to a block with
// aA % 16 + 1, so 16 gives block 1 and 255 gives block 16.
const unsigned int kBlocks = 16;
// Holder has one address for each of the indexes 0, 1 and 2; a larger count would need more
// addresses there, or peers would share the last one.
const unsigned int kPeers = 3;

// Keeps links off the network. No method calls its sink back, so a link becomes ready only when
// Run calls OnConnectionReady on it.
class QuietProvider : public QuietConnProvider {
public:
    RtResult Connect(IConnProviderSink*, unsigned int, const TransportAddress*, Event_Type,
                     CRtTimeValue*, int) override {
        return RT_ERROR_NOT_IMPLEMENTED;
    }
    RtResult ConnectData(IConnProviderSink*, unsigned int, TransportAddress*, Event_Type) override {
        return RT_OK;
    }
    RtResult CancelConnect(IConnProviderSink*, TransportAddress*, int) override { return RT_OK; }
};

// Answers what links ask of the process around them. It knows no group, so a lookup by name fails
// with the out pointer cleared.
class Service : public ISDCliUserService {
public:
    const TransportAddress& GetLocalAddress() const override { return m_local; }
    unsigned int GetCapability() const override { return 100; }
    int FindGroup(const CRtString&, ISDCliUserGroup*& aGroup) override {
        aGroup = nullptr;
        return RT_ERROR_NOT_FOUND;
    }
    void RemoveTmpUser(CSDUser*) override {}
    void Incp2pUser() override {}
    void Decp2pUser() override {}

private:
    TransportAddress m_local{"127.0.0.1", 7000, NET_PROTOCOL_TCP};
};

// The real group with its three outward steps cut off. Each reports success and starts nothing;
// the results come later from Run, as the ping result in Rejoin and the ready connections in
// Rejoin and Step.
class FuzzGroup : public CSDCliGroup {
public:
    explicit FuzzGroup(ISDGroupSink* aSink)
        : CSDCliGroup(CRtString("fuzz"), CCmUserID(1, 2), aSink) {}

protected:
    int StartPing() override { return RT_OK; }
    int ConnectServer(unsigned short, const TransportAddress*) override { return RT_OK; }
    // The address is kept on the link though nothing is dialled. The link then waits until case 12
    // of Step hands it a connection.
    int ConnectPeer(CSDCliUser* aLink, const TransportAddress& aAddress) override {
        aLink->SetAddress(aAddress);
        return RT_OK;
    }
};

// The conference: it may ask for more, or cancel, from inside a confirmation.
class Sink : public ISDGroupSink, public ISDFileServiceSink {
public:
    void OnJoinSDGroup(const CRtString&, int) override {}
    void OnShareBlockConfirm(ISDFileService*, const CBrenSID&, unsigned int, unsigned int,
                             int) override {}
    // Calls back into the group while the group is still confirming a block, which tests that its
    // tables survive being changed in the middle of a confirmation. The bits of reenter choose the
    // calls and may be combined: 5 retrieves the next block and asks for the same block again
    // under another id.
    void OnRetrieveBlockConfirm(ISDFileService* aService, const CBrenSID&, unsigned int aFileHandle,
                                unsigned int aBlockID, unsigned int, unsigned char*) override {
        // A retrieve made below may be confirmed at once and arrive here again; depth stops that
        // at one level, or the calls could recurse without end.
        if (!reenter || depth > 0) return;
        ++depth;
        // The next block, wrapping round: 16 gives 1. Block 15 gives 16, so the cancel below then
        // names block 17, one past the file's last.
        unsigned int other = aBlockID % kBlocks + 1;
        if (reenter & 1)
            aService->RetrieveBlock(CBrenSID(90), aFileHandle, other, SD_PRIORITY_NORMAL);
        if (reenter & 2) aService->CancelRetrieve(CBrenSID(90), aFileHandle, other + 1, 0);
        if (reenter & 4)
            aService->RetrieveBlock(CBrenSID(91), aFileHandle, aBlockID, SD_PRIORITY_HIGHEST);
        --depth;
    }
    // A bit mask from 0 to 7, set by case 15 of Step and kept until the next such step; 0 makes
    // confirmations passive.
    int reenter = 0;
    int depth = 0;
};

// Shared by all inputs and never freed, because the service and the provider are registered by
// pointer and must outlive each group.
struct World {
    CRtThread* thread = nullptr;
    Service service;
    QuietProvider provider;
};

// Runs a function on the world's thread. The fuzzer entry passes a lambda that captures its locals
// by reference, so this depends on SendEvent returning only after the function has run.
void OnThread(World& aWorld, std::function<void()> aFn) {
    aWorld.thread->GetEventQueue()->SendEvent(new FunctionEvent(std::move(aFn)));
}

// The static is built once, on the first input. The setup is itself sent to the thread, so the
// file manager, service and provider are in place before the first Run creates a group.
World& TheWorld() {
    static World* world = [] {
        World* w = new World();
        CRtThreadManager::Instance()->CreateUserTaskThread(w->thread);
        OnThread(*w, [w] {
            IFileManager::Instance()->Initialize(CRtString(), 0, 0);
            SetSDCliUserService(&w->service);
            CSDCliUser::SetConnProvider(&w->provider);
        });
        return w;
    }();
    return *world;
}

// Takes a PDU through encoding and the link's own receive path, so the decoder is exercised as
// well. A PDU that fails to encode is dropped without a word. The duplicate belongs to this
// function, which destroys it after the call.
void Deliver(CSDCliUser* aLink, const CSDPduBase& aPdu) {
    CRtMessageBlock block(aPdu.GetLength());
    if (aPdu.Encode(block) != RT_OK) return;
    CRtMessageBlock* copy = block.DuplicateChained();
    aLink->OnReceiveData(*copy, nullptr);
    copy->DestroyChained();
}

// One run: a joined group, its server link and up to three peers at their own addresses.
class Run {
public:
    // Takes a reference before anything else, since m_group is a plain pointer and the group must
    // last until the destructor. The join comes before the files, so that steps start from a
    // joined group with one file of its own and one announced to it.
    Run() {
        m_group = new FuzzGroup(&m_sink);
        m_group->AddReference();
        CRtString controller("127.0.0.1:1");
        m_group->JoinGroup(CSDGroupInfo(CRtString("fuzz")), CBrenRosterInfo(), 1, &controller, 0);
        Rejoin(5);
        m_group->Register(&m_sink);
        m_mine = m_group->GetNewFileID(CRtString("mine"), 1, kBlocks);
        AddRemote();
    }
    // Ends the group while the reference still keeps the object alive, and only then lets go.
    // m_sink is destroyed after this body, so the group can still call it while ending.
    ~Run() {
        m_group->Destory();
        m_group->ReleaseReference();
    }

    // Plays the server's side of a join in order: ping result, ready connection, join response.
    // The link is looked up after the ping result and may be null, in which case the group stays
    // without a server. aSequence becomes the local node's id.
    void Rejoin(unsigned int aSequence) {
        TransportAddress address("127.0.0.1", 9000, NET_PROTOCOL_TCP);
        m_group->OnPingResult(RT_OK, 9, 1, &address, address);
        CSD2Server* link = m_group->GetServerLink();
        if (!link) return;
        CRtAutoPtr<SinkConnection> connection(new SinkConnection());
        link->OnConnectionReady(RT_OK, connection.Get(), nullptr);
        CSDNodeJoinGroupRspn rspn(Server(), NodeID(aSequence), NodeID(aSequence), Server(),
                                  Server(), Server(), Server(), CRtString(), RT_OK,
                                  TransportAddress());
        Deliver(link, rspn);
    }
    // Announces the remote file under a fixed handle but with a new file id each time. Case 3
    // calls it after cancelling the whole file, so that later steps still have a file to retrieve.
    void AddRemote() {
        tagFileInfo info;
        CoCreateFMFileID(info.fileID);
        info.fileHandle = m_remote;
        info.flag = tagFileInfo::FFLAG_TEMPORARY;
        info.blockBeg = 1;
        info.blockNum = kBlocks;
        m_group->OnUpdateFileInfo(std::vector<tagFileInfo>(1, info));
    }
    static CBrenSID Server() { return NodeID(1); }

    // Performs one operation from three bytes. Any values are valid, since the operation, block
    // and peer are all reduced by a modulus, and the tables are checked after each operation.
    void Step(uint8_t aOp, uint8_t aA, uint8_t aB) {
        unsigned int block = aA % kBlocks + 1;
        unsigned int peer = aB % kPeers;
        // Looked up anew in each step, because a disconnect may have replaced the link or left
        // none.
        CSD2Server* server = m_group->GetServerLink();
        // The length runs from 1 to 9000, so it is never empty and may need up to three pieces.
        // For example, aB 92 gives 8924 + 1 = 8925, while aB 93 gives 9021 % 9000 + 1 = 22.
        std::string bytes(static_cast<size_t>(aB) * 97 % 9000 + 1, static_cast<char>(aA));
        switch (aOp % 16) {
            case 0:
                m_group->ShareBlock(CBrenSID(70), m_mine, block, bytes.size(),
                                    reinterpret_cast<unsigned char*>(&bytes[0]), SD_PRIORITY_NORMAL,
                                    aB & 1);
                break;
            case 1:
                // Four requesters, 71 to 74, may ask for the same block, while the cancels below
                // name only 71, so a block can lose one requester and keep others.
                m_group->RetrieveBlock(CBrenSID(71 + (aB & 3)), aB & 16 ? m_mine : m_remote, block,
                                       aB & 8 ? SD_PRIORITY_HIGHEST : SD_PRIORITY_NORMAL);
                break;
            case 2:
                m_group->CancelRetrieve(CBrenSID(71), aB & 16 ? m_mine : m_remote, block, aB & 1);
                break;
            case 3:
                m_group->CancelRetrieve(CBrenSID(71), m_remote, aB & 1);
                AddRemote();
                break;
            case 4:
                m_group->CancelShare(m_mine, block);
                break;
            case 5:
                m_group->CancelShare(m_mine);
                // The old handle has just been cancelled, so m_mine moves to a new one and later
                // steps and checks look at a current file.
                m_mine = m_group->GetNewFileID(CRtString("mine"), 1, kBlocks);
                break;
            case 6:
                m_group->ShareBlockFirst(m_mine, block);
                break;
            case 7:
                for (int i = 0; i <= aB % 4; ++i) m_group->OnTimer(100);
                break;
            case 8:
                if (server)
                    Deliver(server, CSDDataPushConfirm(Server(), m_group->GetLocalPortID(), m_mine,
                                                       block, aB & 1 ? RT_ERROR_FAILURE : RT_OK));
                break;
            case 9:
                Pieces(server, Server(), block, bytes);
                break;
            case 10: {
                // The low two bits pick the result and bit 2 the sender: aB 6 is RT_ERROR_FAILURE
                // from peer 0. RT_OK is included to see a failure PDU that carries success.
                const int results[] = {RT_ERROR_NOT_AVAILABLE, RT_ERROR_NOT_FOUND, RT_ERROR_FAILURE,
                                       RT_OK};
                CSDCliUser* from = aB & 4 ? Peer(peer) : server;
                if (from)
                    Deliver(from, CSDDataPullRspnFail(from->GetNodeID(), m_group->GetLocalPortID(),
                                                      m_remote, block, results[aB % 4]));
                break;
            }
            case 11: {
                if (!server) break;
                SDDataAddressItem holder = Holder(peer);
                Deliver(server, CSDDataInfoNotify(Server(), m_group->GetLocalPortID(), m_remote,
                                                  block, 1, &holder));
                break;
            }
            case 12: {
                // Moves a peer link along by its state: an unauthorized one is connected and
                // authenticated, an authorized one sends pieces, and bit 3 of aB ends it in either
                // state.
                CSDCliUser* link = Peer(peer);
                if (!link) break;
                if (aB & 8) {
                    // Peer returns a borrowed pointer, so a reference is held here in case Destory
                    // makes the group drop the last one.
                    CRtAutoPtr<CSDCliUser> hold(link);
                    link->Destory();
                } else if (!link->IsAuthorized()) {
                    CRtAutoPtr<SinkConnection> connection(new SinkConnection());
                    link->OnConnectionReady(RT_OK, connection.Get(), nullptr);
                    Deliver(link, CSDNodeAuthRspn(Holder(peer).nodeID, m_group->GetLocalPortID(),
                                                  CRtString("fuzz"), RT_OK, TransportAddress()));
                } else {
                    Pieces(link, link->GetNodeID(), block, bytes);
                }
                break;
            }
            case 13:
                if (server) {
                    server->OnDisconnect(RT_ERROR_FAILURE, nullptr);
                    // The local node may come back under another id, 5 to 7, two of which the
                    // peers also use. The old server pointer is not used again after the
                    // disconnect.
                    Rejoin(5 + aB % 3);
                }
                break;
            case 14:
                m_group->Stopp2pService();
                break;
            case 15:
                m_sink.reenter = aB & 7;
                break;
        }
        CheckTables();
    }

private:
    SDDataAddressItem Holder(unsigned int aPeer) {
        SDDataAddressItem holder;
        holder.address = TransportAddress(aPeer == 0   ? "127.0.0.3"
                                          : aPeer == 1 ? "127.0.0.4"
                                                       : "127.0.0.5",
                                          7100, NET_PROTOCOL_TCP);
        holder.nodeID = NodeID(6 + aPeer);
        return holder;
    }
    // The lookup adds a reference, which is given back at once. The result is thus borrowed and
    // lasts only while the group keeps the link; it is null when the group has no link to that
    // address.
    CSDCliUser* Peer(unsigned int aPeer) {
        CSDCliUser* link = nullptr;
        m_group->GetP2PUserByAddr(Holder(aPeer), link);
        if (link) link->ReleaseReference();
        return link;
    }
    // Sends a block as PDUs of at most 4096 bytes, each with the total size and its own position:
    // 9000 bytes go out as 4096, 4096 and 808 at positions 0, 4096 and 8192. A null sender sends
    // nothing.
    void Pieces(CSDCliUser* aFrom, const CBrenSID& aFromID, unsigned int aBlock,
                const std::string& aBytes) {
        if (!aFrom) return;
        for (size_t pos = 0; pos < aBytes.size(); pos += 4096) {
            unsigned int length =
                static_cast<unsigned int>(std::min<size_t>(4096, aBytes.size() - pos));
            CRtMessageBlock piece(length, aBytes.data() + pos, CRtMessageBlock::COPY_DATA, length);
            Deliver(aFrom, CSDDataPullRspn(aFromID, m_group->GetLocalPortID(), m_remote, aBlock,
                                           aBytes.size(), pos, &piece));
        }
    }
    void CheckTables() {
        // Two files of 16 blocks allow 32 retrieves, however many requesters ask, so requests for
        // one block must share an entry. The user bound is the server plus three peers.
        Check(m_group->GetRetrieveCount() <= 2 * kBlocks);
        Check(m_group->GetUserCount() <= 1 + kPeers);
        Check(m_group->GetPeerCount() <= kPeers);
        for (unsigned int file : {m_mine, m_remote}) {
            const _SvrRequCount* count = m_group->GetSvrRequCount(file);
            if (!count) continue;
            unsigned int atServer = 0;
            // Recounts the pulls block by block instead of trusting the stored figures. The cap
            // below applies to o alone, while u and o together must equal the recount.
            for (unsigned int block = 1; block <= kBlocks; ++block) {
                IFMBlock* fmBlock = m_group->GetFMBlock(file, block, 0);
                CClientRetrieveItem* retrieve =
                    fmBlock ? m_group->GetRetrieve(fmBlock, 0) : nullptr;
                if (retrieve && retrieve->IsPullFromSVR()) ++atServer;
            }
            Check(count->o <= _SvrRequCount::cmax_retrieve_fromserver);
            Check(count->u + count->o == atServer);
        }
    }

    Sink m_sink;
    FuzzGroup* m_group;
    unsigned int m_mine = 0;
    // Built from the id that Holder gives peer 0. It stays the same for the whole run, unlike
    // m_mine.
    unsigned int m_remote = NodeID(6) | 1;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    World& world = TheWorld();
    // At three bytes a step this allows 200 steps, which bounds the time one input can take.
    if (size > 3 * 200) return 0;
    OnThread(world, [&] {
        Run run;
        // A fresh Run for each input keeps group state from leaking into the next. One or two
        // bytes left at the end are ignored: 7 bytes make two steps.
        for (size_t i = 0; i + 2 < size; i += 3) run.Step(data[i], data[i + 1], data[i + 2]);
    });
    return 0;
}
