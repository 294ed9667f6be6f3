/*
 * Lets tests run the shared-data user, group and send regulator in memory and then look at what
 * they did. A PDU sent to a TestMember is encoded to a byte string, then either kept in the member
 * or passed through its regulator to a RecordingConnection, which stores the bytes or refuses
 * them. Recorded bytes go back through TypeOf or DecodeAs when a test checks them. TestGroup
 * supplies the group around the members and notes results, notices and retrieves in plain vectors.
 * The reference counts use a null mutex, so the connection and the group must stay on one thread.
 */
#ifndef SD_ENGINE_FAKES_H
#define SD_ENGINE_FAKES_H

#include <functional>
#include <string>
#include <vector>

#include "Common/connmgr/IConnection.h"
#include "Common/sdcommon/CSDGroup.h"
#include "Common/sdcommon/CSDUser.h"
#include "Common/sdcommon/CSDUserRegulator.h"
#include "Common/sdcommon/pdu/CSDPduBase.h"
#include "util/h/RtMessageBlock.h"
#include "util/h/RtMutex.h"
#include "util/h/RtReferenceControl.h"

namespace sdfakes {

// The bytes of one encoded PDU, as a link hands them to its connection.
inline std::string EncodeBytes(const CSDPduBase& aPdu) {
    CRtMessageBlock block(aPdu.GetLength());
    // A PDU that fails to encode comes back as an empty string, not as an error, so a caller that
    // needs to know has to check for empty.
    if (aPdu.Encode(block) != RT_OK) return std::string();
    CRtString flat = block.FlattenChained();
    return std::string(flat.data(), flat.size());
}

// The caller owns the returned chain and must end it with DestroyChained. A duplicate is returned
// because the local block dies with this function.
inline CRtMessageBlock* Block(const std::string& aBytes) {
    CRtMessageBlock block(static_cast<unsigned>(aBytes.size()));
    block.Write(aBytes.data(), static_cast<unsigned>(aBytes.size()));
    return block.DuplicateChained();
}

inline unsigned short TypeOf(const std::string& aBytes) {
    CRtMessageBlock* block = Block(aBytes);
    // Stays 0 when PeekType sets nothing, as its result is not looked at.
    unsigned short type = 0;
    CSDPduBase::PeekType(*block, type);
    block->DestroyChained();
    return type;
}

// Decodes recorded bytes into a PDU of the caller's class; false when they do not decode.
template <class Pdu>
bool DecodeAs(const std::string& aBytes, Pdu& aPdu) {
    CRtMessageBlock* block = Block(aBytes);
    bool good = aPdu.Decode(*block) == RT_OK;
    block->DestroyChained();
    return good;
}

// A connection that keeps what it is given and refuses on request, as a full socket buffer
// would. Counted without a lock: it lives on the test's caller thread.
class RecordingConnection : public IConnection,
                            public CRtReferenceControlT<CRtMutexNullSingleThread> {
public:
    // Sends the interface's virtual call to the template's counter, so a pointer held as
    // IConnection and one held as RecordingConnection share one count.
    uint32_t AddReference() override {
        return CRtReferenceControlT<CRtMutexNullSingleThread>::AddReference();
    }
    uint32_t ReleaseReference() override {
        return CRtReferenceControlT<CRtMutexNullSingleThread>::ReleaseReference();
    }
    RtResult Initialize(IConnectionSink*) override { return RT_OK; }
    RtResult SendData(CRtMessageBlock& aData, int aSendNow, RtRudpReliability, unsigned char,
                      int) override {
        // The refusal comes before the recording, so refused bytes do not show in `sent`. After
        // AcceptOnly(2) two sends take the counter from 2 to 1 to 0 and are kept; the third is
        // refused, and so are later ones until AcceptOnly is called again.
        if (m_acceptLeft == 0) return RT_ERROR_PARTIAL_DATA;
        if (m_acceptLeft > 0) --m_acceptLeft;
        CRtString flat = aData.FlattenChained();
        // Copied into a string, since the sender may destroy its block right after the call, as
        // TestMember::SendData does.
        sent.emplace_back(flat.data(), flat.size());
        // Pushed together with `sent`, so sendNow[i] is the flag that came with sent[i].
        sendNow.push_back(aSendNow);
        return RT_OK;
    }
    RtResult Disconnect(int) override {
        ++disconnects;
        return RT_OK;
    }
    RtResult GetOption(unsigned int, void*) override { return RT_ERROR_NOT_IMPLEMENTED; }
    RtResult SetOption(unsigned int, void*) override { return RT_ERROR_NOT_IMPLEMENTED; }

    // -1 accepts everything; n accepts n more sends and then refuses with 10013.
    void AcceptOnly(int aCount) { m_acceptLeft = aCount; }

    std::vector<std::string> sent;
    std::vector<int> sendNow;
    int disconnects = 0;

private:
    int m_acceptLeft = -1;
};

// A member whose PDUs go through a real send regulator onto a recording connection, or, with
// no connection, straight into `sent`.
class TestMember : public CSDUser {
public:
    TestMember(unsigned int aNodeID, CSDGroup* aGroup, int aAuthorized = 1)
        : CSDUser(CBrenSID(aNodeID), aGroup) {
        SetAuthorized(aAuthorized);
    }
    // Call it before the sends the connection should see: PDUs sent earlier stay in `sent`, later
    // ones go to the regulator.
    void UseConnection(RecordingConnection* aConnection) {
        m_regulator = new CSDUserRegulator(*this);
        m_regulator->Initialize(aConnection);
    }
    int SendData(CSDPduBase* aPdu) override {
        std::string bytes = EncodeBytes(*aPdu);
        if (!m_regulator.Get()) {
            sent.push_back(bytes);
            return RT_OK;
        }
        CRtMessageBlock* block = Block(bytes);
        int ret = m_regulator->SendData(*block);
        block->DestroyChained();
        return ret;
    }
    void ClearBuffer(unsigned int aFileHandle, unsigned int aBlockID) override {
        cleared.emplace_back(aFileHandle, aBlockID);
        if (m_regulator.Get()) m_regulator->ClearData(aFileHandle, aBlockID);
    }
    void Destory() override {
        ++destroyed;
        CSDUser::Destory();
    }

    std::vector<std::string> sent;
    std::vector<std::pair<unsigned int, unsigned int>> cleared;
    int destroyed = 0;
};

// The group base with the file service left out: it counts its references and records what
// the base hands up to the derived group.
class TestGroup : public CSDGroup, public CRtReferenceControlT<CRtMutexNullSingleThread> {
public:
    struct PullResult {
        unsigned int blockID;
        int result;
        // Held without a reference: compare the pointer, and read through it only while the member
        // is known to live.
        CSDUser* user;
    };
    struct Retrieve {
        CBrenSID requester;
        unsigned int fileHandle;
        unsigned int blockID;
        SDDataPriority priority;
    };

    explicit TestGroup(const char* aGroupID = "conf-1") : CSDGroup(CSDGroupInfo(aGroupID)) {}

    uint32_t AddReference() override {
        return CRtReferenceControlT<CRtMutexNullSingleThread>::AddReference();
    }
    uint32_t ReleaseReference() override {
        return CRtReferenceControlT<CRtMutexNullSingleThread>::ReleaseReference();
    }

    void SetLocalID(unsigned int aId) { m_localPortID = CBrenSID(aId); }
    // Puts a request straight on the base's waiting list, so a test can start from that state
    // without a pull.
    void WaitForFile(const CBrenSID& aRequester, unsigned int aFileHandle, unsigned int aBlockID,
                     SDDataPriority aPriority) {
        m_waitRetrieves.push_back(_tagRetrieve{aRequester, aFileHandle, aBlockID, aPriority});
    }
    size_t WaitingForFiles() const { return m_waitRetrieves.size(); }
    // Lets a test name the member a block was asked of; empty accepts any authorised member.
    std::function<int(IFMBlock*, CSDUser*)> expected;

    void OnDataPullResult(IFMBlock* aBlock, int aResult, CSDUser* aUser) override {
        pullResults.push_back(PullResult{aBlock->GetBlockID(), aResult, aUser});
    }
    void OnDataPullNoData(IFMBlock* aBlock, unsigned int) override {
        noData.push_back(aBlock->GetBlockID());
    }
    void UpperBlocksNotify(unsigned int, std::vector<unsigned int>& aIds, int) override {
        orphaned.insert(orphaned.end(), aIds.begin(), aIds.end());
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
    int RetrieveBlock(const CBrenSID& aUserId, unsigned int aFileHandle, unsigned int aBlockID,
                      SDDataPriority aPriority) override {
        // Answers RT_OK but fetches nothing; the test has to supply the outcome.
        retrieves.push_back(Retrieve{aUserId, aFileHandle, aBlockID, aPriority});
        return RT_OK;
    }
    void CancelRetrieve(const CBrenSID&, unsigned int, unsigned int, int) override {}
    void CancelRetrieve(const CBrenSID&, unsigned int, int) override {}
    const _GUID& GetFMFileID(unsigned int) override { return m_none; }
    void SnapshotFile(unsigned int, const _GUID&) override {}

    std::vector<PullResult> pullResults;
    std::vector<unsigned int> noData;
    std::vector<unsigned int> orphaned;
    std::vector<Retrieve> retrieves;

protected:
    int IsExpectedSender(IFMBlock* aBlock, CSDUser* aUser) override {
        // The base check runs first, so `expected` can narrow the choice but cannot let in a
        // member the base turns down.
        if (!CSDGroup::IsExpectedSender(aBlock, aUser)) return 0;
        return expected ? expected(aBlock, aUser) : 1;
    }

private:
    // GetFMFileID returns a reference, so it needs an object that lives as long as the group.
    _GUID m_none{};
};

}  // namespace sdfakes

#endif
