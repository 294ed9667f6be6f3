#include "Common/sdcommon/CSDGroup.h"

#include <gtest/gtest.h>

#include "Common/sdcommon/CRetrieveItem.h"
#include "Common/sdcommon/pdu/CSDDataInfoNotify.h"
#include "Common/sdcommon/pdu/CSDDataPullAbort.h"
#include "Common/sdcommon/pdu/CSDDataPullRqst.h"
#include "Common/sdcommon/pdu/CSDDataPullRspn.h"
#include "Common/sdcommon/pdu/CSDDataPullRspnFail.h"
#include "Common/sdcommon/pdu/CSDDataSendItem.h"
#include "Common/sdcommon/pdu/CSDFileInfoUpdate.h"
#include "support/FileCacheFixture.h"
#include "support/LogCapture.h"
#include "support/SDEngineFakes.h"
#include "util/framework/RtInetAddr.h"

using namespace sdfakes;

namespace {

size_t Count(const std::string& aText, const std::string& aWord) {
    size_t count = 0;
    for (size_t at = aText.find(aWord); at != std::string::npos; at = aText.find(aWord, at + 1))
        ++count;
    return count;
}

const unsigned int kFile = 7;
const unsigned int kLocal = 0x10;

std::string Pattern(unsigned int aLength, unsigned int aSeed) {
    std::string bytes(aLength, 0);
    for (unsigned int i = 0; i < aLength; ++i) bytes[i] = static_cast<char>(i * 13 + aSeed);
    return bytes;
}

// A group base on the file cache's caller thread, with one file of 64 blocks and members that
// record what they are sent.
class GroupTest : public FileCacheFixture {
protected:
    void SetUp() override {
        FileCacheFixture::SetUp();
        OnCaller([this] {
            m_group = new TestGroup();
            m_group->SetLocalID(kLocal);
            m_group->OnUpdateFileInfo({FileInfo(tagFileInfo::FFLAG_TEMPORARY, 1, 64)});
            m_a = Join(0x21);
            m_b = Join(0x22);
        });
    }
    void TearDown() override {
        OnCaller([this] {
            m_group->Destory();
            m_a = nullptr;
            m_b = nullptr;
            m_group = nullptr;
        });
        FileCacheFixture::TearDown();
    }

    TestMember* Join(unsigned int aId, int aAuthorized = 1) {
        TestMember* member = new TestMember(aId, m_group.Get(), aAuthorized);
        m_group->OnUserJoin(member);
        return member;
    }

    int Deliver(const CSDPduBase& aPdu) {
        CRtMessageBlock* block = Block(EncodeBytes(aPdu));
        int ret = m_group->ProcessShareData(aPdu.GetType(), *block);
        block->DestroyChained();
        return ret;
    }
    int Pull(TestMember* aFrom, unsigned int aBlockID,
             SDDataPriority aPriority = SD_PRIORITY_NORMAL) {
        return Deliver(
            CSDDataPullRqst(aFrom->GetNodeID(), CBrenSID(kLocal), aPriority, kFile, aBlockID));
    }
    int Piece(TestMember* aFrom, unsigned int aBlockID, unsigned int aBlockLen, unsigned int aPos,
              const std::string& aBytes) {
        CRtMessageBlock* data = Block(aBytes);
        CSDDataPullRspn piece(aFrom->GetNodeID(), CBrenSID(kLocal), kFile, aBlockID, aBlockLen,
                              aPos, data);
        data->DestroyChained();
        return Deliver(piece);
    }
    IFMBlock* CompleteBlock(unsigned int aBlockID, const std::string& aBytes) {
        IFMBlock* block = m_group->GetFMBlock(kFile, aBlockID, 1);
        CRtMessageBlock* data = Block(aBytes);
        EXPECT_EQ(0, block->WriteData(static_cast<unsigned int>(aBytes.size()), 0, *data));
        data->DestroyChained();
        return block;
    }

    static std::vector<unsigned short> Types(const TestMember* aMember) {
        std::vector<unsigned short> types;
        for (const std::string& bytes : aMember->sent) types.push_back(TypeOf(bytes));
        return types;
    }
    static int FailReason(const std::string& aBytes) {
        CSDDataPullRspnFail fail;
        EXPECT_TRUE(DecodeAs(aBytes, fail));
        return fail.GetResult();
    }

    CRtAutoPtr<TestGroup> m_group;
    CRtAutoPtr<TestMember> m_a;
    CRtAutoPtr<TestMember> m_b;
    CRtAutoPtr<TestMember> m_c;
};

TEST_F(GroupTest, DispatchDecodesOnlyTheBlockTypesAndRefusesCutPdus) {
    OnCaller([&] {
        CRtMessageBlock* empty = Block(std::string(40, '\0'));
        EXPECT_EQ(10004, m_group->ProcessShareData(CSDPduBase::TYPE_DATA_INFO_NOTIFY, *empty));
        EXPECT_EQ(10004, m_group->ProcessShareData(CSDPduBase::TYPE_DATA_OWNN_NOTIFY, *empty));
        empty->DestroyChained();
        std::string bytes = EncodeBytes(
            CSDDataPullRqst(m_a->GetNodeID(), CBrenSID(kLocal), SD_PRIORITY_NORMAL, kFile, 1));
        bytes.resize(bytes.size() - 3);
        CRtMessageBlock* cut = Block(bytes);
        EXPECT_EQ(10008, m_group->ProcessShareData(CSDPduBase::TYPE_DATA_PULL_RQST, *cut));
        cut->DestroyChained();
        EXPECT_TRUE(m_a->sent.empty());
    });
}

TEST_F(GroupTest, FileUpdatesKeepTheFirstRecordOfAHandleAndReplayTheWaitingRetrieves) {
    OnCaller([&] {
        tagFileInfo five = FileInfo(1), three = FileInfo(1), fiveAgain = FileInfo(1);
        five.fileHandle = 5;
        three.fileHandle = 3;
        fiveAgain.fileHandle = 5;
        fiveAgain.fileName = "other.pdf";
        m_group->WaitForFile(CBrenSID(0x99), 3, 12, SD_PRIORITY_HIGH);
        m_group->WaitForFile(CBrenSID(0x98), 8, 1, SD_PRIORITY_NORMAL);
        m_group->WaitForFile(CBrenSID(0x97), 3, 4, SD_PRIORITY_NORMAL);
        m_group->OnUpdateFileInfo({five, three, fiveAgain});
        const std::vector<tagFileInfo>& infos = m_group->GetFileInfos();
        ASSERT_EQ(3u, infos.size());
        EXPECT_EQ(kFile, infos[0].fileHandle);
        EXPECT_EQ(5u, infos[1].fileHandle);
        EXPECT_EQ(3u, infos[2].fileHandle);
        EXPECT_EQ("slides.pdf", std::string(m_group->GetFileInfo(5)->fileName));
        // Both retrieves of the file, in the order asked; the other file's still waits.
        ASSERT_EQ(2u, m_group->retrieves.size());
        EXPECT_EQ(CBrenSID(0x99), m_group->retrieves[0].requester);
        EXPECT_EQ(3u, m_group->retrieves[0].fileHandle);
        EXPECT_EQ(12u, m_group->retrieves[0].blockID);
        EXPECT_EQ(SD_PRIORITY_HIGH, m_group->retrieves[0].priority);
        EXPECT_EQ(CBrenSID(0x97), m_group->retrieves[1].requester);
        EXPECT_EQ(4u, m_group->retrieves[1].blockID);
        EXPECT_EQ(1u, m_group->WaitingForFiles());
        tagFileInfo nine = FileInfo(1);
        nine.fileHandle = 9;
        m_group->OnUpdateFileInfo({nine});
        EXPECT_EQ(2u, m_group->retrieves.size());

        // Removing one keeps the others' order and detaches it from every member.
        m_a->AttachFile(5);
        m_group->RemoveFile(5);
        ASSERT_EQ(3u, m_group->GetFileInfos().size());
        EXPECT_EQ(3u, m_group->GetFileInfos()[1].fileHandle);
        EXPECT_EQ(nullptr, m_group->GetFileInfo(5));
        EXPECT_EQ(0u, m_a->GetAttachedFiles().count(5));
        EXPECT_EQ((std::vector<std::pair<unsigned int, unsigned int>>{{5, 0}}), m_a->cleared);
    });
}

// Records come from the server without end: the group keeps no more than the cache holds
// files, refuses the rest with one error line per update, and the cache makes no more files.
TEST_F(GroupTest, FileRecordsStopAtTheCachesFileLimitWithOneErrorLine) {
    const size_t kLimit = CFileManager::cmax_check_files;
    OnCaller([&] {
        std::vector<tagFileInfo> records;
        records.reserve(kLimit + 3);
        tagFileInfo record = FileInfo(1);
        for (unsigned int handle = 1000; records.size() < kLimit + 3; ++handle) {
            record.fileHandle = handle;
            CoCreateFMFileID(record.fileID);
            records.push_back(record);
        }
        LogCapture log;
        m_group->OnUpdateFileInfo(records);
        EXPECT_EQ(kLimit, m_group->GetFileInfos().size());
        EXPECT_NE(nullptr, m_group->GetFileInfo(records[kLimit - 2].fileHandle));
        EXPECT_EQ(nullptr, m_group->GetFileInfo(records[kLimit - 1].fileHandle));
        EXPECT_EQ(1u, Count(log.Error(), "CSDGroup::OnUpdateFileInfo, file records refused: 4,"));

        IFMFile* file = nullptr;
        EXPECT_EQ(10007, Manager()->CreateFile(file, FileInfo(1)));
        EXPECT_EQ(nullptr, file);
        EXPECT_TRUE(log.ErrorHas("CFileManager::CreateFile, refused, the cache holds 131072"));

        // A record of a known handle is no new record.
        m_group->OnUpdateFileInfo({records[0]});
        EXPECT_EQ(1u, Count(log.Error(), "file records refused"));
        m_group->RemoveFile(records[0].fileHandle);
        m_group->OnUpdateFileInfo({records[kLimit]});
        EXPECT_NE(nullptr, m_group->GetFileInfo(records[kLimit].fileHandle));
    });
}

TEST_F(GroupTest, ASecondMemberUnderAnIdReplacesAndDestroysTheFirst) {
    OnCaller([&] {
        m_group->OnUserJoin(m_a.Get());
        EXPECT_EQ(2u, m_group->GetUserCount());
        EXPECT_EQ(0, m_a->destroyed);
        CRtAutoPtr<TestMember> twin(new TestMember(0x21, m_group.Get()));
        m_group->OnUserJoin(twin.Get());
        EXPECT_EQ(1, m_a->destroyed);
        EXPECT_EQ(twin.Get(), m_group->FindSDUser(CBrenSID(0x21)));
        m_group->OnUserLeav(m_a.Get());  // another object, the same id
        EXPECT_EQ(nullptr, m_group->FindSDUser(CBrenSID(0x21)));
        EXPECT_EQ(1u, m_group->GetUserCount());
        m_group->OnUserJoin(nullptr);
        EXPECT_EQ(1u, m_group->GetUserCount());
    });
}

TEST_F(GroupTest, AServedPullOfABlockInMemoryIsOneDataSendItemOfTheWholeBlock) {
    OnCaller([&] {
        std::string bytes = Pattern(20000, 3);
        IFMBlock* block = CompleteBlock(2, bytes);
        EXPECT_EQ(0, Pull(m_a.Get(), 2, SD_PRIORITY_HIGHEST));
        ASSERT_EQ((std::vector<unsigned short>{CSDPduBase::TYPE_DATA_SEND_ITEM}), Types(m_a.Get()));
        CSDDataSendItem item;
        ASSERT_TRUE(DecodeAs(m_a->sent[0], item));
        EXPECT_EQ(kFile, item.GetFileHandle());
        EXPECT_EQ(2u, item.GetBlockID());
        EXPECT_EQ(20000u, item.GetBlockLen());
        EXPECT_EQ(0u, item.sendPos);
        EXPECT_EQ(20000u, item.m_sendLen);
        EXPECT_TRUE(item.IsUrgent());
        EXPECT_EQ(bytes, std::string(item.GetData()->FlattenChained()));
        EXPECT_EQ(CBrenSID(kLocal), item.GetsrcID());
        EXPECT_EQ(m_a->GetNodeID(), item.GetdstID());
        EXPECT_TRUE(block->GetRetrieves().empty());
    });
}

TEST_F(GroupTest, PullsThatCannotBeServedAnswerAFailureWithTheirReason) {
    OnCaller([&] {
        // A file the group does not know, and a block the file does not describe.
        EXPECT_EQ(0, Deliver(CSDDataPullRqst(m_a->GetNodeID(), CBrenSID(kLocal), SD_PRIORITY_NORMAL,
                                             99, 1)));
        EXPECT_EQ(0, Pull(m_a.Get(), 65));
        EXPECT_EQ(nullptr, m_group->GetFMBlock(kFile, 65, 0));
        // A block this client does not hold and no peer to name.
        EXPECT_EQ(0, Pull(m_a.Get(), 3));
        ASSERT_EQ(3u, m_a->sent.size());
        EXPECT_EQ(10011, FailReason(m_a->sent[0]));
        EXPECT_EQ(10011, FailReason(m_a->sent[1]));
        EXPECT_EQ(10009, FailReason(m_a->sent[2]));
        EXPECT_TRUE(m_group->GetFMBlock(kFile, 3, 0)->GetRetrieves().empty());
    });
}

TEST_F(GroupTest, PullsAreServedOnlyToAuthenticatedMembers) {
    OnCaller([&] {
        CompleteBlock(2, Pattern(100, 1));
        CRtAutoPtr<TestMember> stranger(Join(0x30, 0));
        EXPECT_EQ(10011, Pull(stranger.Get(), 2));
        EXPECT_TRUE(stranger->sent.empty());
        // A source id that is no member at all.
        EXPECT_EQ(10011, Deliver(CSDDataPullRqst(CBrenSID(0x77), CBrenSID(kLocal),
                                                 SD_PRIORITY_NORMAL, kFile, 2)));
        EXPECT_TRUE(m_group->GetFMBlock(kFile, 2, 0)->GetRetrieves().empty());
    });
}

TEST_F(GroupTest, ABlockOnlyOnDiskIsReadOnceForEveryWaitingPull) {
    std::string bytes = Pattern(5000, 9);
    OnCaller([&] { CompleteBlock(4, bytes); });
    Settle();
    AdvanceMs(240001);
    Tick();
    OnCaller([&] {
        IFMBlock* block = m_group->GetFMBlock(kFile, 4, 0);
        ASSERT_FALSE(block->IsInMemory());
        m_c = Join(0x23);
        EXPECT_EQ(0, Pull(m_a.Get(), 4));
        EXPECT_EQ(0, Pull(m_b.Get(), 4, SD_PRIORITY_HIGHEST));
        EXPECT_EQ(0, Pull(m_c.Get(), 4));
        // A repeated pull of a member joins its waiting one and only raises the priority.
        EXPECT_EQ(0, Pull(m_a.Get(), 4, SD_PRIORITY_HIGH));
        EXPECT_EQ(1u, m_group->GetAsyncReadCount());
        ASSERT_EQ(3u, block->GetRetrieves().size());
        EXPECT_EQ(SD_PRIORITY_HIGH, block->GetRetrieves().front().m_priority);
        EXPECT_TRUE(m_a->sent.empty());
    });
    Settle();
    OnCaller([&] {
        EXPECT_EQ(0u, m_group->GetAsyncReadCount());
        EXPECT_TRUE(m_group->GetFMBlock(kFile, 4, 0)->GetRetrieves().empty());
        for (TestMember* member : {m_a.Get(), m_b.Get(), m_c.Get()}) {
            ASSERT_EQ(1u, member->sent.size());
            CSDDataSendItem item;
            ASSERT_TRUE(DecodeAs(member->sent[0], item));
            EXPECT_EQ(bytes, std::string(item.GetData()->FlattenChained()));
        }
        CSDDataSendItem first;
        ASSERT_TRUE(DecodeAs(m_a->sent[0], first));
        EXPECT_EQ(SD_PRIORITY_HIGH, first.GetPriority());
        m_c = nullptr;
    });
}

TEST_F(GroupTest, PiecesFillTheBlockAndOnlyTheLastIsReported) {
    OnCaller([&] {
        m_group->GetFMBlock(kFile, 5, 1);
        std::string bytes = Pattern(10000, 4);
        EXPECT_EQ(0, Piece(m_a.Get(), 5, 10000, 0, bytes.substr(0, 4096)));
        EXPECT_TRUE(m_group->pullResults.empty());
        EXPECT_EQ(0, Piece(m_a.Get(), 5, 10000, 4096, bytes.substr(4096)));
        ASSERT_EQ(1u, m_group->pullResults.size());
        EXPECT_EQ(5u, m_group->pullResults[0].blockID);
        EXPECT_EQ(0, m_group->pullResults[0].result);
        EXPECT_EQ(m_a.Get(), m_group->pullResults[0].user);
        IFMBlock* block = m_group->GetFMBlock(kFile, 5, 0);
        EXPECT_TRUE(block->IsComplete());
        EXPECT_EQ(bytes, std::string(block->GetWholeData()->FlattenChained()));
    });
}

TEST_F(GroupTest, PiecesFromAnyoneNotAskedAreRefusedAndTheBlockIsUntouched) {
    OnCaller([&] {
        m_group->GetFMBlock(kFile, 5, 1);
        m_group->expected = [this](IFMBlock*, CSDUser* aUser) { return aUser == m_a.Get(); };
        CRtAutoPtr<TestMember> stranger(Join(0x30, 0));
        EXPECT_EQ(10011, Piece(m_b.Get(), 5, 100, 0, Pattern(100, 1)));
        EXPECT_EQ(10011, Piece(stranger.Get(), 5, 100, 0, Pattern(100, 1)));
        // A block that nobody here asked for is not made by a piece.
        EXPECT_EQ(10011, Piece(m_a.Get(), 6, 100, 0, Pattern(100, 1)));
        EXPECT_EQ(nullptr, m_group->GetFMBlock(kFile, 6, 0));
        IFMBlock* block = m_group->GetFMBlock(kFile, 5, 0);
        EXPECT_EQ(0u, block->GetBlockPos());
        EXPECT_TRUE(m_group->pullResults.empty());
        // Oversized and overrunning pieces from the right member are refused by the block.
        EXPECT_NE(0, Piece(m_a.Get(), 5, 100, 50, Pattern(100, 1)));
        EXPECT_NE(0, Piece(m_a.Get(), 5, 0x7FFFFFFF, 0, Pattern(100, 1)));
        EXPECT_EQ(0u, block->GetBlockPos());
        EXPECT_EQ(0, Piece(m_a.Get(), 5, 100, 0, Pattern(100, 1)));
        EXPECT_TRUE(block->IsComplete());
    });
}

TEST_F(GroupTest, AFailureAndAbortsEndWhatTheyName) {
    OnCaller([&] {
        m_group->GetFMBlock(kFile, 5, 1);
        EXPECT_EQ(
            0, Deliver(CSDDataPullRspnFail(m_a->GetNodeID(), CBrenSID(kLocal), kFile, 5, 10009)));
        ASSERT_EQ(1u, m_group->pullResults.size());
        EXPECT_EQ(10009, m_group->pullResults[0].result);
        // For a block not cached: only logged.
        EXPECT_EQ(
            0, Deliver(CSDDataPullRspnFail(m_a->GetNodeID(), CBrenSID(kLocal), kFile, 40, 10009)));
        EXPECT_EQ(1u, m_group->pullResults.size());

        // An abort of a block whose pull still waits removes it and clears nothing.
        IFMBlock* block = m_group->GetFMBlock(kFile, 5, 0);
        block->AddRetrieve(m_a.Get(), SD_PRIORITY_NORMAL);
        EXPECT_EQ(0, Deliver(CSDDataPullAbort(m_a->GetNodeID(), CBrenSID(kLocal), kFile, 5, 0)));
        EXPECT_TRUE(block->GetRetrieves().empty());
        EXPECT_TRUE(m_a->cleared.empty());
        // Already queued: the member's queued data of the block goes.
        EXPECT_EQ(0, Deliver(CSDDataPullAbort(m_a->GetNodeID(), CBrenSID(kLocal), kFile, 5, 0)));
        EXPECT_EQ((std::vector<std::pair<unsigned int, unsigned int>>{{kFile, 5}}), m_a->cleared);
        // A file abort detaches the member from the file.
        m_a->AttachFile(kFile);
        EXPECT_EQ(0, Deliver(CSDDataPullAbort(m_a->GetNodeID(), CBrenSID(kLocal), kFile, 0, 1)));
        EXPECT_EQ(0u, m_a->GetAttachedFiles().count(kFile));
        EXPECT_EQ(10011, Deliver(CSDDataPullAbort(CBrenSID(0x77), CBrenSID(kLocal), kFile, 5, 0)));
    });
}

TEST_F(GroupTest, AWholeBlockThatWentOutRecordsThePullerAsOwner) {
    OnCaller([&] {
        CRtAutoPtr<RecordingConnection> connection(new RecordingConnection());
        m_a->UseConnection(connection.Get());
        CompleteBlock(2, Pattern(9000, 2));
        EXPECT_EQ(0, Pull(m_a.Get(), 2));
        EXPECT_EQ(2u, connection->sent.size());
        EXPECT_FALSE(m_group->GetFMBlock(kFile, 2, 0)->HasOwner());
    });
    // The owner is recorded by an event after the send pass.
    OnCaller([&] {
        IFMBlock* block = m_group->GetFMBlock(kFile, 2, 0);
        EXPECT_EQ(m_a.Get(), block->GetOwner());
        EXPECT_EQ(1u, m_a->GetAttachedFiles().count(kFile));
        // Detaching drops the ownership; a valid block is not reported as orphaned.
        m_a->DetachFile(kFile);
        EXPECT_FALSE(block->HasOwner());
        EXPECT_TRUE(m_group->orphaned.empty());
    });
}

TEST_F(GroupTest, DestoryCancelsReadsDestroysMembersAndKeepsTheRecords) {
    OnCaller([&] { CompleteBlock(4, Pattern(3000, 1)); });
    Settle();
    AdvanceMs(240001);
    Tick();
    OnCaller([&] {
        EXPECT_EQ(0, Pull(m_a.Get(), 4));
        EXPECT_EQ(1u, m_group->GetAsyncReadCount());
        m_group->Destory();
        EXPECT_EQ(0u, m_group->GetAsyncReadCount());
        EXPECT_EQ(0u, m_group->GetUserCount());
        EXPECT_EQ(1, m_a->destroyed);
        EXPECT_EQ(1, m_b->destroyed);
        EXPECT_EQ(0, m_a->IsAuthorized());
        EXPECT_EQ(nullptr, m_group->GetFileInfo(kFile));
        EXPECT_EQ(1u, m_group->GetFileInfos().size());
    });
    Settle();
    EXPECT_TRUE(m_a->sent.empty());
}

TEST_F(GroupTest, ARetrieveRecordCountsItsRetriesAndRaisesItsPriority) {
    OnCaller([&] {
        CRtAutoPtr<CRetrieveItem> item(new CRetrieveItem(m_group->GetFMBlock(kFile, 8, 1), kFile));
        EXPECT_EQ(BLOCK_STATUS_WAITING, item->GetStatus());
        for (int round = 1; round <= 4; ++round) {
            item->SetStatus(BLOCK_STATUS_ASKING);
            item->SetStatus(BLOCK_STATUS_ASKING);  // already asking: not counted
            EXPECT_EQ(round, item->GetRetry());
            EXPECT_EQ(round < 4 ? SD_PRIORITY_NORMAL : SD_PRIORITY_HIGH, item->GetPriority());
            item->SetStatus(BLOCK_STATUS_WAITING);
        }
        item->SetCurRetrieve(m_a.Get());
        EXPECT_EQ(BLOCK_STATUS_ASKING, item->GetStatus());
        EXPECT_NE(0u, item->GetStartTick());
        EXPECT_EQ(m_a.Get(), item->GetCurRetrieve());
        item->SetCurRetrieve(nullptr);
        EXPECT_EQ(BLOCK_STATUS_WAITING, item->GetStatus());
        EXPECT_EQ(0u, item->GetStartTick());

        CRtAutoPtr<CRetrieveItem> urgent(new CRetrieveItem(CompleteBlock(9, "done"), kFile));
        EXPECT_EQ(BLOCK_STATUS_COMPLETE, urgent->GetStatus());
        urgent->SetPriority(SD_PRIORITY_HIGHEST);
        for (int i = 0; i < 5; ++i) {
            urgent->SetStatus(BLOCK_STATUS_ASKING);
            urgent->SetStatus(BLOCK_STATUS_WAITING);
        }
        EXPECT_EQ(SD_PRIORITY_HIGHEST, urgent->GetPriority());
        EXPECT_EQ(1, urgent->IsUrgent());
        urgent->SetCurRetrieve(m_a.Get());
        urgent->SetCurRetrieve(nullptr);
        EXPECT_EQ(BLOCK_STATUS_COMPLETE, urgent->GetStatus());
        EXPECT_EQ(0, item->IsTimeOut());
        EXPECT_NE(std::string::npos, std::string(item->GetDumpInfo()).find("BlockID: 8"));
    });
}

TEST_F(GroupTest, MembersAreDetachedFileByFileInOrderOnDestory) {
    OnCaller([&] {
        CRtAutoPtr<RecordingConnection> connection(new RecordingConnection());
        m_b->UseConnection(connection.Get());
        m_b->AttachFile(7);
        m_b->AttachFile(3);
        m_b->AttachFile(5);
        m_b->AttachFile(5);
        m_b->DetachFile(11);  // not attached: nothing at all
        EXPECT_TRUE(m_b->cleared.empty());
        m_b->Destory();
        EXPECT_EQ((std::vector<std::pair<unsigned int, unsigned int>>{{3, 0}, {5, 0}, {7, 0}}),
                  m_b->cleared);
        EXPECT_EQ(nullptr, m_b->GetRegulator());
        EXPECT_EQ(nullptr, m_b->GetGroup());
        m_b->Destory();
        EXPECT_EQ(3u, m_b->cleared.size());
    });
}

TEST(SDUserTest, PublicWhenTheAddressIsTheExternalOne) {
    CRtAutoPtr<TestMember> member(new TestMember(1, nullptr));
    EXPECT_EQ(0, member->IsPublic());
    unsigned int ip = 0;
    ASSERT_TRUE(CRtInetAddr::IpAddrStringTo4Bytes("10.0.0.5", ip));
    member->SetAddress(TransportAddress("10.0.0.5", 80, NET_PROTOCOL_TCP));
    member->SetExternalIP(ip);
    EXPECT_EQ(1, member->IsPublic());
    member->SetAddress(TransportAddress("10.0.0.6", 80, NET_PROTOCOL_TCP));
    EXPECT_EQ(0, member->IsPublic());
    CRtAutoPtr<TestMember> bare(new TestMember(2, nullptr));
    bare->SetExternalIP(0);
    EXPECT_EQ(1, bare->IsPublic());
}

}  // namespace
