// Hands arbitrary bytes to a shared-data group as a PDU received from one of its members: an
// authenticated member whose replies go through a real send regulator, or a member that has
// not authenticated; and to the real links as their connections deliver them: an
// authenticated peer link, an accepted link that has not authenticated, and a joined server
// link. The group may answer the authenticated, never the others; nobody takes the server's
// place; files, members and memory stay bounded whatever arrives.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "Common/sdcommon/CSD2Server.h"
#include "Common/sdcommon/CSDCliUser.h"
#include "Common/sdcommon/CSDCliUserHosts.h"
#include "Common/sdcommon/CSDGroup.h"
#include "Common/sdcommon/CSDUser.h"
#include "Common/sdcommon/CSDUserRegulator.h"
#include "Common/sdcommon/pdu/CSDNodeAuthRqst.h"
#include "Common/sdcommon/pdu/CSDNodeJoinGroupRspn.h"
#include "SDFuzzSupport.h"
#include "util/filemanager/FMFileID.h"
#include "util/filemanager/IFileManager.h"
#include "util/framework/RtThread.h"
#include "util/framework/RtThreadManager.h"
#include "util/h/RtMessageBlock.h"
#include "util/h/RtThreadInterface.h"

namespace {

// Called from inside the event as well, so a broken rule stops the process on the world's thread,
// with the failing call still on the stack.
void Check(bool aOk) {
    if (!aOk) __builtin_trap();
}

// The one file that lasts from input to input; any other handle an input creates is removed at its
// end.
const unsigned int kFile = 7;
// Node ids as the group's server (number 9) gives them.
const unsigned int kLocal = 9u << 24 | 1u << 8;
// Works out as 0x09000200: number 9 in the top byte and the sequence in the second lowest.
const unsigned int kMember = 9u << 24 | 2u << 8;
const unsigned int kStranger = 9u << 24 | 3u << 8;
const unsigned int kPeer = 9u << 24 | 4u << 8;
// The server has its 1 in the lowest byte, giving 0x09000001, so it can't equal kLocal, which is
// 0x09000100.
const unsigned int kServer = 9u << 24 | 1u;
// The source node id within the shared-data header: type, destination (12 bytes), source.
const size_t kSourceOffset = 14;

// A group member that is no real link. Given a connection, it becomes authorized and sends through
// a real regulator; given none, it stays unauthorized and just counts what the group tries to send
// it.
class Member : public CSDUser {
public:
    Member(unsigned int aId, CSDGroup* aGroup, IConnection* aConnection)
        : CSDUser(CBrenSID(aId), aGroup) {
        if (!aConnection) return;
        m_regulator = new CSDUserRegulator(*this);
        m_regulator->Initialize(aConnection);
        SetAuthorized(1);
    }
    // Counts before looking for a regulator, so an attempt to answer the unauthenticated member is
    // seen even though it gets RT_OK. Otherwise the PDU is encoded and a duplicate goes to the
    // regulator, destroyed here afterwards.
    int SendData(CSDPduBase* aPdu) override {
        ++sends;
        if (!m_regulator.Get()) return RT_OK;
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
    // Never reset, so for the unauthenticated member it must stay 0 over the whole life of the
    // process.
    int sends = 0;
};

// Combines the real CSDGroup, which handles the shared data, with a client interface that mostly
// does nothing. The reference count uses a null mutex, so the group may be held and released only
// on the world's thread.
class Group : public CSDGroup,
              public CRtReferenceControlT<CRtMutexNullSingleThread>,
              public ISDCliUserGroup {
public:
    Group() : CSDGroup(CSDGroupInfo("fuzz")) { m_localPortID = CBrenSID(kLocal); }

    CSDGroup* GetGroupBase() override { return this; }
    const CBrenRosterInfo& GetRosterInfo() const override { return m_roster; }
    const CCmUserID& GetUserID() const override { return m_user; }
    void OnPingResult(int, unsigned int, unsigned short, const TransportAddress*,
                      const TransportAddress&) override {}
    void OnServerAuthentic(int) override {}
    int OnServerDisconect() override { return RT_OK; }
    // Remembers the id being replaced, so GetOldNodeID can still tell it after a join has changed
    // the local one.
    void SetNodeID(const CBrenSID& aId) override {
        m_oldID = m_localPortID;
        m_localPortID = aId;
    }
    const CBrenSID& GetOldNodeID() const override { return m_oldID; }
    void OnDataPushResult(unsigned int, unsigned int, int) override {}
    void OnFileInfoRefused(unsigned int) override {}
    // Holders the server names are not connected to here.
    void GetP2PUserByAddr(const SDDataAddressItem&, CSDCliUser*&) override {}
    void OnUserBehindWall(CSDCliUser*) override {}
    // Moves a member to its new key in the id table. The key is read from the member itself, so
    // its id must have been changed before this call. An unknown old id is ignored.
    void OnUpdatep2pNodeID(const CBrenSID& aOldID, const CBrenSID&) override {
        auto entry = m_id2sduser.find(aOldID);
        if (entry == m_id2sduser.end()) return;
        // Holds the member across the erase, which drops the table's own reference and might
        // otherwise free it before it is inserted again.
        CRtAutoPtr<CSDUser> member = entry->second;
        m_id2sduser.erase(entry);
        m_id2sduser[member->GetNodeID()] = member;
    }
    // Two bases declare reference counting. Forwarding to the one counter makes references taken
    // through either of them add up.
    uint32_t AddReference() override {
        return CRtReferenceControlT<CRtMutexNullSingleThread>::AddReference();
    }
    uint32_t ReleaseReference() override {
        return CRtReferenceControlT<CRtMutexNullSingleThread>::ReleaseReference();
    }
    int Register(ISDFileServiceSink*) override { return RT_OK; }
    void Unregister() override {}
    unsigned int GetFileID4FM(const _GUID&) override { return 0; }
    unsigned int GetNewFileID(const CRtString&, unsigned int, unsigned int) override { return 0; }
    int ShareBlock(const CBrenSID&, unsigned int, unsigned int, unsigned int, unsigned char*,
                   SDDataPriority, int) override {
        return RT_ERROR_NOT_IMPLEMENTED;
    }
    int ShareBlockFirst(unsigned int, unsigned int) override { return RT_ERROR_NOT_IMPLEMENTED; }
    void CancelShare(unsigned int, unsigned int) override {}
    void CancelShare(unsigned int) override {}
    int RetrieveBlock(const CBrenSID&, unsigned int, unsigned int, SDDataPriority) override {
        return RT_OK;
    }
    void CancelRetrieve(const CBrenSID&, unsigned int, unsigned int, int) override {}
    void CancelRetrieve(const CBrenSID&, unsigned int, int) override {}
    const _GUID& GetFMFileID(unsigned int) override { return m_none; }
    void SnapshotFile(unsigned int, const _GUID&) override {}

    size_t FileCount() const { return m_files.size(); }
    // Returns a copy of the keys, so a caller can remove files while going through them without
    // invalidating an iterator over m_files.
    std::vector<unsigned int> Handles() const {
        std::vector<unsigned int> handles;
        for (auto& entry : m_files) handles.push_back(entry.first);
        return handles;
    }

private:
    _GUID m_none{};
    CBrenRosterInfo m_roster;
    CCmUserID m_user;
    CBrenSID m_oldID;
};

// The service as the links see it: the one group, and nothing kept of temporary links.
class Service : public ISDCliUserService {
public:
    // Keeps a plain reference and no count; World holds the group for as long as this service
    // exists.
    explicit Service(Group& aGroup) : m_group(aGroup) {}
    const TransportAddress& GetLocalAddress() const override { return m_local; }
    unsigned int GetCapability() const override { return 100; }
    // Finds the group only under its exact id and adds a reference that the caller must release.
    // On a miss the out pointer is null.
    int FindGroup(const CRtString& aGroupID, ISDCliUserGroup*& aGroup) override {
        aGroup = nullptr;
        if (aGroupID != m_group.GetGroupID()) return RT_ERROR_NOT_FOUND;
        m_group.AddReference();
        aGroup = &m_group;
        return RT_OK;
    }
    void RemoveTmpUser(CSDUser*) override {}
    void Incp2pUser() override {}
    void Decp2pUser() override {}

private:
    Group& m_group;
    TransportAddress m_local{"127.0.0.1", 7000, NET_PROTOCOL_TCP};
};

// A link with a connection of its own that counts what the link sends.
struct Link {
    // Held beside the link so that Deliver can name the connection the bytes came from, and the
    // count of sends can be read after the link has handled them.
    CRtAutoPtr<SinkConnection> connection;
    CRtAutoPtr<CSDCliUser> link;
};

// Passes raw bytes to a link as its connection would, with no check of their form. The link gets a
// duplicate, which is destroyed here once it returns.
void Deliver(CSDCliUser& aLink, IConnection* aConnection, const std::string& aBytes) {
    CRtMessageBlock block(static_cast<unsigned>(aBytes.size()));
    block.Write(aBytes.data(), static_cast<unsigned>(aBytes.size()));
    CRtMessageBlock* copy = block.DuplicateChained();
    aLink.OnReceiveData(*copy, aConnection);
    copy->DestroyChained();
}

// Gives a PDU's wire bytes, or an empty string if encoding fails, in which case Deliver hands over
// an empty block.
template <class Pdu>
std::string Encoded(const Pdu& aPdu) {
    CRtMessageBlock block(aPdu.GetLength());
    if (aPdu.Encode(block) != RT_OK) return std::string();
    CRtString flat = block.FlattenChained();
    // Built with an explicit size, since the encoded bytes may contain zeros that would end a C
    // string early.
    return std::string(flat.data(), flat.size());
}

// An accepted link; authenticated as kPeer when asked.
Link Accepted(int aAuthenticate) {
    // The link is authenticated by receiving a real request, not by setting a flag, so its state
    // is what its own code makes of it. The request names "fuzz", the one group Service can find,
    // so the service must be registered before this is called.
    Link made;
    made.connection = new SinkConnection();
    made.link = new CSDCliUser(made.connection.Get());
    if (aAuthenticate)
        Deliver(
            *made.link.Get(), made.connection.Get(),
            Encoded(CSDNodeAuthRqst(CBrenSID(kPeer), CBrenSID(kLocal), CSDGroupInfo("fuzz"),
                                    TransportAddress("127.0.0.1", 7100, NET_PROTOCOL_TCP), 100)));
    return made;
}

// A server link that has joined under kServer.
Link Joined(Group& aGroup) {
    // Follows the order of a real join: the connection becomes ready, then the response arrives.
    // The response confirms kLocal as the local node's id and kServer as the server's.
    Link made;
    made.connection = new SinkConnection();
    CRtAutoPtr<CSD2Server> server(new CSD2Server(&aGroup));
    server->OnConnectionReady(0, made.connection.Get(), nullptr);
    Deliver(*server.Get(), made.connection.Get(),
            Encoded(CSDNodeJoinGroupRspn(CBrenSID(kServer), CBrenSID(), CBrenSID(kLocal),
                                         CBrenSID(kServer), CBrenSID(), CBrenSID(kServer),
                                         CBrenSID(kServer), "", 0, TransportAddress())));
    // Takes its own reference before the local pointer goes out of scope, or the link could be
    // freed on return.
    made.link = server.Get();
    return made;
}

// Lives through all inputs, so whatever one input changes is met by the next unless Renew or the
// end of the run puts it right. The three links stay empty until the first Renew.
struct World {
    CRtThread* thread = nullptr;
    CRtAutoPtr<SinkConnection> connection;
    CRtAutoPtr<Group> group;
    CRtAutoPtr<Member> member;
    CRtAutoPtr<Member> stranger;
    std::unique_ptr<Service> service;
    Link peer;
    Link tmp;
    Link server;
};

// The function may refer to the caller's locals, as the fuzzer entry's does, so SendEvent must not
// return before it has run.
void OnThread(World& aWorld, std::function<void()> aFn) {
    aWorld.thread->GetEventQueue()->SendEvent(new FunctionEvent(std::move(aFn)));
}

// Fills a block with bytes equal to its own number, unless it is already complete. Calling it for
// each input is therefore cheap, and restores a block that an earlier input caused to be lost.
void CompleteBlock(Group& aGroup, unsigned int aBlockID, unsigned int aLength) {
    IFMBlock* block = aGroup.GetFMBlock(kFile, aBlockID, 1);
    if (!block || block->IsComplete()) return;
    std::string bytes(aLength, static_cast<char>(aBlockID));
    CRtMessageBlock data(aLength);
    data.Write(bytes.data(), aLength);
    CRtMessageBlock* copy = data.DuplicateChained();
    block->WriteData(aLength, 0, *copy);
    copy->DestroyChained();
}

// Built once, on the world's thread, in order of need: the file manager before the file, the group
// before its members, and the service last, since it refers to the group.
World& TheWorld() {
    static World* world = [] {
        World* w = new World();
        CRtThreadManager::Instance()->CreateUserTaskThread(w->thread);
        OnThread(*w, [w] {
            IFileManager::Instance()->Initialize(CRtString(), 0, 0);
            w->connection = new SinkConnection();
            w->group = new Group();
            tagFileInfo info;
            CoCreateFMFileID(info.fileID);
            info.fileHandle = kFile;
            info.fileName = "fuzz.bin";
            info.flag = 1;
            info.blockBeg = 1;
            // Only blocks 1 and 2 are ever completed by this code, so a request for one of the 64
            // can meet a full block or an empty one.
            info.blockNum = 64;
            w->group->OnUpdateFileInfo({info});
            w->member = new Member(kMember, w->group.Get(), w->connection.Get());
            w->stranger = new Member(kStranger, w->group.Get(), nullptr);
            w->group->OnUserJoin(w->member.Get());
            // The group knows this member's id although it never authenticated, so its PDUs test
            // the check for authorization and not merely the lookup of the sender.
            w->group->OnUserJoin(w->stranger.Get());
            w->service.reset(new Service(*w->group.Get()));
            SetSDCliUserService(w->service.get());
        });
        return w;
    }();
    return *world;
}

// A link that has ended, or changed state, is made anew, so that each input meets the links
// as the invariants describe them.
void Renew(World& aWorld) {
    Group& group = *aWorld.group.Get();
    // The link may still exist and yet be unusable: no longer authorized, cut off from its group,
    // or gone from the group's table under kServer. Any one of these calls for a new join.
    if (!aWorld.server.link.Get() || !aWorld.server.link->IsAuthorized() ||
        !aWorld.server.link->GetCliGroup() || group.FindSDUser(CBrenSID(kServer)) == nullptr) {
        if (aWorld.server.link.Get()) aWorld.server.link->Destory();
        // An earlier input may have carried a join response with another local id. It is put back
        // before joining, because the peer link authenticates towards kLocal.
        group.SetNodeID(CBrenSID(kLocal));
        aWorld.server = Joined(group);
    }
    // Also compares the table's entry with this very link, since another link that authenticated
    // as kPeer could have taken its place.
    if (!aWorld.peer.link.Get() || !aWorld.peer.link->IsAuthorized() ||
        aWorld.peer.link->GetNodeID() != CBrenSID(kPeer) ||
        group.FindSDUser(CBrenSID(kPeer)) != aWorld.peer.link.Get()) {
        if (aWorld.peer.link.Get()) aWorld.peer.link->Destory();
        aWorld.peer = Accepted(1);
    }
    // The reverse of the tests above: this link is replaced once it has authenticated or belongs
    // to a group, because it is there to be the one that has not.
    if (!aWorld.tmp.link.Get() || aWorld.tmp.link->IsAuthorized() || aWorld.tmp.link->GetGroup()) {
        if (aWorld.tmp.link.Get()) aWorld.tmp.link->Destory();
        aWorld.tmp = Accepted(0);
    }
    // Cleared for each input, so the later check counts only replies to the bytes now being
    // delivered.
    aWorld.tmp.connection->sends = 0;
}

// Calls the group directly, passing by the links. Bit 0 of the first byte picks the sender, which
// is written into the PDU so that random bytes get past the lookup of an unknown source. With
// fewer than 18 bytes there is no room for it and the PDU stays as it is.
void FeedGroup(World& aWorld, const uint8_t* aData, std::string& aPdu) {
    const unsigned int source = (aData[0] & 1) ? kStranger : kMember;
    if (aPdu.size() >= kSourceOffset + 4) memcpy(&aPdu[kSourceOffset], &source, 4);
    // Starts at 0 so the type has a defined value even if PeekType does not set it.
    unsigned short type = 0;
    CRtMessageBlock block(static_cast<unsigned>(aPdu.size()));
    block.Write(aPdu.data(), static_cast<unsigned>(aPdu.size()));
    CRtMessageBlock* copy = block.DuplicateChained();
    CSDPduBase::PeekType(*copy, type);
    // Bit 1 forces a type from 404 to 410 whatever the bytes say, so the handlers are reached
    // without guessing a header. A first byte of 26 gives 26 >> 2 = 6 and type 410; 30 gives 7 % 7
    // = 0 and type 404.
    if (aData[0] & 2) type = static_cast<unsigned short>(404 + (aData[0] >> 2) % 7);
    aWorld.group->ProcessShareData(type, *copy);
    copy->DestroyChained();
}

}  // namespace

// Needs one byte to choose the path and at least one to deliver. All work on the group happens in
// a single event on its thread, where the rules are checked before the next input can start.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || size > (1 << 16)) return 0;
    World& world = TheWorld();
    std::string pdu(reinterpret_cast<const char*>(data + 1), size - 1);
    OnThread(world, [&] {
        Group& group = *world.group.Get();
        CompleteBlock(group, 1, 9000);
        CompleteBlock(group, 2, 100);
        // Must come before the switch, which uses the three links without testing them for null.
        Renew(world);
        // Bits 5 and 6 choose the receiver, leaving the lower five to FeedGroup. 0x20 goes to the
        // peer link, 0x40 to the unauthenticated one, and both 0x60 and 0xE0 to the server link.
        switch ((data[0] >> 5) % 4) {
            case 0:
                FeedGroup(world, data, pdu);
                break;
            case 1:
                Deliver(*world.peer.link.Get(), world.peer.connection.Get(), pdu);
                break;
            case 2:
                Deliver(*world.tmp.link.Get(), world.tmp.connection.Get(), pdu);
                // Nothing is answered to a link that has not authenticated.
                if (!world.tmp.link->IsAuthorized()) Check(world.tmp.connection->sends == 0);
                break;
            default:
                Deliver(*world.server.link.Get(), world.server.connection.Get(), pdu);
                break;
        }

        // An unauthenticated member is never answered nor served.
        Check(world.stranger->sends == 0);
        // No peer takes the server's place, and members stay few.
        CSDUser* server = group.FindSDUser(CBrenSID(kServer));
        // Null is allowed, since the input may have ended the server link. Whoever does hold the
        // server's id must not be a peer.
        Check(!server || !server->IsSupportP2P());
        // Five are the two members, the peer, the server and the accepted link, should this input
        // have authenticated it.
        Check(group.GetUserCount() <= 5);
        // File entries a received update made go again, so the table stays bounded.
        for (unsigned int handle : group.Handles())
            if (handle != kFile) group.RemoveFile(handle);
        // Also shows that no received PDU removed kFile, as it must be the one entry left.
        Check(group.FileCount() == 1);
        Check(world.member->GetRegulator() != nullptr);
        // A pull left queued here would pile up over the inputs, so the regulator must have none
        // once the input has been handled.
        Check(world.member->GetRegulator()->GetPullItemCount() == 0);
    });
    return 0;
}
