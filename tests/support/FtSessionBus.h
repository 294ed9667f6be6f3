/*
 * Stands in for the conference side of file transfer, so that components can talk to each other
 * inside one test. A component opens a session obtained from Join and hands over its sinks; its
 * sends and retrievals then become closures in the bus's single queue, and Deliver runs them
 * against the receivers' sinks. Stored blocks, file handles and the cipher switches belong to the
 * bus and are shared by its sessions, while counters and forced failures belong to one session.
 * Queued closures hold plain pointers to sessions, which works because the bus owns every session
 * it creates.
 */
#ifndef FT_SESSION_BUS_H
#define FT_SESSION_BUS_H

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Common/BrenSessionCommon/CBrenChannel.h"
#include "Common/BrenSessionCommon/CUpdateChannel.h"
#include "util/confcli/ISessionClient.h"
#include "util/confcli/ISessionClientSink.h"
#include "util/confcli/IShareDataSink.h"
#include "util/h/RtDefines.h"

// A conference of file-transfer sessions in one process: what one participant sends reaches
// the others (everyone on the all-participants channel, one node otherwise), the blocks it
// stores are kept once for the whole conference and a retrieval answers with the stored block,
// or with nothing while it is not there yet. Deliveries wait in one queue until the test
// calls Deliver, so the test decides when callbacks run. One thread.
class FtSessionBus {
public:
    // Route compares a destination with kAllChannel before it looks at node numbers, so no
    // participant's node may have this value.
    enum { kAllChannel = 0x7F000000, kSecurityOption = 0x1102 };

    class Session : public ISessionClient {
    public:
        Session(FtSessionBus& aBus, unsigned int aNode) : node(aNode), m_bus(aBus) {}

        // Only a tally for tests to check. Reaching zero frees nothing, because the bus holds the
        // session in a unique_ptr.
        uint32_t AddReference() override { return ++references; }
        uint32_t ReleaseReference() override { return --references; }
        int OpenWith(ISessionClientSink* aSink) override {
            sink = aSink;
            return 0;
        }
        int Enroll(unsigned int, const CBrenResource*, const CSessRosterInfo&,
                   unsigned int) override {
            ++enrolments;
            return 0;
        }
        int Detach(int) override {
            ++detaches;
            return 0;
        }
        int UpdateResource(unsigned int, CUpdateResource*) override { return 0; }
        int UpdateChannel(unsigned int, const CUpdateChannel*) override { return 0; }
        int UpdateRoster(const CSessRosterInfo&) override { return 0; }
        int SetUseStatus(unsigned int, unsigned int, const CBrenSID&, const CBrenSID&) override {
            return 0;
        }
        // Copies the bytes before returning, so the caller may reuse its buffer at once. The send
        // is recorded once, whether it reaches several sessions or none, and receivers see it only
        // at a later Deliver.
        int SendData(const CBrenSID& aDest, DATA_Priority, unsigned int, unsigned int aLength,
                     unsigned char* aData) override {
            std::string bytes(reinterpret_cast<const char*>(aData), aLength);
            sent.push_back({aDest.GetBuffer(), bytes});
            m_bus.Route(*this, aDest.GetBuffer(), bytes);
            return 0;
        }
        // Reads aValue as an int, so it must point to one. The value is recorded even for option
        // 4357, which is then refused, so a test can still see the attempt.
        int SetOption(unsigned int aId, void* aValue) override {
            options[aId].push_back(*static_cast<int*>(aValue));
            return aId == 4357 ? RT_ERROR_NOT_IMPLEMENTED : 0;
        }
        int GetOption(unsigned int aId, void* aValue) override {
            // Any option other than kSecurityOption is refused and leaves aValue untouched.
            if (aId != kSecurityOption) return RT_ERROR_NOT_IMPLEMENTED;
            *static_cast<int*>(aValue) = m_bus.secured ? 1 : 0;
            return 0;
        }
        // A toy cipher: every byte flipped, so that a test sees which texts went through it.
        int EncryptData(unsigned char* aIn, unsigned int aLength, unsigned char* aOut,
                        unsigned int& aOutLength) override {
            if (!m_bus.secured) return RT_ERROR_NOT_IMPLEMENTED;
            if (m_bus.cipherBroken) return RT_ERROR_FAILURE;
            // Flipping all bits turns 0x41 into 0xBE. The output is as long as the input, so aOut
            // needs room for aLength bytes.
            for (unsigned int i = 0; i < aLength; ++i) aOut[i] = aIn[i] ^ 0xFF;
            aOutLength = aLength;
            return 0;
        }
        int DecryptData(unsigned char* aIn, unsigned int aLength, unsigned char* aOut,
                        unsigned int& aOutLength) override {
            // The flip is its own inverse: 0xBE becomes 0x41 again. Setting cipherBroken therefore
            // fails both directions.
            return EncryptData(aIn, aLength, aOut, aOutLength);
        }
        int QueryUserID(const CBrenSID&) override { return 0; }

        int OpenWithShareSink(IShareDataSink* aSink) override {
            shareSink = aSink;
            return 0;
        }
        int AllocFileHandle(unsigned int& aHandle, const CRtString&, unsigned int,
                            unsigned int) override {
            // A forced failure leaves aHandle and the shared counter as they were. Otherwise the
            // counter rises first, so the first handle on a new bus is 101, and no two sessions
            // get the same one.
            if (allocResult != 0) return allocResult;
            aHandle = ++m_bus.lastHandle;
            return 0;
        }
        int SendShareData(unsigned int aFile, unsigned int aBlock, unsigned int aLength,
                          unsigned char* aData, int) override {
            // Counts attempts, including those that fail below. With failStores at 2, the next two
            // calls fail and the third stores its block, leaving stores at 3.
            ++stores;
            if (failStores > 0) {
                --failStores;
                return RT_ERROR_FAILURE;
            }
            // Storing the same block again replaces its earlier bytes, for every session.
            m_bus.blocks[aFile][aBlock].assign(reinterpret_cast<const char*>(aData), aLength);
            return 0;
        }
        int ResendShareData(unsigned int, unsigned int) override { return 0; }
        int SetFirstShareData(unsigned int, unsigned int) override { return 0; }
        int CancelShareData(unsigned int, unsigned int, unsigned int) override { return 0; }
        int CancelAllShareData(unsigned int aFile) override {
            // Only noted: blocks already stored stay on the bus and can still be retrieved.
            cancelledShares.push_back(aFile);
            return 0;
        }
        int RetrieveShareData(unsigned int aFile, unsigned int aBlock, unsigned int,
                              RetrivePriviledge, int) override {
            ++retrievals;
            // The answer is queued, so the confirm callback never runs inside this call.
            m_bus.Retrieve(*this, aFile, aBlock);
            return 0;
        }
        int CancelRetriveData(unsigned int, unsigned int, unsigned int, int) override { return 0; }
        int CancelAllRetriveData(unsigned int aFile, int) override {
            // Answers already queued are not withdrawn, so a confirm may still arrive after the
            // cancel.
            cancelledRetrievals.push_back(aFile);
            return 0;
        }

        CBrenSID Id() const { return CBrenSID(node); }

        // Confirms the enrolment and names the all-participants channel, as the conference
        // does once the session is in.
        void Enrolled() {
            // Without a sink from OpenWith this does nothing. The two callbacks below run at once,
            // not through the queue.
            if (!sink) return;
            CBrenSID channel(kAllChannel);
            sink->OnEnrollConfirm(0, Id(), CBrenSID(), channel);
            CUpdateChannel update(CBrenChannel(channel, CBrenSID(), 30, "def_channel_all", 0),
                                  UPDATE_TYPE_ADD);
            // The update lives on this stack frame, so the pointer is valid only during the
            // callback.
            sink->OnChannelUpdate(1, &update);
        }

        struct Sent {
            unsigned int destination;
            std::string bytes;
        };

        // Both sinks are borrowed: the session neither counts references on them nor frees them.
        ISessionClientSink* sink = nullptr;
        IShareDataSink* shareSink = nullptr;
        unsigned int node;
        uint32_t references = 0;
        int enrolments = 0;
        int detaches = 0;
        int allocResult = 0;
        int failStores = 0;
        int stores = 0;
        int retrievals = 0;
        std::vector<Sent> sent;
        std::map<unsigned int, std::vector<int>> options;
        std::vector<unsigned int> cancelledShares;
        std::vector<unsigned int> cancelledRetrievals;

    private:
        FtSessionBus& m_bus;
    };

    // Each session has its own heap allocation, so the returned reference stays valid when later
    // joins make the vector grow.
    Session& Join(unsigned int aNode) {
        sessions.emplace_back(new Session(*this, aNode));
        return *sessions.back();
    }

    // Runs every delivery queued so far (and none queued while running); how many ran.
    size_t Deliver() {
        std::deque<std::function<void()>> now;
        // Emptying the queue first lets a callback send again: its new deliveries go into
        // m_pending for the next call and do not disturb the loop over this batch.
        now.swap(m_pending);
        for (auto& delivery : now) delivery();
        return now.size();
    }

    // Sends raw bytes to one session as if aFrom had sent them.
    void Inject(Session& aTo, unsigned int aFrom, const std::string& aBytes) {
        // The sink takes a writable pointer, so each receiver gets a private copy and cannot alter
        // what another one sees. The call is immediate and is not recorded in any sent list.
        std::string copy = aBytes;
        if (aTo.sink)
            aTo.sink->OnReceiveData(CBrenSID(aFrom), aTo.Id(), DP_HIGH, 2,
                                    static_cast<unsigned int>(copy.size()),
                                    reinterpret_cast<unsigned char*>(&copy[0]));
    }

    bool secured = false;
    bool cipherBroken = false;
    unsigned int lastHandle = 100;
    std::map<unsigned int, std::map<unsigned int, std::string>> blocks;
    std::vector<std::unique_ptr<Session>> sessions;

private:
    void Route(Session& aFrom, unsigned int aDest, const std::string& aBytes) {
        for (auto& session : sessions) {
            Session* to = session.get();
            if (to == &aFrom) continue;
            // The low eight bits are ignored: 0x1203 reaches a session at 0x1201 but not one at
            // 0x1301. Participants to be addressed separately must therefore differ above that
            // byte.
            if (aDest != kAllChannel && (to->node & ~0xFFu) != (aDest & ~0xFFu)) continue;
            const unsigned int from = aFrom.node;
            m_pending.push_back([this, to, from, aBytes] { Inject(*to, from, aBytes); });
        }
    }

    void Retrieve(Session& aBy, unsigned int aFile, unsigned int aBlock) {
        Session* by = &aBy;
        // The block is looked up when the answer runs, not when it was asked for, so one stored in
        // between is still found.
        m_pending.push_back([this, by, aFile, aBlock] {
            if (!by->shareSink) return;
            std::string data;
            auto file = blocks.find(aFile);
            // Checking count first keeps the lookup from creating an empty block. A stored block
            // of zero length is answered like a missing one, with size 0 and a null pointer.
            if (file != blocks.end() && file->second.count(aBlock)) data = file->second[aBlock];
            by->shareSink->OnRetrieveShareDataConfirm(
                aFile, aBlock, static_cast<unsigned int>(data.size()),
                data.empty() ? nullptr : reinterpret_cast<unsigned char*>(&data[0]));
        });
    }

    std::deque<std::function<void()>> m_pending;
};

#endif
