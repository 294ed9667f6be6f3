/*
 * Checks a conference's shared-data session against a fake shared-data service, in both
 * directions. Going down, a call on the session is checked, carried over to the conference's
 * thread if it came from another one, and turned into calls on the conference's group, which the
 * fake records. Coming back, the group's confirmations pass through the conference and the session
 * to the share sink. Enrolment has a fixed order: the session is announced, asks to enrol, its
 * group joins, and only then does the server's answer make it enrolled. Tests that use a worker
 * thread join it and then poke the conference, so that posted work has run before the record is
 * read.
 */
#include "util/confcli/CConfSDSession.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <thread>

#include "support/LogCapture.h"
#include "support/ShareDataFixture.h"
#include "util/confcli/CConfMPSession.h"

namespace {

using H = ConferenceHarness;
using sdtest::RecordingShareSink;
using Call = FakeSDService::FileCall;
const CSessionKey kDocs(RT_SESS_TYPE_PD, 2);
const CBrenSID kUser(CBrenSID::IType(2), 5, 10, 2, 0);
// This is also the first handle a fake group gives out, so allocation tests compare with it.
const unsigned kFile = 100;

// The session's calls take a mutable pointer, so the text is passed as a named string that stays
// alive through the call.
unsigned char* Bytes(std::string& aText) { return reinterpret_cast<unsigned char*>(&aText[0]); }
unsigned Length(const std::string& aText) { return static_cast<unsigned>(aText.size()); }

// A document-sharing session, enrolled through a group that joins within the call unless a
// test scripts otherwise.
class SDSessionTest : public ::testing::Test {
protected:
    SDSessionTest() { service.answerWithinCall = true; }

    // Takes the harness as an argument so that a sub-conference can enrol the same way as the
    // fixture's own conference. ASSERT macros can only return from a void function, hence the
    // session comes back through the reference.
    void EnrollDocs(H& aH, ISessionClient*& aSession) {
        aSession = sdtest::Announce(aH, kDocs);
        ASSERT_NE(aSession, nullptr);
        sdtest::AskToEnroll(aH, aSession, &sessionSink, &shareSink);
        sdtest::AnswerEnroll(aH, kDocs, kUser);
        ASSERT_EQ(aH.Get<int>([&] { return static_cast<CConfSDSession*>(aSession)->GetStatus(); }),
                  SESSION_STATUS_ENROLLED);
    }
    void EnrolledDocs() {
        h.JoinToEnrolled();
        EnrollDocs(h, session);
        // The service has no group until a session asks to enrol, so the group can only be looked
        // up after that.
        group = sdtest::GroupOf(service, h);
        ASSERT_NE(group, nullptr);
    }
    pthread_t ConferenceThread() {
        return h.Get<pthread_t>([&] { return h.conf->GetThreadID(); });
    }
    // Only the calls of the blocks, without the group's own setup.
    std::vector<Call> BlockCalls() {
        std::vector<Call> chosen;
        for (const Call& call : group->Calls())
            if (call.op != "Register") chosen.push_back(call);
        return chosen;
    }

    // All before the conference, whose teardown still reaches them.
    FakeSDService service;
    conftest::RecordingSessionSink sessionSink;
    RecordingShareSink shareSink;
    H h;
    ISessionClient* session = nullptr;
    FakeSDService::Group* group = nullptr;
};

TEST_F(SDSessionTest, FactoryMakesTheSharedDataKindsAndMediaPlayOnTopOfThem) {
    h.JoinToEnrolled();
    struct Row {
        unsigned short type;
        bool sharedData;
        bool mediaPlay;
    };
    // Media play is a shared-data session as well, so its row expects both casts to succeed. Chat
    // is the counterexample that needs no shared data.
    const Row rows[] = {{RT_SESS_TYPE_FILETRANSFER, true, false},
                        {RT_SESS_TYPE_PD, true, false},
                        {RT_SESS_TYPE_POLLING, true, false},
                        {RT_SESS_TYPE_AV_SHARE, true, true},
                        {RT_SESS_TYPE_CHAT, false, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        h.Run([&] {
            CConfSession* made = nullptr;
            // A failed ASSERT leaves only this lambda, which is enough to keep a null session from
            // being used below.
            ASSERT_EQ(CConfSession::CreateSession(*h.conf, CSessionKey(row.type, 9), made), 0);
            EXPECT_EQ(dynamic_cast<CConfSDSession*>(made) != nullptr, row.sharedData);
            EXPECT_EQ(dynamic_cast<CConfMPSession*>(made) != nullptr, row.mediaPlay);
            EXPECT_EQ(made->NeedSharedata(), row.sharedData ? 1 : 0);
            // The factory hands the session over with a reference that belongs to the caller.
            made->ReleaseReference();
        });
    }
}

// Traces one failed join. The first answer fails, which brings a second join request but still no
// command of type 201; the second answer succeeds, and exactly one such command goes out. The sink
// hears of the enrolment only after the server has answered that command.
TEST_F(SDSessionTest, EnrolmentWaitsForTheGroupThroughAFailedJoinAndIsConfirmed) {
    service.answerWithinCall = false;
    service.failuresLeft = 1;
    h.JoinToEnrolled();
    session = sdtest::Announce(h, kDocs);
    ASSERT_NE(session, nullptr);
    sdtest::AskToEnroll(h, session, &sessionSink, &shareSink);
    group = sdtest::GroupOf(service, h);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(h.command.CountOfType(201), 0u);
    h.Run([&] { group->AnswerJoin(); });
    EXPECT_EQ(group->joins.size(), 2u);
    EXPECT_EQ(h.command.CountOfType(201), 0u);
    h.Run([&] { group->AnswerJoin(); });
    EXPECT_EQ(h.command.CountOfType(201), 1u);
    sdtest::AnswerEnroll(h, kDocs, kUser);
    EXPECT_EQ(sessionSink.Events(),
              std::vector<std::string>{"Enroll(0," + std::to_string(kUser.GetBuffer()) + ")"});
}

TEST_F(SDSessionTest, FileHandleOfAMainConferenceComesFromItsOwnGroup) {
    LogCapture log;
    EnrolledDocs();
    unsigned handle = 0;
    h.Run([&] { EXPECT_EQ(session->AllocFileHandle(handle, "slides.pdf", 3, 12), 0); });
    EXPECT_EQ(handle, kFile);
    std::vector<Call> calls = BlockCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].op, "GetNewFileID");
    EXPECT_EQ(calls[0].data, "slides.pdf");
    // The fake keeps the third and fourth arguments of the allocation in its block and count
    // fields, here 3 and 12.
    EXPECT_EQ(calls[0].block, 3u);
    EXPECT_EQ(calls[0].count, 12u);
    EXPECT_TRUE(threadtest::WaitUntil([&] { return log.InfoHas(": fileHandle=100"); }));
    EXPECT_FALSE(log.InfoHas("from main conference"));
}

TEST_F(SDSessionTest, FileHandleOfASubConferenceIsMadeByTheMainOneAndSnapshotHere) {
    LogCapture log;
    EnrolledDocs();
    // The sub-conference's own group would start at 100, so a handle of 500 proves that the main
    // conference's group made it.
    group->nextFileHandle = 500;
    H sub("conf-sub", 7, &h.clock);
    // The main conference is found by this id, so it is set before joining. Both harnesses share
    // one clock.
    sub.mainConfID = "conf-1";
    sub.JoinToEnrolled();
    ISessionClient* subSession = nullptr;
    EnrollDocs(sub, subSession);
    FakeSDService::Group* subGroup = sdtest::GroupOf(service, sub);
    ASSERT_NE(subGroup, nullptr);
    ASSERT_NE(subGroup, group);
    unsigned handle = 0;
    sub.Run([&] { EXPECT_EQ(subSession->AllocFileHandle(handle, "notes.txt", 0, 4), 0); });
    EXPECT_EQ(handle, 500u);
    // The main group is asked twice: first for a new handle, then for the cache id that belongs to
    // it. The sub-conference's group gets both in its snapshot call, with the cache id recorded in
    // the block field.
    std::vector<Call> mainCalls = BlockCalls();
    ASSERT_EQ(mainCalls.size(), 2u);
    EXPECT_EQ(mainCalls[0].op, "GetNewFileID");
    EXPECT_EQ(mainCalls[0].data, "notes.txt");
    EXPECT_EQ(mainCalls[1].op, "GetFMFileID");
    EXPECT_EQ(mainCalls[1].file, 500u);
    std::vector<Call> snapshots = subGroup->Calls("SnapshotFile");
    ASSERT_EQ(snapshots.size(), 1u);
    EXPECT_EQ(snapshots[0].file, 500u);
    EXPECT_EQ(snapshots[0].block, 500u) << "the main conference's cache id";
    EXPECT_EQ(subGroup->CountOf("GetNewFileID"), 0u);
    EXPECT_TRUE(threadtest::WaitUntil(
        [&] { return log.InfoHas(" from main conference: fileHandle=500"); }));
    sub.Release();
}

TEST_F(SDSessionTest, SubConferenceWithoutItsMainConferenceAllocatesInItsOwnGroup) {
    LogCapture log;
    H sub("conf-sub", 7, &h.clock);
    sub.mainConfID = "conf-gone";
    sub.JoinToEnrolled();
    ISessionClient* subSession = nullptr;
    EnrollDocs(sub, subSession);
    FakeSDService::Group* subGroup = sdtest::GroupOf(service, sub);
    ASSERT_NE(subGroup, nullptr);
    unsigned handle = 0;
    sub.Run([&] { EXPECT_EQ(subSession->AllocFileHandle(handle, "a", 0, 1), 0); });
    // With no conference of that id to ask, the handle is the first one of the sub-conference's
    // own group, and nothing is there to snapshot.
    EXPECT_EQ(handle, kFile);
    EXPECT_EQ(subGroup->CountOf("GetNewFileID"), 1u);
    EXPECT_EQ(subGroup->CountOf("SnapshotFile"), 0u);
    EXPECT_TRUE(threadtest::WaitUntil([&] { return log.InfoHas(",status=4: fileHandle=100"); }));
    sub.Release();
}

TEST_F(SDSessionTest, ShareFromAWorkerReturnsAtOnceAndReachesTheServiceOnTheConferenceThread) {
    EnrolledDocs();
    // The worker is joined before the poke, so the share is already posted when the conference's
    // thread is asked to work off its queue. The bytes are on the heap and freed before the
    // service sees the block, so the session must have taken its own copy within the call.
    auto sendFromWorker = [&](unsigned aBlock, const std::string& aText) {
        std::thread worker([&] {
            std::vector<unsigned char>* bytes =
                new std::vector<unsigned char>(aText.begin(), aText.end());
            EXPECT_EQ(session->SendShareData(kFile, aBlock, Length(aText), bytes->data(), 1), 0);
            // The caller's buffer is its own again as soon as the call returns.
            delete bytes;
        });
        worker.join();
        h.Poke();
    };
    sendFromWorker(3, "first page of the document");
    std::vector<Call> shares = group->Calls("ShareBlock");
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(shares[0].data, "first page of the document");
    EXPECT_EQ(shares[0].user, kUser);
    EXPECT_EQ(shares[0].file, kFile);
    EXPECT_EQ(shares[0].block, 3u);
    // SendShareData takes no priority; the session fills in the normal one.
    EXPECT_EQ(shares[0].priority, static_cast<unsigned>(SD_PRIORITY_NORMAL));
    EXPECT_EQ(shares[0].flag, 1);
    EXPECT_TRUE(pthread_equal(shares[0].thread, ConferenceThread()));
    EXPECT_TRUE(shareSink.Confirms().empty()) << "toserver blocks wait for the server";
    h.Run([&] { group->ConfirmShare(0); });
    EXPECT_EQ(shareSink.Whats(), std::vector<std::string>{"Share(100,3,0)"});

    // The caller already has its 0 when the service later refuses the block.
    group->shareResult = RT_ERROR_FAILURE;
    sendFromWorker(4, "second page");
    EXPECT_EQ(group->CountOf("ShareBlock"), 2u);
    // A late refusal produces no confirmation: the count stays at the one from block 3. A
    // component therefore cannot take the 0 it got as proof that the block was shared.
    EXPECT_EQ(shareSink.Confirms().size(), 1u);
}

// A component shares from its own thread while the group loses and regains its link on the
// conference thread: the entry check reads the file service as the conference replaces it.
TEST_F(SDSessionTest, ShareFromAWorkerWhileTheGroupLinkDropsAndReturnsIsSafe) {
    EnrolledDocs();
    std::atomic<bool> done{false};
    std::atomic<int> accepted{0};
    std::thread worker([&] {
        std::string text = "page";
        // The upper bound ends the loop even if the main thread never sets done.
        for (unsigned block = 0; !done.load() && block < 100000; ++block) {
            if (session->SendShareData(kFile, block, Length(text), Bytes(text), 0) == 0)
                ++accepted;
            // Keeps the conference thread's queue short, so the drops interleave with the shares.
            if (block % 32 == 31)
                threadtest::WaitUntil(
                    [&] { return group->CountOf("ShareBlock") + 32 >= size_t(accepted); });
        }
    });
    // On a busy machine the worker may not have run yet: the drops start once it shares.
    EXPECT_TRUE(threadtest::WaitUntil([&] { return accepted.load() > 0; }));
    // The fake answers the new join within the same call, so the link is down and up again before
    // Run returns. A posted share thus never runs on the conference's thread while the link is
    // down, and only the entry check on the worker can meet the change.
    for (int drop = 0; drop < 200; ++drop)
        h.Run([&] { h.conf->OnJoinSDGroup(group->id, RT_ERROR_NOT_AVAILABLE); });
    done = true;
    worker.join();
    h.Poke();
    EXPECT_GT(accepted.load(), 0);
    // Equality is the point: a share that returned 0 is neither lost nor doubled by the 200 drops.
    EXPECT_EQ(group->CountOf("ShareBlock"), static_cast<size_t>(accepted.load()));
}

TEST_F(SDSessionTest, ConfirmationWithinShareBlockReachesTheSinkInsideTheComponentsCall) {
    EnrolledDocs();
    std::string page = "a page shared to the cache only";
    // On the conference's own thread nothing is posted, and a block with flag 0 is confirmed
    // without the server. The confirmation therefore arrives before SendShareData returns, and a
    // component must be ready for it inside its own call. The sink notes insideCall with each
    // confirmation.
    h.Run([&] {
        shareSink.insideCall = true;
        EXPECT_EQ(session->SendShareData(kFile, 7, Length(page), Bytes(page), 0), 0);
        shareSink.insideCall = false;
    });
    std::vector<sdtest::Confirm> confirms = shareSink.Confirms();
    ASSERT_EQ(confirms.size(), 1u);
    EXPECT_EQ(confirms[0].what, "Share(100,7,0)");
    EXPECT_TRUE(confirms[0].insideCall);
    EXPECT_EQ(group->Calls("ShareBlock").at(0).data, page);
}

TEST_F(SDSessionTest, BlocksFromTheCachesLimitOnAreRefusedAsBadArguments) {
    EnrolledDocs();
    // The buffer really has the refused length, so all lengths passed below describe memory that
    // exists.
    std::vector<unsigned char> big(FakeSDService::kMaxBlockLength);
    h.Run([&] {
        EXPECT_EQ(session->SendShareData(kFile, 1, FakeSDService::kMaxBlockLength, big.data(), 0),
                  RT_ERROR_INVALID_ARG);
        EXPECT_EQ(
            session->SendShareData(kFile, 2, FakeSDService::kMaxBlockLength - 1, big.data(), 0), 0);
        EXPECT_EQ(session->SendShareData(kFile, 3, 5, nullptr, 0), RT_ERROR_INVALID_ARG);
    });
    EXPECT_EQ(shareSink.Whats(), std::vector<std::string>{"Share(100,2,0)"});
    // Three calls but two requests: one of the two bad arguments is turned away before it reaches
    // the service.
    EXPECT_EQ(group->CountOf("ShareBlock"), 2u);
}

TEST_F(SDSessionTest, CipheredBlocksAreHeldAsCiphertextAndRetrievedAsPlaintext) {
    EnrolledDocs();
    // Ciphering takes three settings: the switch and the key text on the conference, and the
    // option on the session. The last part of the test turns off only the conference's switch, and
    // then neither direction works.
    h.Run([&] {
        int one = 1;
        h.conf->SetOption(IConference::OPT_SECURITY, &one);
        h.conf->SetOption(IConference::OPT_SECURITY_KEY_TEXT, const_cast<char*>("key text"));
        EXPECT_EQ(session->SetOption(CConfSDSession::OPT_SHARE_DATA_ENCRYPT, &one), 0);
        int value = -1;
        EXPECT_EQ(session->GetOption(CConfSDSession::OPT_SHARE_DATA_ENCRYPT, &value), 0);
        EXPECT_EQ(value, 1);
    });
    std::string plain = "the minutes of the meeting, page one";
    h.Run([&] { EXPECT_EQ(session->SendShareData(kFile, 1, Length(plain), Bytes(plain), 0), 0); });
    CRtString held = group->Calls("ShareBlock").at(0).data;
    // The ciphertext is as long as the plaintext, so the lengths reported for a block hold for
    // both forms.
    EXPECT_EQ(held.size(), plain.size());
    EXPECT_NE(std::string(held), plain);

    h.Run([&] {
        EXPECT_EQ(session->RetrieveShareData(kFile, 1, 3, IShareData::RETRIVE_PRIVILEDGE_HIGH, 0),
                  0);
    });
    ASSERT_EQ(group->WaitingRetrieves(), 3u);
    unsigned char empty[1] = {0};
    // Each answer removes its request from the waiting list, so index 0 stands for block 1, then
    // 2, then 3.
    h.Run([&] {
        group->ConfirmRetrieve(0, held);
        group->ConfirmRetrieve(0, nullptr, 0);
        group->ConfirmRetrieve(0, empty, 0);
    });
    std::vector<sdtest::Confirm> confirms = shareSink.Confirms();
    // The first of the four is the confirmation of the share, so the retrieved blocks start at
    // index 1.
    ASSERT_EQ(confirms.size(), 4u);
    EXPECT_EQ(confirms[1].what, "Retrieve(100,1," + std::to_string(plain.size()) + ")");
    EXPECT_EQ(confirms[1].data, plain);
    EXPECT_EQ(confirms[2].what, "Retrieve(100,2,0)");
    EXPECT_EQ(confirms[2].data, "<null>");
    EXPECT_EQ(confirms[3].what, "Retrieve(100,3,0)");
    EXPECT_EQ(confirms[3].pointer, empty) << "empty data passes unchanged";

    // Without the conference's cipher a block cannot be read: the sink gets no bytes at all.
    h.Run([&] {
        int zero = 0;
        h.conf->SetOption(IConference::OPT_SECURITY, &zero);
        EXPECT_EQ(session->RetrieveShareData(kFile, 9, 1, IShareData::RETRIVE_PRIVILEDGE_NORMAL, 0),
                  0);
        group->ConfirmRetrieve(0, held);
    });
    confirms = shareSink.Confirms();
    ASSERT_EQ(confirms.size(), 5u);
    EXPECT_EQ(confirms[4].what, "Retrieve(100,9,0)");
    EXPECT_EQ(confirms[4].data, "<null>");
    // Nor is a block shared in clear when it cannot be ciphered.
    h.Run([&] { EXPECT_NE(session->SendShareData(kFile, 2, Length(plain), Bytes(plain), 0), 0); });
    // Still the one share from the start of the test: the block that could not be ciphered was
    // refused before the service was asked.
    EXPECT_EQ(group->CountOf("ShareBlock"), 1u);
}

// One row per range request: what the service is asked, block by block or for the file.
struct RangeRow {
    const char* name;
    int op;  // 0 retrieve, 1 cancel share, 2 cancel retrieve
    unsigned start;
    unsigned count;
    int result;
    const char* perBlock;  // the op asked once per block
    size_t blocks;
    const char* wholeFile;  // the op asked once for the file, or null
};

// A range may hold up to 65536 blocks. One more makes a retrieve fail, whereas a cancel succeeds
// by cancelling the whole file with a single call. A count of zero succeeds and asks nothing; it
// does not mean the whole file.
TEST_F(SDSessionTest, BlockRangesAreBoundedAndCountedAcrossTheEndOfTheHandles) {
    EnrolledDocs();
    const RangeRow rows[] = {
        {"retrieve none", 0, 5, 0, 0, "RetrieveBlock", 0, nullptr},
        {"retrieve the most", 0, 5, 65536, 0, "RetrieveBlock", 65536, nullptr},
        {"retrieve too many", 0, 5, 65537, RT_ERROR_INVALID_ARG, "RetrieveBlock", 0, nullptr},
        {"retrieve across 2^32", 0, 0xFFFFFFF0u, 32, 0, "RetrieveBlock", 32, nullptr},
        {"cancel share none", 1, 5, 0, 0, "CancelShareBlock", 0, nullptr},
        {"cancel share the most", 1, 5, 65536, 0, "CancelShareBlock", 65536, nullptr},
        {"cancel share too many", 1, 5, 65537, 0, "CancelShareBlock", 0, "CancelShareFile"},
        {"cancel share across 2^32", 1, 0xFFFFFFF0u, 32, 0, "CancelShareBlock", 32, nullptr},
        {"cancel retrieve none", 2, 5, 0, 0, "CancelRetrieveBlock", 0, nullptr},
        {"cancel retrieve the most", 2, 5, 65536, 0, "CancelRetrieveBlock", 65536, nullptr},
        {"cancel retrieve too many", 2, 5, 65537, 0, "CancelRetrieveBlock", 0,
         "CancelRetrieveFile"},
        {"cancel retrieve across 2^32", 2, 0xFFFFFFF0u, 32, 0, "CancelRetrieveBlock", 32, nullptr},
    };
    for (const RangeRow& row : rows) {
        SCOPED_TRACE(row.name);
        size_t before = group->Calls().size();
        h.Run([&] {
            int rv = -1;
            if (row.op == 0)
                rv = session->RetrieveShareData(kFile, row.start, row.count,
                                                IShareData::RETRIVE_PRIVILEDGE_NORMAL, 0);
            else if (row.op == 1)
                rv = session->CancelShareData(kFile, row.start, row.count);
            else
                rv = session->CancelRetriveData(kFile, row.start, row.count, 1);
            EXPECT_EQ(rv, row.result);
        });
        std::vector<Call> all = group->Calls();
        // The fake's record runs on from row to row, so each row cuts out the calls it made
        // itself.
        std::vector<Call> made(all.begin() + static_cast<long>(before), all.end());
        size_t blocks = 0, files = 0, misfits = 0;
        for (const Call& call : made) {
            // The user is not compared for cancelled shares. For cancelled retrieves the flag must
            // be the 1 passed as last argument.
            bool fits = call.file == kFile && (row.op == 1 || call.user == kUser) &&
                        (row.op != 2 || call.flag == 1);
            // The sum is made in size_t and cut back to 32 bits, so the expected number wraps like
            // the handles do: 0xFFFFFFF0 + 16 gives 0. A block counts only if it is the next one
            // in order; a skipped or repeated block becomes a misfit.
            if (call.op == row.perBlock && call.block == static_cast<unsigned>(row.start + blocks))
                ++blocks;
            else if (row.wholeFile && call.op == row.wholeFile)
                ++files;
            else
                fits = false;
            misfits += !fits;
        }
        EXPECT_EQ(misfits, 0u);
        EXPECT_EQ(blocks, row.blocks);
        EXPECT_EQ(files, row.wholeFile ? 1u : 0u);
        if (row.start == 0xFFFFFFF0u) {
            // The last of the 32 blocks is 0xFFFFFFF0 + 31, which wraps to 0xF.
            EXPECT_EQ(made.back().block, 0xFu);
        }
    }
}

TEST_F(SDSessionTest, RetrievePriorityOneBecomesTwoAndOthersPassUnchanged) {
    EnrolledDocs();
    // Only 1 is changed, so 1 and 2 end up with the same priority at the service.
    const struct {
        int priviledge;
        unsigned priority;
    } rows[] = {{0, 0}, {1, 2}, {2, 2}, {3, 3}};
    for (const auto& row : rows) {
        h.Run([&] {
            session->RetrieveShareData(
                kFile, 1, 1, static_cast<IShareData::RetrivePriviledge>(row.priviledge), 0);
        });
        EXPECT_EQ(group->Calls("RetrieveBlock").back().priority, row.priority)
            << "priviledge " << row.priviledge;
    }
}

// Every posted operation, called as a component on another thread would.
const std::vector<std::pair<const char*, std::function<int(ISessionClient*)>>>& Operations() {
    // Each name is the service call that the operation must end in, and the tests compare the list
    // with the recorded calls by position, so the order matters. The list is a local static
    // because a worker thread may be the first to use it, and C++ makes that initialisation
    // thread-safe.
    static const std::vector<std::pair<const char*, std::function<int(ISessionClient*)>>> ops = {
        {"ShareBlock",
         [](ISessionClient* s) {
             // This byte is gone when the lambda returns, before the posted share runs.
             unsigned char byte = 'x';
             return s->SendShareData(kFile, 1, 1, &byte, 0);
         }},
        {"ShareBlockFirst", [](ISessionClient* s) { return s->SetFirstShareData(kFile, 1); }},
        {"CancelShareBlock", [](ISessionClient* s) { return s->CancelShareData(kFile, 1, 1); }},
        {"CancelShareFile", [](ISessionClient* s) { return s->CancelAllShareData(kFile); }},
        {"RetrieveBlock",
         [](ISessionClient* s) {
             return s->RetrieveShareData(kFile, 1, 1, IShareData::RETRIVE_PRIVILEDGE_NORMAL, 0);
         }},
        {"CancelRetrieveBlock",
         [](ISessionClient* s) { return s->CancelRetriveData(kFile, 1, 1, 0); }},
        {"CancelRetrieveFile", [](ISessionClient* s) { return s->CancelAllRetriveData(kFile, 0); }},
    };
    return ops;
}

// Nor does its entry check touch the group's reference count there, which the real group keeps
// for its own thread only.
TEST_F(SDSessionTest, EveryOperationFromAnotherThreadRunsOnTheConferenceThread) {
    EnrolledDocs();
    std::thread worker([&] {
        // From here on the fake counts the references taken or released on this thread; the count
        // must still be zero at the end.
        group->watched = pthread_self();
        for (const auto& op : Operations()) EXPECT_EQ(op.second(session), 0) << op.first;
    });
    worker.join();
    h.Poke();
    EXPECT_EQ(0, group->refsOnWatched.load());
    std::vector<Call> calls = BlockCalls();
    ASSERT_EQ(calls.size(), Operations().size());
    pthread_t conference = ConferenceThread();
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].op, Operations()[i].first);
        EXPECT_TRUE(pthread_equal(calls[i].thread, conference)) << calls[i].op;
    }
}

TEST_F(SDSessionTest, NotEnrolledOrWithoutFileServiceRefusesAndPostsNothing) {
    LogCapture log;
    h.JoinToEnrolled();
    session = sdtest::Announce(h, kDocs);
    ASSERT_NE(session, nullptr);
    // Runs in both states that must refuse: before enrolment, and enrolled with the group's link
    // down. The final poke matters, because an operation posted by mistake would only show up once
    // the conference's thread has run it.
    auto refusedEverywhere = [&] {
        std::thread worker([&] {
            for (const auto& op : Operations())
                EXPECT_EQ(op.second(session), RT_ERROR_INVALID_STATE) << op.first;
        });
        worker.join();
        h.Run([&] {
            unsigned handle = 7;
            EXPECT_EQ(session->AllocFileHandle(handle, "f", 0, 1), RT_ERROR_INVALID_STATE);
            // A refused allocation leaves the caller's handle as it was.
            EXPECT_EQ(handle, 7u);
        });
        h.Poke();
    };
    refusedEverywhere();
    EXPECT_TRUE(service.groups.empty());
    // The session's status is checked first: the same call answers RT_ERROR_NOT_IMPLEMENTED once
    // the session is enrolled.
    h.Run([&] { EXPECT_EQ(session->ResendShareData(kFile, 1), RT_ERROR_INVALID_STATE); });
    EXPECT_TRUE(threadtest::WaitUntil(
        [&] { return log.ErrorHas("Assert failed: m_status == SESSION_STATUS_ENROLLED"); }));

    sdtest::AskToEnroll(h, session, &sessionSink, &shareSink);
    sdtest::AnswerEnroll(h, kDocs, kUser);
    group = sdtest::GroupOf(service, h);
    ASSERT_NE(group, nullptr);
    h.Run([&] { EXPECT_EQ(session->ResendShareData(kFile, 1), RT_ERROR_NOT_IMPLEMENTED); });
    // The group drops its link: the session stays enrolled but has no file service.
    service.answerWithinCall = false;
    h.Run([&] { h.conf->OnJoinSDGroup(group->id, RT_ERROR_NOT_AVAILABLE); });
    refusedEverywhere();
    EXPECT_TRUE(BlockCalls().empty());
    EXPECT_TRUE(threadtest::WaitUntil(
        [&] { return log.ErrorHas("Assert failed: m_conference.GetFileService()"); }));
}

TEST_F(SDSessionTest, AfterClearingConfirmationsAreDroppedUntilTheSinkIsSetAgain) {
    LogCapture log;
    EnrolledDocs();
    h.Run([&] {
        int one = 1;
        session->SetOption(CConfSDSession::OPT_SHARE_DATA_ENCRYPT, &one);
        // This extra reference keeps the session alive after Detach so that it can still be
        // called; it is given back at the end of the test.
        session->AddReference();
        EXPECT_EQ(session->Detach(0), 0);
    });
    auto* sd = static_cast<CConfSDSession*>(session);
    h.Run([&] {
        // The conference no longer routes to the session: a late confirmation is dropped.
        group->fileSink->OnShareBlockConfirm(group, kUser, kFile, 1, 0);
        // These calls go straight to the session, past the conference's routing, and so reach the
        // session's own check for a missing sink.
        sd->OnSendShareDataConfirm(kFile, 2, 0);
        unsigned char byte = 'b';
        sd->OnRetrieveShareDataConfirm(kFile, 3, 1, &byte);
        int value = -1;
        EXPECT_EQ(session->GetOption(CConfSDSession::OPT_SHARE_DATA_ENCRYPT, &value), 0);
        // Detach also resets the encryption option that was set to 1 above.
        EXPECT_EQ(value, 0);
    });
    EXPECT_TRUE(shareSink.Confirms().empty());
    EXPECT_TRUE(threadtest::WaitUntil([&] { return log.ErrorHas("Assert failed: m_dataSink"); }));
    h.Run([&] {
        EXPECT_EQ(session->OpenWithShareSink(&shareSink), 0);
        sd->OnSendShareDataConfirm(kFile, 4, 0);
        session->ReleaseReference();
    });
    // Blocks 1 to 3 are not delivered afterwards: confirmations that came without a sink are gone,
    // not kept for the next one.
    EXPECT_EQ(shareSink.Whats(), std::vector<std::string>{"Share(100,4,0)"});
}

}  // namespace
