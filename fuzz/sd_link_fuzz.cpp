// Hands arbitrary bytes to a shared-data group as a PDU received from one of its members: an
// authenticated member whose replies go through a real send regulator, or a member that has
// not authenticated. The group may answer the first, must never answer the second, and keeps
// its files, members and memory bounded whatever arrives.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "Common/connmgr/IConnection.h"
#include "Common/sdcommon/CSDGroup.h"
#include "Common/sdcommon/CSDUser.h"
#include "Common/sdcommon/CSDUserRegulator.h"
#include "util/filemanager/FMFileID.h"
#include "util/filemanager/IFileManager.h"
#include "util/framework/RtThread.h"
#include "util/framework/RtThreadManager.h"
#include "util/h/RtMessageBlock.h"
#include "util/h/RtThreadInterface.h"

namespace {

void Check(bool aOk) {
    if (!aOk) __builtin_trap();
}

const unsigned int kFile = 7;
const unsigned int kLocal = 0x10;
const unsigned int kMember = 0x21;
const unsigned int kStranger = 0x30;
// The source node id within the shared-data header: type, destination (12 bytes), source.
const size_t kSourceOffset = 14;

class FunctionEvent : public IRtEvent {
public:
    explicit FunctionEvent(std::function<void()> aFn) : m_fn(std::move(aFn)) {}
    RtResult OnEventFire() override {
        m_fn();
        return RT_OK;
    }

private:
    std::function<void()> m_fn;
};

// Takes everything, as a connection with room in its buffer.
class SinkConnection : public IConnection, public CRtReferenceControlT<CRtMutexNullSingleThread> {
public:
    uint32_t AddReference() override {
        return CRtReferenceControlT<CRtMutexNullSingleThread>::AddReference();
    }
    uint32_t ReleaseReference() override {
        return CRtReferenceControlT<CRtMutexNullSingleThread>::ReleaseReference();
    }
    RtResult Initialize(IConnectionSink*) override { return RT_OK; }
    RtResult SendData(CRtMessageBlock&, int, RtRudpReliability, unsigned char, int) override {
        return RT_OK;
    }
    RtResult Disconnect(int) override { return RT_OK; }
    RtResult GetOption(unsigned int, void*) override { return RT_ERROR_NOT_IMPLEMENTED; }
    RtResult SetOption(unsigned int, void*) override { return RT_ERROR_NOT_IMPLEMENTED; }
};

class Member : public CSDUser {
public:
    Member(unsigned int aId, CSDGroup* aGroup, IConnection* aConnection)
        : CSDUser(CBrenSID(aId), aGroup) {
        if (!aConnection) return;
        m_regulator = new CSDUserRegulator(*this);
        m_regulator->Initialize(aConnection);
        SetAuthorized(1);
    }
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
    int sends = 0;
};

class Group : public CSDGroup, public CRtReferenceControlT<CRtMutexNullSingleThread> {
public:
    Group() : CSDGroup(CSDGroupInfo("fuzz")) { m_localPortID = CBrenSID(kLocal); }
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
    std::vector<unsigned int> Handles() const {
        std::vector<unsigned int> handles;
        for (auto& entry : m_files) handles.push_back(entry.first);
        return handles;
    }

private:
    _GUID m_none{};
};

struct World {
    CRtThread* thread = nullptr;
    CRtAutoPtr<SinkConnection> connection;
    CRtAutoPtr<Group> group;
    CRtAutoPtr<Member> member;
    CRtAutoPtr<Member> stranger;
};

void OnThread(World& aWorld, std::function<void()> aFn) {
    aWorld.thread->GetEventQueue()->SendEvent(new FunctionEvent(std::move(aFn)));
}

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
            info.blockNum = 64;
            w->group->OnUpdateFileInfo({info});
            w->member = new Member(kMember, w->group.Get(), w->connection.Get());
            w->stranger = new Member(kStranger, w->group.Get(), nullptr);
            w->group->OnUserJoin(w->member.Get());
            w->group->OnUserJoin(w->stranger.Get());
        });
        return w;
    }();
    return *world;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || size > (1 << 16)) return 0;
    World& world = TheWorld();
    std::string pdu(reinterpret_cast<const char*>(data + 1), size - 1);
    const unsigned int source = (data[0] & 1) ? kStranger : kMember;
    if (pdu.size() >= kSourceOffset + 4) memcpy(&pdu[kSourceOffset], &source, 4);
    OnThread(world, [&] {
        CompleteBlock(*world.group.Get(), 1, 9000);
        CompleteBlock(*world.group.Get(), 2, 100);
        unsigned short type = 0;
        CRtMessageBlock block(static_cast<unsigned>(pdu.size()));
        block.Write(pdu.data(), static_cast<unsigned>(pdu.size()));
        CRtMessageBlock* copy = block.DuplicateChained();
        CSDPduBase::PeekType(*copy, type);
        if (data[0] & 2) type = static_cast<unsigned short>(404 + (data[0] >> 2) % 7);
        world.group->ProcessShareData(type, *copy);
        copy->DestroyChained();

        // An unauthenticated member is never answered nor served.
        Check(world.stranger->sends == 0);
        Check(world.group->GetUserCount() == 2);
        // File entries a received update made go again, so the table stays bounded.
        for (unsigned int handle : world.group->Handles())
            if (handle != kFile) world.group->RemoveFile(handle);
        Check(world.group->FileCount() == 1);
        Check(world.member->GetRegulator() != nullptr);
        Check(world.member->GetRegulator()->GetPullItemCount() == 0);
    });
    return 0;
}
