/*
 * Runs the file transfer component with three participants on a simulated session bus. An offer
 * stores a file's blocks on the bus and is then announced to everybody; a download retrieves those
 * blocks and reports its progress to a sink. Pending transfers advance when a test turns the bus
 * with Run, while Inject and the direct confirm calls hand a participant one message at a time.
 * The sinks and sessions record what they were told or sent, and the tests judge by these records
 * and by the files left in a temporary directory.
 */
#include "conference/FT/CFt.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Common/apppdu/CFTPduFileBlock.h"
#include "Common/apppdu/CFTPduFileStatus.h"
#include "Common/apppdu/CFTPduSearchFileRequest.h"
#include "Common/apppdu/CFTPduShareFileRequest.h"
#include "support/FtTestParticipant.h"
#include "support/RecordingSessionClient.h"
#include "util/h/RtDefines.h"

namespace {

// The low byte is zero in all three, which lets a test set it to stand for another index on the
// same node.
const unsigned int kNodeA = 0x00010100, kNodeB = 0x00020100, kNodeC = 0x00030100;

std::string Encode(CFTPdu& aPdu) {
    CRtMessageBlock block(aPdu.GetStreamLength());
    CRtByteStreamIntel stream(block);
    aPdu.StreamTo(stream);
    // The stream may have spread over chained blocks, so they are joined into one string.
    return block.FlattenChained();
}

// The PDUs one session sent, decoded, of one type.
std::vector<std::unique_ptr<FtDecoded>> SentOfType(
    const FtSessionBus::Session& aSession, unsigned short aType,
    std::vector<unsigned int>* aDestinations = nullptr) {
    // The destinations are appended in step with the result, so entry i of both belongs to the
    // same message. Pointers taken with As belong to the decoded objects and are good only while
    // the returned vector lives.
    std::vector<std::unique_ptr<FtDecoded>> found;
    for (const auto& sent : aSession.sent) {
        std::unique_ptr<FtDecoded> pdu(new FtDecoded(sent.bytes));
        if (pdu->Type() != aType) continue;
        if (aDestinations) aDestinations->push_back(sent.destination);
        found.push_back(std::move(pdu));
    }
    return found;
}

// Gives each test a fresh directory, bus and three participants. The members are declared in the
// order they depend on each other: the participants are built on the bus and are therefore
// destroyed before it.
class FtComponent : public ::testing::Test {
protected:
    FtComponent() : a(bus, kNodeA, u"Alice"), b(bus, kNodeB, u"Bob"), c(bus, kNodeC, u"Carol") {}

    // A offers a file of aSize bytes and everybody has heard of it.
    int Offer(size_t aSize, const std::string& aName = "report.bin") {
        const std::string path = dir.Path(aName);
        FtWriteFile(path, FtPattern(aSize));
        int handle = 0;
        EXPECT_EQ(RT_OK, a.component.FT_Update_File(path, handle, static_cast<int>(aSize), "desc"));
        // Waits for exactly one announcement at B and at C, so this works for the first offer of a
        // test only. On a second call the condition would hold at once, before the new file had
        // been announced.
        EXPECT_TRUE(Run([&] { return b.sink.infos.size() == 1 && c.sink.infos.size() == 1; }));
        return handle;
    }
    // Returns whether the condition came true within the given turns. Tests also pass a condition
    // that is always false with a small limit, just to let the bus run for a while and then check
    // that nothing happened.
    bool Run(const std::function<bool()>& aDone, int aMaxTurns = 200000) {
        return FtRunUntil(bus, {&a, &b, &c}, aDone, aMaxTurns);
    }

    FtTempDir dir;
    FtSessionBus bus;
    FtParticipant a, b, c;
};

TEST_F(FtComponent, RefusedOffersReportTheirCodeWithTheCallersHandle) {
    const std::string present = dir.Path("present");
    FtWriteFile(present, "abc");
    // The maximum is given in units of 1 << 20 bytes, so 1 allows 1048576 and the first case asks
    // for one byte more. The limit is applied to the size the caller passes: the file on disk has
    // 3 bytes.
    a.component.FT_Set_MaxFileSize(1);
    struct Case {
        const char* name;
        std::string path;
        int size;
        int code;
    } cases[] = {
        {"one byte above the maximum", present, (1 << 20) + 1, 10020},
        {"missing file", dir.Path("missing"), 3, 10021},
        {"negative size", present, -1, RT_ERROR_INVALID_ARG},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.name);
        a.sink.updateResults.clear();
        // 4242 is a value the component did not hand out. Finding it both in the variable and in
        // the sink's report shows that these refusals come before a handle is allocated.
        int handle = 4242;
        EXPECT_EQ(one.code, a.component.FT_Update_File(one.path, handle, one.size, ""));
        EXPECT_EQ(4242, handle);
        ASSERT_EQ(1u, a.sink.updateResults.size());
        EXPECT_EQ(std::make_pair(one.code, 4242), a.sink.updateResults[0]);
    }

    // The handle is allocated before the file is opened, so the caller gets it with the code.
    int allocated = 4242;
    // This path gets past the check that answers 10021 for a missing file and fails when it is
    // opened.
    EXPECT_EQ(10023, a.component.FT_Update_File(dir.Path(""), allocated, 3, ""));
    EXPECT_EQ(std::make_pair(10023, allocated), a.sink.updateResults.back());
    EXPECT_NE(4242, allocated);

    // From here on the session refuses to allocate handles, which gives 10022 and leaves the
    // caller's value alone. The download result at the end of this test relies on the variable
    // still holding 4242.
    a.session.allocResult = RT_ERROR_INVALID_STATE;
    int handle = 4242;
    EXPECT_EQ(10022, a.component.FT_Update_File(present, handle, 3, ""));

    // A component that was not attached to a session answers 10002 to offers and downloads alike,
    // and still tells its sink.
    IFTComponent detached;
    RecordingFtSink sink;
    detached.SetSink(&sink);
    EXPECT_EQ(10002, detached.FT_Update_File(present, handle, 3, ""));
    EXPECT_EQ(10002, detached.FT_DownLoad_File(handle, dir.Path("x")));
    EXPECT_EQ(std::make_pair(10002, 4242), sink.downloadResults.at(0));
}

TEST_F(FtComponent, TheSamePathTwiceAllocatesOneHandle) {
    const std::string path = dir.Path("twice");
    FtWriteFile(path, "abc");
    int first = 0;
    ASSERT_EQ(RT_OK, a.component.FT_Update_File(path, first, 3, ""));
    int second = 77;
    // The second call succeeds without touching the caller's handle, so a caller cannot learn the
    // existing handle from it. The bus's counter confirms the single allocation.
    EXPECT_EQ(RT_OK, a.component.FT_Update_File(path, second, 3, ""));
    EXPECT_EQ(77, second);
    EXPECT_EQ(101u, bus.lastHandle);
}

TEST_F(FtComponent, InitSetsBlockSizeAndMaximumAndRefusesEmptyBlocks) {
    CFt& ft = a.Ft();
    EXPECT_EQ(RT_OK, a.component.FT_init(0, 100, 5));
    // The block size is given in units of 1024 bytes. 100 would be 102400 but is held to 65536,
    // while the 16 used below stays as it is, at 16384.
    EXPECT_EQ(0x10000, ft.GetBlockSize());
    EXPECT_EQ(5ll << 20, ft.GetMaxFileSize());
    EXPECT_EQ(RT_OK, a.component.FT_Set_TransferConfig(0, 16, 5));
    EXPECT_EQ(16 << 10, ft.GetBlockSize());
    EXPECT_EQ(RT_ERROR_INVALID_ARG, a.component.FT_init(0, 0, 5));
    EXPECT_EQ(RT_ERROR_INVALID_ARG, a.component.FT_init(0, -3, 5));
    // The refused calls must leave the earlier block size in force.
    EXPECT_EQ(16 << 10, ft.GetBlockSize());
}

TEST_F(FtComponent, FileInfoOfAnUnknownHandleLeavesTheRecord) {
    tagConfBrenFileInfo info;
    info.m_fileName = "untouched";
    EXPECT_FALSE(a.component.FT_Get_FileInfo(9, info));
    EXPECT_EQ("untouched", info.m_fileName);
}

// 550000 bytes make eight full blocks of 65536, which is 524288, and a ninth of 25712. A file
// block PDU goes out after blocks 4, 8 and 9, that is, at the end of each window of four and at
// the end of the file. The offer follows once, to the whole channel.
TEST_F(FtComponent, NineBlocksGoInWindowsOfFourAndAreAnnouncedOnce) {
    const int handle = Offer(550000);
    std::vector<unsigned int> destinations;
    auto blocks = SentOfType(a.session, CFTPduFileBlock::kType);
    ASSERT_EQ(3u, blocks.size());
    EXPECT_EQ(4u, blocks[0]->As<CFTPduFileBlock>()->GetBlock());
    EXPECT_EQ(8u, blocks[1]->As<CFTPduFileBlock>()->GetBlock());
    EXPECT_EQ(9u, blocks[2]->As<CFTPduFileBlock>()->GetBlock());
    auto offers = SentOfType(a.session, CFTPduShareFileRequest::kType, &destinations);
    ASSERT_EQ(1u, offers.size());
    EXPECT_EQ(unsigned(FtSessionBus::kAllChannel), destinations[0]);
    CFTPduShareFileRequest* offer = offers[0]->As<CFTPduShareFileRequest>();
    EXPECT_EQ(9u, offer->GetBlockCount());
    EXPECT_EQ(550000u, offer->GetFileSize());
    EXPECT_EQ("Alice", offer->GetUserName());
    EXPECT_EQ(100, a.sink.LastUpload(handle));
    EXPECT_EQ(9, a.session.stores);

    ASSERT_EQ(1u, b.sink.infos.size());
    const RecordingFtSink::FileInfo& seen = b.sink.infos[0];
    EXPECT_EQ("report.bin", seen.name);
    // 19 characters is the length of a time such as 2026-12-31 23:00:00.
    EXPECT_EQ(19u, seen.time.size());
    EXPECT_EQ(550000u, seen.size);
    EXPECT_EQ(unsigned(handle), seen.handle);
    EXPECT_EQ("desc", seen.description);
    tagConfBrenFileInfo listed;
    ASSERT_TRUE(b.component.FT_Get_FileInfo(handle, listed));
    EXPECT_EQ("Alice", listed.m_userName);
    // The same file is marked as own at the participant who offered it and not at the one who
    // heard of it.
    EXPECT_EQ(0u, listed.m_own);
    ASSERT_TRUE(a.component.FT_Get_FileInfo(handle, listed));
    EXPECT_EQ(1u, listed.m_own);
}

TEST_F(FtComponent, ThreeBlocksNeedNoSecondWindow) {
    // 196603 bytes still need three blocks, with the last one five bytes short. They fit in the
    // first window, so there is one file block PDU and one offer.
    Offer(3 * 65536 - 5);
    EXPECT_EQ(1u, SentOfType(a.session, CFTPduFileBlock::kType).size());
    EXPECT_EQ(1u, SentOfType(a.session, CFTPduShareFileRequest::kType).size());
}

TEST_F(FtComponent, DownloadsGiveIdenticalFilesAndReachOneHundred) {
    const int handle = Offer(550000);
    const std::string toB = dir.Path("b.out"), toC = dir.Path("c.out");
    EXPECT_EQ(RT_OK, b.component.FT_DownLoad_File(handle, toB));
    EXPECT_EQ(RT_OK, c.component.FT_DownLoad_File(handle, toC));
    // This result is there before the bus has been turned, so the start of a download is reported
    // from within the call itself.
    EXPECT_EQ(std::make_pair(2, handle), b.sink.downloadResults.at(0));
    ASSERT_TRUE(Run(
        [&] { return b.sink.LastDownload(handle) == 100 && c.sink.LastDownload(handle) == 100; }));
    std::string original, atB, atC;
    ASSERT_TRUE(FtReadFile(dir.Path("report.bin"), original));
    ASSERT_TRUE(FtReadFile(toB, atB));
    ASSERT_TRUE(FtReadFile(toC, atC));
    EXPECT_TRUE(original == atB);
    EXPECT_TRUE(original == atC);
}

TEST_F(FtComponent, ACancelHalfwayRemovesOnlyThatPartialFile) {
    a.component.FT_Set_MaxFileSize(64);
    // Forty blocks give the progress enough steps for the cancel to fall between the start and the
    // end.
    const int handle = Offer(40 * 65536);
    const std::string toB = dir.Path("b.out"), toC = dir.Path("c.out");
    // The older file has to survive, which means that a download may not open or empty its target
    // before it is complete.
    FtWriteFile(toB, "B's older file");
    b.component.FT_DownLoad_File(handle, toB);
    c.component.FT_DownLoad_File(handle, toC);
    ASSERT_TRUE(Run([&] { return b.sink.LastDownload(handle) >= 50; }));
    EXPECT_EQ(RT_OK, b.component.FT_Cancel_DownLoadFile(handle));
    ASSERT_TRUE(Run([&] { return c.sink.LastDownload(handle) == 100; }));
    std::string bytes;
    ASSERT_TRUE(FtReadFile(toB, bytes));
    EXPECT_EQ("B's older file", bytes);
    ASSERT_TRUE(FtReadFile(toC, bytes));
    EXPECT_EQ(40u * 65536, bytes.size());
    // The offer, B's old file and C's download: no part file left beside them.
    EXPECT_EQ((std::vector<std::string>{"b.out", "c.out", "report.bin"}), dir.List());
    auto statuses = SentOfType(b.session, CFTPduFileStatus::kType);
    ASSERT_EQ(1u, statuses.size());
    EXPECT_EQ(4, statuses[0]->As<CFTPduFileStatus>()->GetReason());
    tagConfBrenFileInfo stillOffered;
    EXPECT_TRUE(a.component.FT_Get_FileInfo(handle, stillOffered));  // reason 4 withdraws nothing
}

}  // namespace

namespace {

TEST_F(FtComponent, OnlyTheOwnerWithdrawsAFile) {
    a.component.FT_Set_MaxFileSize(64);
    const int handle = Offer(40 * 65536);
    b.component.FT_DownLoad_File(handle, dir.Path("b.out"));
    c.component.FT_DownLoad_File(handle, dir.Path("c.out"));
    ASSERT_TRUE(Run([&] { return b.sink.LastDownload(handle) >= 10; }));

    // C withdraws A's file at B and at A: nothing changes.
    CFTPduFileStatus fake("report.bin", handle, 3);
    bus.Inject(b.session, kNodeC, Encode(fake));
    bus.Inject(a.session, kNodeC, Encode(fake));
    EXPECT_TRUE(b.sink.deleted.empty());
    tagConfBrenFileInfo info;
    EXPECT_TRUE(a.component.FT_Get_FileInfo(handle, info));
    EXPECT_TRUE(b.component.FT_Get_FileInfo(handle, info));

    // When B hears of the withdrawal, its partial file has gone already.
    std::vector<std::string> seenAtDelete{"not called"};
    b.sink.onDelete = [&](int) { seenAtDelete = dir.List(); };
    // The owner's own call goes through the bus, and both others have to hear of it while their
    // downloads are still running.
    EXPECT_EQ(RT_OK, a.component.FT_Delete_File(handle));
    ASSERT_TRUE(Run([&] { return b.sink.deleted.size() == 1 && c.sink.deleted.size() == 1; }));
    // rfind with position 0 returns 0 just for names that begin with b.out, so this also catches a
    // partial file named after the target with something added.
    for (const std::string& name : seenAtDelete) EXPECT_NE(0u, name.rfind("b.out", 0)) << name;
    EXPECT_FALSE(b.component.FT_Get_FileInfo(handle, info));
    EXPECT_FALSE(FtExists(dir.Path("b.out")));
    EXPECT_FALSE(FtExists(dir.Path("c.out")));
    const size_t retrievals = b.session.retrievals;
    // Fifty more turns would bring further retrievals if the download were still queued.
    Run([] { return false; }, 50);
    EXPECT_EQ(retrievals, b.session.retrievals);  // the download ended
}

TEST_F(FtComponent, DeletingADownloadWithdrawsNothingFromOthers) {
    const int handle = Offer(550000);
    b.component.FT_DownLoad_File(handle, dir.Path("b.out"));
    // The same call that withdraws a file at its owner only gives up the download here: one status
    // with reason 4, sent to A alone and not to the channel.
    EXPECT_EQ(RT_OK, b.component.FT_Delete_File(handle));
    std::vector<unsigned int> destinations;
    auto statuses = SentOfType(b.session, CFTPduFileStatus::kType, &destinations);
    ASSERT_EQ(1u, statuses.size());
    EXPECT_EQ(4, statuses[0]->As<CFTPduFileStatus>()->GetReason());
    EXPECT_EQ(kNodeA, destinations[0]);
    // Lets the message arrive, so that a wrong withdrawal would have shown at A or C.
    Run([] { return false; }, 20);
    tagConfBrenFileInfo info;
    EXPECT_TRUE(a.component.FT_Get_FileInfo(handle, info));
    EXPECT_TRUE(c.sink.deleted.empty());
}

TEST_F(FtComponent, AFailedStoreIsStoredAgainBeforeTheFileIsAnnounced) {
    // Set before the offer, because storing begins there. Two failures on top of nine blocks make
    // 11 store calls, and all nine blocks end up on the bus.
    a.session.failStores = 2;
    const int handle = Offer(550000);
    EXPECT_EQ(11, a.session.stores);
    EXPECT_EQ(9u, bus.blocks[handle].size());
    b.component.FT_DownLoad_File(handle, dir.Path("b.out"));
    ASSERT_TRUE(Run([&] { return b.sink.LastDownload(handle) == 100; }));
}

TEST_F(FtComponent, AnEmptyFileIsAnnouncedAtOnceAndDownloadsEmpty) {
    const int handle = Offer(0, "empty");
    EXPECT_EQ(100, a.sink.LastUpload(handle));
    // With no block to fetch, the download is complete when the call returns, so the file and the
    // 100 are checked without turning the bus.
    EXPECT_EQ(RT_OK, b.component.FT_DownLoad_File(handle, dir.Path("b.empty")));
    // Starts out non-empty so that the check below proves the file was really read.
    std::string bytes = "x";
    ASSERT_TRUE(FtReadFile(dir.Path("b.empty"), bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(100, b.sink.LastDownload(handle));
}

// The file name field of an offer holds the name, a question mark and 19 characters of time. The
// tests split it back into the two and show the name exactly as it came, with slashes and control
// characters. The download is written to the path the caller gives.
TEST_F(FtComponent, ReceivedNamesAreShownAndNeverChooseThePath) {
    struct Case {
        const char* text;
        const char* name;
        const char* time;
    } cases[] = {
        {"../../etc/passwd?2026-12-31 23:00:00", "../../etc/passwd", "2026-12-31 23:00:00"},
        {"a/b\x01\x1b[2J?2026-12-31 23:00:00", "a/b\x01\x1b[2J", "2026-12-31 23:00:00"},
        {"short", "short", ""},  // no room for the time: all of it is the name
        {"", "", ""},
    };
    unsigned int handle = 500;
    for (const Case& one : cases) {
        SCOPED_TRACE(one.name);
        ++handle;
        CFTPduShareFileRequest offer(one.text, "d", 5, handle, 0x10000, 1, 1, CBrenSID(kNodeA),
                                     "Alice", 0);
        bus.Inject(b.session, kNodeA, Encode(offer));
        ASSERT_FALSE(b.sink.infos.empty());
        EXPECT_EQ(one.name, b.sink.infos.back().name);
        EXPECT_EQ(one.time, b.sink.infos.back().time);
        // Places the file's only block on the bus by hand. An image starts with nine bytes, two
        // lengths of 4 bytes and a flag, here 5, 5 and 0, followed by the five bytes of data. The
        // explicit 14 is needed because the text contains zero bytes.
        bus.blocks[handle][1] = std::string("\x05\0\0\0\x05\0\0\0\0hello", 14);
        const std::string save = dir.Path("chosen" + std::to_string(handle));
        ASSERT_EQ(RT_OK, b.component.FT_DownLoad_File(handle, save));
        ASSERT_TRUE(Run([&] { return b.sink.LastDownload(handle) == 100; }));
        std::string bytes;
        ASSERT_TRUE(FtReadFile(save, bytes));
        EXPECT_EQ("hello", bytes);
    }
    // Only the chosen files were written, nothing beside them and nothing named as received.
    EXPECT_EQ((std::vector<std::string>{"chosen501", "chosen502", "chosen503", "chosen504"}),
              dir.List());
}

// A block image this engine cannot take is never copied past its size nor written; asking
// again would bring the same stored bytes, so the download ends with its failure told.
TEST_F(FtComponent, ABadBlockImageEndsTheDownloadWithItsFailureTold) {
    // Longer by 100 than nine header bytes and twice the block size of 65536.
    std::string huge(9 + 131072 + 100, '\0');
    huge[0] = 5;
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"longer than an image", huge},
        {"a length beyond what arrived", std::string("\xff\xff\0\0\xff\xff\0\0\0abc", 12)},
        {"the flag not 0", std::string("\x03\0\0\0\x03\0\0\0\x01"
                                       "abc",
                                       12)},
        {"shorter than the header", std::string("\x01\0", 2)},
    };
    CFt& ft = b.Ft();
    int handle = 900;
    // Inside this loop c is the case and hides the fixture's participant of that name.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ++handle;
        CFTPduShareFileRequest offer("f?2026-12-31 23:00:00", "", 5, handle, 0x10000, 1, 2,
                                     CBrenSID(kNodeA), "Alice", 0);
        bus.Inject(b.session, kNodeA, Encode(offer));
        const std::string save = dir.Path("bad" + std::to_string(handle));
        ASSERT_EQ(RT_OK, b.component.FT_DownLoad_File(handle, save));
        std::string bytes = c.bytes;
        // The block is handed straight to the engine without turning the bus, so the bad image is
        // the first thing this download receives.
        ft.OnRetrieveShareDataConfirm(handle, 1, static_cast<unsigned int>(bytes.size()),
                                      reinterpret_cast<unsigned char*>(&bytes[0]));
        ASSERT_FALSE(b.sink.downloadResults.empty());
        EXPECT_EQ(std::make_pair(static_cast<int>(RT_ERROR_INVALID_ARG), handle),
                  b.sink.downloadResults.back());
        // Ended: a good block after it writes nothing, and no partial file is left.
        std::string good("\x05\0\0\0\x05\0\0\0\0hello", 14);
        ft.OnRetrieveShareDataConfirm(handle, 1, 14, reinterpret_cast<unsigned char*>(&good[0]));
        EXPECT_TRUE(b.sink.download[handle].empty());
        EXPECT_FALSE(FtExists(save));
    }
    EXPECT_TRUE(dir.List().empty());

    // Nothing yet is no failure: the same block is asked for again.
    CFTPduShareFileRequest offer("f?2026-12-31 23:00:00", "", 5, 990, 0x10000, 1, 1,
                                 CBrenSID(kNodeA), "Alice", 0);
    bus.Inject(b.session, kNodeA, Encode(offer));
    ASSERT_EQ(RT_OK, b.component.FT_DownLoad_File(990, dir.Path("later")));
    const size_t results = b.sink.downloadResults.size();
    const int before = b.session.retrievals;
    // A length of 0 without data means that the block has not been stored yet.
    ft.OnRetrieveShareDataConfirm(990, 1, 0, nullptr);
    // One item a tick: the ended downloads' first asks go by without a retrieval.
    for (int tick = 0; tick < 10; ++tick) ft.TickPumps();
    // Two retrievals are this download's first ask, still queued when the count was taken, and the
    // repeat. The four ended downloads use up ticks as well, which is why ten are given.
    EXPECT_EQ(before + 2, b.session.retrievals);
    EXPECT_EQ(results, b.sink.downloadResults.size());
}

TEST_F(FtComponent, AFileBlockPduAndUnknownTypesChangeNothing) {
    CFTPduFileBlock block("f", 1, 3);
    bus.Inject(b.session, kNodeA, Encode(block));
    // The first two bytes are a type none of the PDUs has, and the next message is too short to
    // hold a type at all.
    bus.Inject(b.session, kNodeA, std::string("\x10\x10\0\0", 4));
    bus.Inject(b.session, kNodeA, std::string("\x01", 1));
    EXPECT_TRUE(b.sink.infos.empty());
    EXPECT_TRUE(b.session.sent.empty());
}

TEST_F(FtComponent, NamesGoThroughTheCipherAndStayHomeWhenItFails) {
    bus.secured = true;
    const int handle = Offer(1000, "secret.txt");
    auto offers = SentOfType(a.session, CFTPduShareFileRequest::kType);
    ASSERT_EQ(1u, offers.size());
    // Reads the name as it stands in the offer that was sent. B's sink has to show the readable
    // one, so it was turned back on arrival.
    const std::string wire = offers[0]->As<CFTPduShareFileRequest>()->GetFileName();
    EXPECT_EQ(std::string::npos, wire.find("secret"));
    EXPECT_EQ("secret.txt", b.sink.infos.at(0).name);
    // The searches after a drop carry the name through the cipher as well.
    a.session.sink->OnDetach(1);
    a.component.Attach(&a.session);
    // The search goes out on enrolment, so attaching alone is not enough here.
    a.session.Enrolled();
    auto searches = SentOfType(a.session, CFTPduSearchFileRequest::kType);
    ASSERT_EQ(1u, searches.size());
    EXPECT_EQ(std::string::npos,
              searches[0]->As<CFTPduSearchFileRequest>()->GetFileName().find("secret"));

    bus.cipherBroken = true;
    const std::string path = dir.Path("hidden.txt");
    FtWriteFile(path, "abc");
    int second = 0;
    a.component.FT_Update_File(path, second, 3, "");
    Run([] { return false; }, 20);
    // The count is still the one offer from before: when the name cannot go through the cipher,
    // the file is not announced and its handle is reported with the failure.
    EXPECT_EQ(1u, SentOfType(a.session, CFTPduShareFileRequest::kType).size());
    EXPECT_EQ(std::make_pair(RT_ERROR_FAILURE, second), a.sink.updateResults.back());
    // Cancelling an offer fails in the same way while the cipher is broken.
    EXPECT_EQ(RT_ERROR_FAILURE, a.component.FT_Cancel_UpdateFile(handle));
    // Looks at the raw bytes of every message A sent, whatever its type, and not just at the
    // offers.
    for (const auto& sent : a.session.sent) EXPECT_EQ(std::string::npos, sent.bytes.find("hidden"));
}

TEST_F(FtComponent, ADropKeepsTheTransfersAndTheNextEnrolmentGoesOn) {
    a.component.FT_Set_MaxFileSize(64);
    const int handle = Offer(40 * 65536);
    const std::string save = dir.Path("b.out");
    b.component.FT_DownLoad_File(handle, save);
    ASSERT_TRUE(Run([&] { return b.sink.LastDownload(handle) >= 30; }));

    // Detaching with 1 is a drop: the state says so and the transfers stay. Leaving, in the next
    // test, uses 0.
    b.session.sink->OnDetach(1);
    a.session.sink->OnDetach(1);
    EXPECT_EQ(unsigned(FT_STATE_DROPPED), b.Ft().GetState());
    b.component.Attach(&b.session);
    a.component.Attach(&a.session);
    // After the drop, A sends one search for the file it offers, and B's download picks up and has
    // to end with the same content as the original.
    a.session.Enrolled();
    b.session.Enrolled();
    auto searches = SentOfType(a.session, CFTPduSearchFileRequest::kType);
    ASSERT_EQ(1u, searches.size());
    EXPECT_EQ(FT_TYPE_UPLOAD, searches[0]->As<CFTPduSearchFileRequest>()->GetFileType());
    ASSERT_TRUE(Run([&] { return b.sink.LastDownload(handle) == 100; }));
    std::string original, got;
    ASSERT_TRUE(FtReadFile(dir.Path("report.bin"), original));
    ASSERT_TRUE(FtReadFile(save, got));
    EXPECT_TRUE(original == got);

    b.Ft().FireSearchTimer();
    EXPECT_EQ(1u, SentOfType(b.session, CFTPduSearchFileRequest::kType).size());
}

TEST_F(FtComponent, LeavingEndsDownloadsAndRemovesTheirPartialFiles) {
    a.component.FT_Set_MaxFileSize(64);
    const int handle = Offer(40 * 65536);
    b.component.FT_DownLoad_File(handle, dir.Path("b.out"));
    ASSERT_TRUE(Run([&] { return b.sink.LastDownload(handle) >= 10; }));
    // Detaching with 0 ends everything: the file list is emptied and the unfinished download
    // leaves no file at its path.
    b.session.sink->OnDetach(0);
    EXPECT_EQ(unsigned(FT_STATE_LEFT), b.Ft().GetState());
    tagConfBrenFileInfo info;
    EXPECT_FALSE(b.component.FT_Get_FileInfo(handle, info));
    EXPECT_FALSE(FtExists(dir.Path("b.out")));
}

TEST(FtComponentAlone, AttachWithoutASessionAndTypeSeven) {
    IFTComponent component;
    EXPECT_EQ(7, component.GetComponentType());
    EXPECT_EQ(RT_ERROR_INVALID_ARG, component.Attach(nullptr));
    RecordingSessionClient session;
    EXPECT_EQ(RT_OK, component.Attach(&session));
    EXPECT_EQ(1u, session.enrolments.size());
    // The component holds one reference to its session while attached. Detach has to give it back
    // and clear the sink, so that the session keeps no pointer to a component that is gone.
    EXPECT_EQ(1u, session.references);
    component.Detach(0);
    EXPECT_EQ(0u, session.references);
    EXPECT_EQ(nullptr, session.sink);
}

}  // namespace

namespace {

// The facade leaves these calls on the caller's thread while the pumps run on the main one.
TEST_F(FtComponent, CallsFromAnotherThreadMeetTheListsUnderTheLock) {
    a.component.FT_Set_MaxFileSize(64);
    const int handle = Offer(20 * 65536);
    b.component.FT_DownLoad_File(handle, dir.Path("b.out"));
    // Both threads touch these two, so they are atomic.
    std::atomic<bool> done{false};
    std::atomic<int> seen{0};
    std::thread caller([&] {
        tagConfBrenFileInfo info;
        while (!done) {
            if (b.component.FT_Get_FileInfo(handle, info)) ++seen;
            b.component.FT_Set_MaxFileSize(64);
            // The block size and maximum are written again and again with the values already in
            // use, 64 units of 1024 being 65536, so the running download is not disturbed by a
            // change.
            b.component.FT_init(0, 64, 64);
            // A handle not in the list takes the other way through the lookup.
            b.component.FT_Get_FileInfo(handle + 1, info);
        }
    });
    // Both threads at work before the pumps start.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (seen == 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    // The result is kept and checked after the join. An ASSERT here would leave the test while the
    // thread is still running, and destroying a thread that has not been joined ends the program.
    const bool finished = Run([&] { return b.sink.LastDownload(handle) == 100; });
    done = true;
    caller.join();
    EXPECT_TRUE(finished);
    EXPECT_GT(seen.load(), 0);
    std::thread cleaner([&] { b.component.FT_CleanUpFileList(); });
    cleaner.join();
    tagConfBrenFileInfo info;
    EXPECT_FALSE(b.component.FT_Get_FileInfo(handle, info));
}

}  // namespace

namespace {

TEST_F(FtComponent, OnlyTheOfferingNodeOffersAFileAndOffersItAgain) {
    CFTPduShareFileRequest offer("f?2026-12-31 23:00:00", "", 10, 700, 0x10000, 1, 2,
                                 CBrenSID(kNodeA), "Alice", 0);
    bus.Inject(b.session, kNodeA, Encode(offer));
    ASSERT_EQ(RT_OK, b.component.FT_DownLoad_File(700, dir.Path("again")));
    // The download has already sent its answer to the offerer by now, so anything beyond this
    // count comes from the offers injected next.
    const size_t sentBefore = b.session.sent.size();

    CFTPduShareFileRequest fromC("f?2026-12-31 23:00:00", "", 10, 700, 0x10000, 1, 2,
                                 CBrenSID(kNodeC), "Carol", 0);
    // C offers the handle that A's file already has. B neither answers nor tells its sink.
    bus.Inject(b.session, kNodeC, Encode(fromC));
    EXPECT_EQ(sentBefore, b.session.sent.size());
    EXPECT_EQ(1u, b.sink.infos.size());

    // Nor may another node offer a file in the offerer's name.
    CFTPduShareFileRequest forged("g?2026-12-31 23:00:00", "", 10, 701, 0x10000, 1, 2,
                                  CBrenSID(kNodeA), "Alice", 0);
    // Here the PDU names A, but the message arrived from C. Since sender and content disagree,
    // handle 701 stays unknown and cannot be downloaded.
    bus.Inject(b.session, kNodeC, Encode(forged));
    EXPECT_EQ(1u, b.sink.infos.size());
    EXPECT_NE(RT_OK, b.component.FT_DownLoad_File(701, dir.Path("forged")));

    const unsigned int movedA = kNodeA | 0x01;  // the same node, another index
    CFTPduShareFileRequest again("f?2026-12-31 23:00:00", "", 10, 700, 0x10000, 1, 2,
                                 CBrenSID(movedA), "Alice", 0);
    // The repeated offer is shown to the sink a second time and is answered at the new address it
    // names, so that the running download can go on with the offerer there.
    bus.Inject(b.session, kNodeA, Encode(again));
    EXPECT_EQ(2u, b.sink.infos.size());
    std::vector<unsigned int> destinations;
    // Type 4098 is 0x1002, the answer B sends to the node that offers a file.
    auto responses = SentOfType(b.session, 4098, &destinations);
    ASSERT_EQ(2u, responses.size());  // the download's and the one for the offer again
    EXPECT_EQ(movedA, destinations.back());
}

}  // namespace
