/*
 * Checks how a user's regulator orders, cuts, holds back and drops outgoing PDUs. The fixture
 * gives a test member a recording connection whose acceptance can be limited, so a test can fill
 * the queues while nothing goes out, then lift the limit and call OnSend to drain them. Helpers
 * encode PDUs into message blocks for SendData, and Sent decodes what the connection recorded into
 * comparable pieces. The test bodies run on the fixture's own thread, and a connection must be
 * attached with UseConnection, or Initialize on a bare regulator, before anything can leave.
 */
#include "Common/sdcommon/CSDUserRegulator.h"

#include <gtest/gtest.h>

#include "Common/sdcommon/pdu/CSDDataPullRqst.h"
#include "Common/sdcommon/pdu/CSDDataPullRspn.h"
#include "Common/sdcommon/pdu/CSDDataPush.h"
#include "Common/sdcommon/pdu/CSDDataSendItem.h"
#include "support/SDEngineFakes.h"
#include "support/ThreadTestUtil.h"

using namespace sdfakes;

namespace {

// One sent PDU reduced to what the tests compare. Block, position and length stay 0 for PDUs that
// are neither pull responses nor pushes.
struct Piece {
    unsigned short type;
    unsigned int blockID;
    unsigned int position;
    unsigned int length;
    bool operator==(const Piece& aOther) const {
        return type == aOther.type && blockID == aOther.blockID && position == aOther.position &&
               length == aOther.length;
    }
};

// GoogleTest finds this operator by argument lookup and uses it to print pieces when a comparison
// fails.
std::ostream& operator<<(std::ostream& aOut, const Piece& aPiece) {
    return aOut << "{" << aPiece.type << " block " << aPiece.blockID << " @" << aPiece.position
                << " +" << aPiece.length << "}";
}

// Byte i is i * 31 + aSeed cut to 8 bits, so seed 5 starts 5, 36, 67. Different seeds keep the
// blocks of one test distinguishable.
std::string Pattern(unsigned int aLength, unsigned int aSeed) {
    std::string bytes(aLength, 0);
    for (unsigned int i = 0; i < aLength; ++i) bytes[i] = static_cast<char>(i * 31 + aSeed);
    return bytes;
}

// A member with a regulator on a recording connection, all on a caller thread of the test's
// (the owner events go to that thread's queue).
class RegulatorTest : public ::testing::Test {
protected:
    // The connection is created but not attached, so each test decides when the regulator gets it.
    void SetUp() override {
        Run([this] {
            m_connection = new RecordingConnection();
            m_member = new TestMember(0x20, nullptr);
        });
    }
    void TearDown() override {
        // References are dropped on the thread that created them, after Destory has shut the
        // member down.
        Run([this] {
            m_member->Destory();
            m_member = nullptr;
            m_connection = nullptr;
        });
        // An empty task gives the thread one more turn, so events queued during the teardown above
        // can run before the fixture goes away.
        Run([] {});
    }
    // An ASSERT inside aFn leaves only the lambda. Code placed after Run in a test would still
    // execute, which is why whole test bodies sit inside it.
    void Run(std::function<void()> aFn) { ASSERT_EQ(0, m_thread.Run(std::move(aFn))); }
    CSDUserRegulator* Regulator() { return m_member->GetRegulator(); }

    // The encoded block stays owned here and is destroyed right after SendData, so whatever the
    // regulator queues must not depend on the caller keeping it.
    int Queue(const CSDPduBase& aPdu) {
        CRtMessageBlock* block = Block(EncodeBytes(aPdu));
        int ret = Regulator()->SendData(*block);
        block->DestroyChained();
        return ret;
    }
    // The data size is passed twice with position 0, so the item covers its whole block and the
    // regulator alone decides the cuts.
    int QueueItem(unsigned int aBlockID, const std::string& aData, SDDataPriority aPriority,
                  unsigned int aFileHandle = 7) {
        CRtMessageBlock* data = Block(aData);
        CSDDataSendItem item(CBrenSID(1), CBrenSID(0x20), aFileHandle, aBlockID,
                             static_cast<unsigned int>(aData.size()), aPriority,
                             static_cast<unsigned int>(aData.size()), 0, data);
        data->DestroyChained();
        return Queue(item);
    }
    // The payload is the four bytes of "push", which is why expected push pieces read position 0,
    // length 4.
    int QueuePush(unsigned int aBlockID, unsigned int aFileHandle = 7) {
        CRtMessageBlock* data = Block("push");
        CSDDataPush push(CBrenSID(1), CBrenSID(0x20), aFileHandle, aBlockID, 4, 0, data);
        data->DestroyChained();
        return Queue(push);
    }
    // A pull request stands for control traffic: it is counted by GetCommandCount, not among the
    // pull items or shares.
    int QueueCommand(unsigned int aBlockID) {
        return Queue(CSDDataPullRqst(CBrenSID(1), CBrenSID(0x20), SD_PRIORITY_NORMAL, 7, aBlockID));
    }

    // What went out, each 405 piece with its block, position and length; other PDUs by type.
    std::vector<Piece> Sent(std::string* aBytes = nullptr) {
        std::vector<Piece> pieces;
        for (const std::string& bytes : m_connection->sent) {
            unsigned short type = TypeOf(bytes);
            if (type == CSDPduBase::TYPE_DATA_PULL_RSPN || type == CSDPduBase::TYPE_DATA_PUSH) {
                // Pushes are decoded through the pull response class too, which relies on both
                // having the same body layout.
                CSDDataPullRspn piece;
                EXPECT_TRUE(DecodeAs(bytes, piece));
                pieces.push_back(
                    Piece{type, piece.GetBlockID(), piece.GetDataPos(), piece.GetDataLen()});
                // Bytes are joined in the order sent, whatever their positions, so a match with
                // the source also needs the pieces to have gone out in order.
                if (aBytes && piece.GetData()) aBytes->append(piece.GetData()->FlattenChained());
            } else {
                pieces.push_back(Piece{type, 0, 0, 0});
            }
        }
        return pieces;
    }

    // Declared first and therefore destroyed last, after the pointers to objects used on it.
    threadtest::TaskThread m_thread;
    CRtAutoPtr<RecordingConnection> m_connection;
    CRtAutoPtr<TestMember> m_member;
};

// While more than 6144 bytes remain, 4096 are cut off; otherwise the rest goes whole. For 20000,
// three cuts leave 7712, still too many, so a fourth leaves 3616. For 10000, one cut leaves 5904,
// which goes as one piece.
TEST_F(RegulatorTest, CutsBlockDataInto4096BytePiecesUntil6144OrFewerRemain) {
    struct Row {
        unsigned int length;
        std::vector<unsigned int> pieces;
    } rows[] = {
        {6144, {6144}},
        {6145, {4096, 2049}},
        {10000, {4096, 5904}},
        {20000, {4096, 4096, 4096, 4096, 3616}},
        {1, {1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.length);
        Run([&] {
            // The rows share one member and connection, so the previous row's pieces must go
            // first.
            m_connection->sent.clear();
            m_member->UseConnection(m_connection.Get());
            std::string data = Pattern(row.length, row.length);
            ASSERT_EQ(0, QueueItem(3, data, SD_PRIORITY_NORMAL));
            std::string received;
            std::vector<Piece> expected;
            unsigned int position = 0;
            for (unsigned int piece : row.pieces) {
                expected.push_back(Piece{CSDPduBase::TYPE_DATA_PULL_RSPN, 3, position, piece});
                position += piece;
            }
            EXPECT_EQ(expected, Sent(&received));
            EXPECT_EQ(data, received);
            // Block pieces are sent with the flag at 1, while the control PDU in the next test
            // carries 0.
            for (int now : m_connection->sendNow) EXPECT_EQ(1, now);
            EXPECT_EQ(0u, Regulator()->GetPullItemCount());
        });
    }
}

TEST_F(RegulatorTest, ControlGoesFirstThenUrgentItemsThenItemsThenPushes) {
    Run([&] {
        m_member->UseConnection(m_connection.Get());
        // With nothing accepted, the PDUs pile up and can be queued in the reverse of the order
        // expected on the wire.
        m_connection->AcceptOnly(0);
        ASSERT_EQ(0, QueuePush(9));
        ASSERT_EQ(0, QueueItem(1, Pattern(100, 1), SD_PRIORITY_NORMAL));
        ASSERT_EQ(0, QueueItem(2, Pattern(100, 2), SD_PRIORITY_HIGHEST));
        ASSERT_EQ(0, QueueCommand(5));
        EXPECT_EQ(1u, Regulator()->GetCommandCount());
        m_connection->AcceptOnly(-1);
        EXPECT_EQ(0, Regulator()->OnSend());
        EXPECT_EQ((std::vector<Piece>{{CSDPduBase::TYPE_DATA_PULL_RQST, 0, 0, 0},
                                      {CSDPduBase::TYPE_DATA_PULL_RSPN, 2, 0, 100},
                                      {CSDPduBase::TYPE_DATA_PULL_RSPN, 1, 0, 100},
                                      {CSDPduBase::TYPE_DATA_PUSH, 9, 0, 4}}),
                  Sent());
        EXPECT_EQ(0, m_connection->sendNow[0]);
    });
}

TEST_F(RegulatorTest, ARefusedPieceResumesAtItsSavedPositionAfterOnSend) {
    Run([&] {
        m_member->UseConnection(m_connection.Get());
        std::string data = Pattern(10000, 5);
        // Only the first 4096 bytes get out. The refusal of the second piece leaves the regulator
        // not ready, and SendData_i returns 10013 until OnSend reopens it.
        m_connection->AcceptOnly(1);
        ASSERT_EQ(0, QueueItem(4, data, SD_PRIORITY_NORMAL));
        EXPECT_EQ(0, Regulator()->IsSendReady());
        EXPECT_EQ(10013, Regulator()->SendData_i());
        // An urgent block queued meanwhile goes before the rest of the first.
        ASSERT_EQ(0, QueueItem(8, Pattern(300, 8), SD_PRIORITY_HIGHEST));
        ASSERT_EQ(0, QueuePush(9));
        m_connection->AcceptOnly(-1);
        EXPECT_EQ(0, Regulator()->OnSend());
        std::string received;
        EXPECT_EQ((std::vector<Piece>{{CSDPduBase::TYPE_DATA_PULL_RSPN, 4, 0, 4096},
                                      {CSDPduBase::TYPE_DATA_PULL_RSPN, 8, 0, 300},
                                      {CSDPduBase::TYPE_DATA_PULL_RSPN, 4, 4096, 5904},
                                      {CSDPduBase::TYPE_DATA_PUSH, 9, 0, 4}}),
                  Sent());
        EXPECT_EQ(1, Regulator()->IsSendReady());
    });
}

TEST_F(RegulatorTest, ClearDataDropsQueuedBlockDataButNeverControl) {
    Run([&] {
        m_member->UseConnection(m_connection.Get());
        m_connection->AcceptOnly(1);
        ASSERT_EQ(0, QueueItem(1, Pattern(10000, 1), SD_PRIORITY_NORMAL, 7));  // partly sent
        ASSERT_EQ(0, QueueItem(2, Pattern(100, 2), SD_PRIORITY_NORMAL, 7));
        ASSERT_EQ(0, QueueItem(1, Pattern(100, 3), SD_PRIORITY_NORMAL, 8));
        ASSERT_EQ(0, QueuePush(2, 7));
        ASSERT_EQ(0, QueuePush(3, 8));
        ASSERT_EQ(0, QueueCommand(1));
        // Removes item 2 and push 2 of file 7. Push 3 and the second item 1 belong to file 8 and
        // stay, as does the partly sent item.
        Regulator()->ClearData(7, 2);
        EXPECT_EQ(2u, Regulator()->GetPullItemCount());
        EXPECT_EQ(1u, Regulator()->GetShareCount());
        // Block 0 stands for the whole file, so the partly sent item goes as well. The command
        // names file 7, block 1, yet remains.
        Regulator()->ClearData(7, 0);
        EXPECT_EQ(1u, Regulator()->GetPullItemCount());
        EXPECT_EQ(1u, Regulator()->GetShareCount());
        EXPECT_EQ(1u, Regulator()->GetCommandCount());
        // Forgets the 4096-byte piece that left before the clearing, so only what survived is
        // compared.
        m_connection->sent.clear();
        m_connection->AcceptOnly(-1);
        EXPECT_EQ(0, Regulator()->OnSend());
        EXPECT_EQ((std::vector<Piece>{{CSDPduBase::TYPE_DATA_PULL_RQST, 0, 0, 0},
                                      {CSDPduBase::TYPE_DATA_PULL_RSPN, 1, 0, 100},
                                      {CSDPduBase::TYPE_DATA_PUSH, 3, 0, 4}}),
                  Sent());
    });
}

TEST_F(RegulatorTest, PdusBeforeInitializeWaitForTheFirstPass) {
    Run([&] {
        CRtAutoPtr<CSDUserRegulator> regulator(new CSDUserRegulator(*m_member.Get()));
        CRtMessageBlock* block = Block(
            EncodeBytes(CSDDataPullRqst(CBrenSID(1), CBrenSID(0x20), SD_PRIORITY_NORMAL, 7, 1)));
        EXPECT_EQ(0, regulator->SendData(*block));
        block->DestroyChained();
        // A null connection is refused without using up the initialization: the next call
        // succeeds, and only a further one gets 10015.
        EXPECT_EQ(10008, regulator->Initialize(nullptr));
        EXPECT_EQ(0, regulator->Initialize(m_connection.Get()));
        EXPECT_EQ(10015, regulator->Initialize(m_connection.Get()));
        // Initialize alone sends nothing; the PDU waits until OnSend makes the first pass.
        EXPECT_TRUE(m_connection->sent.empty());
        EXPECT_EQ(0, regulator->OnSend());
        EXPECT_EQ(1u, m_connection->sent.size());
        regulator->ClearUser();
        EXPECT_EQ(nullptr, regulator->GetSDUser());
    });
}

TEST_F(RegulatorTest, BadPdusAreRefusedAndNothingIsQueued) {
    Run([&] {
        m_member->UseConnection(m_connection.Get());
        // Refusing all sends makes the zero counts below meaningful, since a PDU taken by mistake
        // would stay queued instead of leaving at once.
        m_connection->AcceptOnly(0);
        CRtMessageBlock* tiny = Block("x");
        EXPECT_NE(0, Regulator()->SendData(*tiny));
        tiny->DestroyChained();
        // A data-send item whose send position runs past its data.
        CRtMessageBlock* data = Block(Pattern(100, 1));
        CSDDataSendItem item(CBrenSID(1), CBrenSID(0x20), 7, 1, 100, SD_PRIORITY_NORMAL, 100, 0,
                             data);
        data->DestroyChained();
        std::string bytes = EncodeBytes(item);
        // The item was encoded for 100 bytes of data and then loses its last 50, so its stated
        // lengths promise more than follows.
        bytes.resize(bytes.size() - 50);
        CRtMessageBlock* cut = Block(bytes);
        EXPECT_EQ(10008, Regulator()->SendData(*cut));
        cut->DestroyChained();
        EXPECT_EQ(0u, Regulator()->GetPullItemCount());
        EXPECT_EQ(0u, Regulator()->GetCommandCount());
    });
}

}  // namespace
