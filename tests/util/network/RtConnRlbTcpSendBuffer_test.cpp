/*
 * Drives the send buffer with a fake transport and owner and compares what reaches the transport
 * byte for byte. AddData queues a payload; SendBuffer encodes the queue with the owner's received
 * count and hands it over; bytes the transport leaves wait until SendEncodedData takes them or
 * ReleaseEncodedData drops them. PDUs of type 0x47 are kept beyond that until OnRecvAck covers
 * them, and OnReconnect sends the uncovered ones again ahead of the queue. Tests change the
 * budget, the failure or the owner's transport between calls to play a slow, broken or new link.
 */
#include "util/network/RtConnRlbTcpSendBuffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "support/RlbTcpTestUtil.h"
#include "util/h/RtConnectionInterface.h"

namespace {

// Takes bytes as a TCP transport does: while its budget lasts it takes whole chains and leaves
// their read positions alone; the send that exhausts it takes what fits, moves the read
// positions over that and answers RT_ERROR_PARTIAL_DATA.
class FakeTransport : public IRtTransport {
public:
    std::string wire;
    // Bytes still to be taken over all later sends; each send lowers it, and once it is 0 the
    // transport stays blocked until the test raises it.
    size_t budget = std::numeric_limits<size_t>::max();
    RtResult failure = RT_OK;
    int calls = 0;

    uint32_t AddReference() override { return 1; }
    uint32_t ReleaseReference() override { return 1; }
    RtResult OpenWithSink(IRtTransportSink*) override { return RT_OK; }
    IRtTransportSink* GetSink() override { return nullptr; }
    RtResult SetOption(unsigned int, void*) override { return RT_ERROR_NOT_IMPLEMENTED; }
    RtResult GetOption(unsigned int, void*) override { return RT_ERROR_NOT_IMPLEMENTED; }
    RtResult Disconnect(int) override { return RT_OK; }

    RtResult SendData(CRtMessageBlock& data, int sendNow, int handOver, DataPriority priority,
                      int needAck) override {
        ++calls;
        EXPECT_EQ(1, sendNow);
        EXPECT_EQ(0, handOver);
        EXPECT_EQ(DP_MEDIUM, priority);
        EXPECT_EQ(1, needAck);
        // Leaves before touching the data, so a failed send takes no byte and the buffer must
        // still hold them all.
        if (failure != RT_OK) return failure;
        size_t length = data.GetChainedLength();
        if (length <= budget) {
            wire += data.FlattenChained();
            budget -= length;
            return RT_OK;
        }
        std::string taken(budget, '\0');
        // With a budget of 3 and an 11-byte PDU this moves the read position by 3 and leaves 8
        // bytes for the next send.
        if (budget > 0) data.Read(&taken[0], static_cast<unsigned>(budget));
        wire += taken;
        budget = 0;
        return RT_ERROR_PARTIAL_DATA;
    }
};

class FakeOwner : public IRtConnRlbTcpSendBufferOwner {
public:
    FakeOwner(FakeTransport* aTransport, uint32_t aType) : transport(aTransport), connType(aType) {}

    uint32_t GetConnType() const override { return connType; }
    uint16_t GetRecvPduCount() const override { return recvCount; }
    void ResetRecvBytes() override { ++resets; }
    IRtTransport* GetSendTransport() override { return transport; }

    // Not owned; tests set it to null for a missing link or to a second transport for a new one.
    FakeTransport* transport;
    uint32_t connType;
    uint16_t recvCount = 0;
    int resets = 0;
};

struct Rig {
    explicit Rig(uint32_t type = RT_CONNECTION_TYPE_RLB_TCP)
        : owner(&transport, type), buffer(&owner) {}

    void Add(const std::string& payload, int needAck = 1) {
        // A failed assertion leaves only this function, not the test that called it. On success
        // the chain belongs to the buffer.
        ASSERT_EQ(RT_OK, buffer.AddData(NewChain(payload), static_cast<uint32_t>(payload.size()),
                                        needAck));
    }

    // The order matters: the owner takes the transport's address and the buffer the owner's, and
    // in destruction the buffer goes first, while both still exist.
    FakeTransport transport;
    FakeOwner owner;
    CRtConnRlbTcpSendBuffer buffer;
};

// A data PDU as the wire layout reads: type, the ack for 0x46 and 0x47, u32 length, payload.
std::string Data(unsigned type, unsigned ack, const std::string& payload) {
    std::string pdu(1, static_cast<char>(type));
    if (type != 0x45) {
        pdu += static_cast<char>(ack & 0xFF);
        pdu += static_cast<char>(ack >> 8);
    }
    for (int i = 0; i < 4; ++i) pdu += static_cast<char>((payload.size() >> (8 * i)) & 0xFF);
    return pdu + payload;
}

// Without the ack attribute the type is 0x45 whatever the sender asks. With it the wish chooses
// between 0x47, which is kept and numbered, and 0x46, which carries an ack but is forgotten once
// sent.
TEST(RtConnRlbTcpSendBuffer, DataTypeFollowsTheAckAttributeAndTheSendersWish) {
    const struct {
        uint32_t connType;
        int needAck;
        std::string wire;
        bool kept;
    } cases[] = {
        {RT_CONNECTION_TYPE_PKG_TCP, 1, Hex("45 02 00 00 00 68 69"), false},
        {RT_CONNECTION_TYPE_PKG_TCP, 0, Hex("45 02 00 00 00 68 69"), false},
        {RT_CONNECTION_TYPE_RLB_TCP, 1, Hex("47 02 01 02 00 00 00 68 69"), true},
        {RT_CONNECTION_TYPE_RLB_TCP, 0, Hex("46 02 01 02 00 00 00 68 69"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.connType) + " needAck " + std::to_string(c.needAck));
        Rig rig(c.connType);
        rig.owner.recvCount = 0x0102;
        rig.Add("hi", c.needAck);
        EXPECT_EQ(2u, rig.buffer.GetQueuedSize());
        EXPECT_FALSE(rig.buffer.IsDataSetEmpty());
        EXPECT_EQ(RT_OK, rig.buffer.SendBuffer());

        EXPECT_EQ(ToHex(c.wire), ToHex(rig.transport.wire));
        EXPECT_TRUE(rig.buffer.IsDataSetEmpty());
        EXPECT_FALSE(rig.buffer.HaveEncodedData());
        EXPECT_EQ(c.kept ? 1u : 0u, rig.buffer.GetUnackedCount());
        EXPECT_EQ(c.kept ? 2u : 0u, rig.buffer.GetQueuedSize());
        EXPECT_EQ(c.kept ? 1 : 0, rig.buffer.GetSentCount());
    }
}

TEST(RtConnRlbTcpSendBuffer, EveryPduCarriesTheReceivedCountOfItsEncoding) {
    Rig rig;
    rig.owner.recvCount = 1;
    rig.Add("a");
    rig.Add("b", 0);
    EXPECT_EQ(RT_OK, rig.buffer.SendBuffer());
    rig.owner.recvCount = 0xFFFF;
    rig.Add("c");
    EXPECT_EQ(RT_OK, rig.buffer.SendBuffer());
    EXPECT_EQ(ToHex(Data(0x47, 1, "a") + Data(0x46, 1, "b") + Data(0x47, 0xFFFF, "c")),
              ToHex(rig.transport.wire));
    EXPECT_EQ(2, rig.buffer.GetSentCount());
}

TEST(RtConnRlbTcpSendBuffer, ReceivedBytesRestartOnlyWhenTheAckLeavesFirst) {
    Rig rig;
    rig.transport.budget = 0;
    rig.Add("a");
    EXPECT_EQ(RT_ERROR_PARTIAL_DATA, rig.buffer.SendBuffer());
    EXPECT_EQ(1, rig.owner.resets);
    rig.Add("b");
    EXPECT_EQ(RT_ERROR_PARTIAL_DATA, rig.buffer.SendBuffer());
    EXPECT_EQ(1, rig.owner.resets) << "behind waiting bytes the ack leaves later";
    // The keepalive restarts the count even behind waiting bytes; the Rtt below has no ack field
    // and leaves it alone.
    EXPECT_EQ(RT_OK, rig.buffer.SendKeepAlive());
    EXPECT_EQ(2, rig.owner.resets);
    EXPECT_EQ(RT_OK, rig.buffer.SendRtt(7));
    EXPECT_EQ(2, rig.owner.resets);
}

TEST(RtConnRlbTcpSendBuffer, TransportThatTakesPartGetsTheRestLaterAndNothingTwice) {
    const std::string expected =
        Data(0x47, 0, "one") + Data(0x46, 0, "two") + Data(0x47, 0, "three");
    // The three PDUs make 10 + 10 + 12 = 32 bytes, so the budgets 0 to 32 cut the stream at every
    // position, within headers, within payloads and between PDUs.
    for (size_t budget = 0; budget <= expected.size(); ++budget) {
        SCOPED_TRACE("budget " + std::to_string(budget));
        Rig rig;
        rig.transport.budget = budget;
        rig.Add("one");
        rig.Add("two", 0);
        rig.Add("three");
        bool blocked = budget < expected.size();
        EXPECT_EQ(blocked ? RT_ERROR_PARTIAL_DATA : RT_OK, rig.buffer.SendBuffer());
        EXPECT_EQ(blocked, rig.buffer.HaveEncodedData());
        EXPECT_EQ(8u, rig.buffer.GetQueuedSize()) << "only the acknowledged kind stays counted";

        rig.transport.budget = std::numeric_limits<size_t>::max();
        EXPECT_EQ(RT_OK, rig.buffer.SendEncodedData());
        EXPECT_EQ(ToHex(expected), ToHex(rig.transport.wire));
        EXPECT_FALSE(rig.buffer.HaveEncodedData());
        EXPECT_EQ(RT_OK, rig.buffer.SendEncodedData());
        // One call in the unblocked case means that the three PDUs travel as one chain and that
        // SendEncodedData with nothing waiting does not call the transport.
        EXPECT_EQ(blocked ? 2 : 1, rig.transport.calls);
    }
}

TEST(RtConnRlbTcpSendBuffer, FailedOrMissingTransportKeepsTheEncodedBytes) {
    const struct {
        RtResult failure;
        bool transport;
        RtResult result;
    } cases[] = {
        {RT_ERROR_NETWORK_SOCKET_ERROR, true, RT_ERROR_NETWORK_SOCKET_ERROR},
        {RT_OK, false, RT_ERROR_NOT_AVAILABLE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        Rig rig;
        rig.transport.failure = c.failure;
        // Without a transport SendBuffer still encodes and answers RT_ERROR_NOT_AVAILABLE; the
        // bytes wait for the link set below.
        if (!c.transport) rig.owner.transport = nullptr;
        rig.Add("kept");
        EXPECT_EQ(c.result, rig.buffer.SendBuffer());
        EXPECT_TRUE(rig.buffer.HaveEncodedData());

        rig.transport.failure = RT_OK;
        rig.owner.transport = &rig.transport;
        EXPECT_EQ(RT_OK, rig.buffer.SendEncodedData());
        EXPECT_EQ(ToHex(Data(0x47, 0, "kept")), ToHex(rig.transport.wire));
    }
}

TEST(RtConnRlbTcpSendBuffer, KeepaliveAndRttLeaveBehindTheBytesAlreadyWaiting) {
    Rig rig;
    rig.owner.recvCount = 5;
    // The transport takes 3 of the 11 bytes of the PDU. The keepalive and the Rtt must queue
    // behind the other 8; sent at once, they would land where the peer reads the length. Their
    // RT_OK means accepted, not sent.
    rig.transport.budget = 3;
    rig.Add("data");
    EXPECT_EQ(RT_ERROR_PARTIAL_DATA, rig.buffer.SendBuffer());
    EXPECT_EQ(RT_OK, rig.buffer.SendKeepAlive());
    EXPECT_EQ(RT_OK, rig.buffer.SendRtt(0x01020304));
    EXPECT_EQ(1, rig.transport.calls) << "a blocked transport is not called again";

    rig.transport.budget = std::numeric_limits<size_t>::max();
    EXPECT_EQ(RT_OK, rig.buffer.SendEncodedData());
    EXPECT_EQ(ToHex(Data(0x47, 5, "data") + Hex("44 05 00 48 04 03 02 01")),
              ToHex(rig.transport.wire));
}

TEST(RtConnRlbTcpSendBuffer, KeepaliveAndRttGoAtOnceWhenNothingWaits) {
    Rig rig;
    rig.owner.recvCount = 0x0201;
    EXPECT_EQ(RT_OK, rig.buffer.SendKeepAlive());
    EXPECT_EQ(Hex("44 01 02"), rig.transport.wire);
    EXPECT_EQ(RT_OK, rig.buffer.SendRtt(0xA0B0C0D0));
    EXPECT_EQ(Hex("44 01 02 48 D0 C0 B0 A0"), rig.transport.wire);
    EXPECT_EQ(2, rig.transport.calls);
}

// Starts the numbering after `start` the way a resumed link does, then sends `count` one-byte
// acknowledged PDUs.
void SendNumbered(Rig& rig, uint16_t start, unsigned count) {
    // With nothing kept, OnReconnect sends nothing and only sets the sent count: start 6 makes the
    // next PDU number 7.
    ASSERT_EQ(RT_OK, rig.buffer.OnReconnect(start));
    for (unsigned i = 0; i < count; ++i) rig.Add(std::string(1, static_cast<char>('a' + i)));
    ASSERT_EQ(RT_OK, rig.buffer.SendBuffer());
}

// The PDUs that stay are those numbered after the ack, counted in 16 bits. Sent 10 and ack 8 leave
// 2 of 4. Starting at 65534, four PDUs bring the sent count to 2, so ack 0 leaves numbers 1 and 2
// and releases 65535 and 0.
TEST(RtConnRlbTcpSendBuffer, AckReleasesTheOldestPdusItCovers) {
    const struct {
        const char* name;
        uint16_t start;
        unsigned count;
        uint16_t ack;
        unsigned released;
    } cases[] = {
        {"numbers 7 to 10, ack 8", 6, 4, 8, 2},
        {"numbers 65535 to 2 across the wrap, ack 0", 65534, 4, 0, 2},
        {"numbers 0 to 2 after the wrap, ack 1", 65535, 3, 1, 2},
        {"ack of what was released before", 6, 4, 6, 0},
        {"ack of everything sent", 6, 4, 10, 4},
        {"ack of more than was sent", 6, 4, 13, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        // PDUs hold one byte each, so the limit equals what is queued and the buffer is exactly
        // full; releasing a single PDU opens it again.
        rig.buffer.SetMaxSize(c.count);
        SendNumbered(rig, c.start, c.count);
        EXPECT_EQ(static_cast<uint16_t>(c.start + c.count), rig.buffer.GetSentCount());
        EXPECT_FALSE(rig.buffer.HaveSpace());

        bool space = rig.buffer.OnRecvAck(c.ack);
        unsigned kept = c.count - c.released;
        EXPECT_EQ(kept, rig.buffer.GetUnackedCount());
        EXPECT_EQ(kept, rig.buffer.GetQueuedSize());
        EXPECT_EQ(c.released > 0, space);
        EXPECT_EQ(static_cast<uint16_t>(c.start + c.count), rig.buffer.GetSentCount());
    }
}

TEST(RtConnRlbTcpSendBuffer, AckBeyondTheKeptPdusIsLogged) {
    Rig rig;
    SendNumbered(rig, 6, 4);
    LogCapture log;
    rig.buffer.OnRecvAck(13);
    EXPECT_TRUE(
        log.InfoHas("CRtConnRlbTcpSendBuffer::OnRecvAck, ack beyond the kept pdus, ack=13 "
                    "sent=10 kept=4"))
        << log.Info();
}

TEST(RtConnRlbTcpSendBuffer, AckWithNothingKeptReleasesNothingAndTellsTheSpace) {
    Rig rig;
    rig.buffer.SetMaxSize(3);
    rig.Add("ab", 0);
    // 2 queued bytes are below the limit of 3; one more reaches it and the answer turns to false.
    // Unsent bytes count too, as nothing is sent here.
    EXPECT_TRUE(rig.buffer.OnRecvAck(7));
    rig.Add("c", 0);
    EXPECT_FALSE(rig.buffer.OnRecvAck(7));
    EXPECT_EQ(3u, rig.buffer.GetQueuedSize());
    EXPECT_EQ(0, rig.buffer.GetSentCount());
}

TEST(RtConnRlbTcpSendBuffer, ByteLimitIsSoftAndZeroMeansRoomOnlyWhileEmpty) {
    Rig rig;
    rig.buffer.SetMaxSize(0);
    // Zero is stored as 1: one queued byte already fills the buffer, and an empty one still has
    // room.
    EXPECT_EQ(1u, rig.buffer.GetMaxSize());
    EXPECT_TRUE(rig.buffer.HaveSpace());
    rig.Add("x");
    EXPECT_FALSE(rig.buffer.HaveSpace());
    EXPECT_EQ(RT_OK, rig.buffer.SendBuffer());
    EXPECT_FALSE(rig.buffer.HaveSpace()) << "sent but not acknowledged";
    EXPECT_TRUE(rig.buffer.OnRecvAck(1));

    rig.buffer.SetMaxSize(4);
    // AddData does not refuse a payload for the limit; the caller has to ask HaveSpace first, so
    // 10 bytes go in over a limit of 4.
    rig.Add("ten bytes!");
    EXPECT_EQ(10u, rig.buffer.GetQueuedSize());
    EXPECT_FALSE(rig.buffer.HaveSpace());
    EXPECT_EQ(static_cast<uint32_t>(CRtConnRlbTcpSendBuffer::DEFAULT_MAX_SIZE),
              Rig().buffer.GetMaxSize());
}

TEST(RtConnRlbTcpSendBuffer, NewLinkGetsTheUnackedPdusWithTheNewAckThenTheQueue) {
    Rig rig;
    // 8 bytes for a and 2 for b: the transport stops within b's header.
    rig.transport.budget = Data(0x47, 0, "a").size() + 2;
    rig.Add("a");
    rig.Add("b");
    rig.Add("c");
    EXPECT_EQ(RT_ERROR_PARTIAL_DATA, rig.buffer.SendBuffer());
    // The link breaks with "b" half written; "d" comes while it is down.
    rig.buffer.ReleaseEncodedData();
    EXPECT_FALSE(rig.buffer.HaveEncodedData());
    rig.Add("d");
    rig.Add("e", 0);

    FakeTransport second;
    rig.owner.transport = &second;
    rig.owner.recvCount = 9;
    // The peer tells it has 1 PDU, so a is released. b goes out again from its first byte, as the
    // new link knows nothing of the 2 bytes already sent, and with ack 9 in place of 0.
    EXPECT_EQ(RT_OK, rig.buffer.OnReconnect(1));
    EXPECT_EQ(
        ToHex(Data(0x47, 9, "b") + Data(0x47, 9, "c") + Data(0x47, 9, "d") + Data(0x46, 9, "e")),
        ToHex(second.wire));
    // a to d are numbers 1 to 4; the resend gives b and c no new numbers, and e as 0x46 has none.
    EXPECT_EQ(4, rig.buffer.GetSentCount());
    EXPECT_EQ(3u, rig.buffer.GetUnackedCount());
    EXPECT_EQ(3u, rig.buffer.GetQueuedSize());
}

TEST(RtConnRlbTcpSendBuffer, NewLinkAfterEverythingWasAckedGetsOnlyTheQueue) {
    Rig rig;
    rig.Add("a");
    EXPECT_EQ(RT_OK, rig.buffer.SendBuffer());
    rig.buffer.ReleaseEncodedData();
    rig.Add("b");

    FakeTransport second;
    rig.owner.transport = &second;
    EXPECT_EQ(RT_OK, rig.buffer.OnReconnect(1));
    EXPECT_EQ(ToHex(Data(0x47, 0, "b")), ToHex(second.wire));
    EXPECT_EQ(2, rig.buffer.GetSentCount());
}

TEST(RtConnRlbTcpSendBuffer, NewLinkThatBlocksSendsTheQueueOnlyAfterTheResend) {
    Rig rig;
    rig.Add("a");
    EXPECT_EQ(RT_OK, rig.buffer.SendBuffer());
    rig.buffer.ReleaseEncodedData();
    rig.Add("b");

    FakeTransport second;
    second.budget = 0;
    rig.owner.transport = &second;
    // The resend of a is blocked whole, so b stays in the queue; sending it needs SendBuffer once
    // the waiting bytes are gone.
    EXPECT_EQ(RT_ERROR_PARTIAL_DATA, rig.buffer.OnReconnect(0));
    EXPECT_FALSE(rig.buffer.IsDataSetEmpty());
    second.budget = std::numeric_limits<size_t>::max();
    EXPECT_EQ(RT_OK, rig.buffer.SendEncodedData());
    EXPECT_EQ(RT_OK, rig.buffer.SendBuffer());
    EXPECT_EQ(ToHex(Data(0x47, 0, "a") + Data(0x47, 0, "b")), ToHex(second.wire));
}

TEST(RtConnRlbTcpSendBuffer, WithoutTheAckAttributeNothingIsKeptForANewLink) {
    Rig rig(RT_CONNECTION_TYPE_PKG_TCP);
    rig.Add("a");
    rig.Add("b");
    EXPECT_EQ(RT_OK, rig.buffer.SendBuffer());
    EXPECT_EQ(0u, rig.buffer.GetUnackedCount());
    EXPECT_EQ(0u, rig.buffer.GetQueuedSize());

    FakeTransport second;
    rig.owner.transport = &second;
    EXPECT_EQ(RT_OK, rig.buffer.OnReconnect(0));
    EXPECT_EQ("", second.wire);
}

// A wrong length would shift the peer's reading: with abc announced as 2 bytes, c would be taken
// for the type of the next PDU.
TEST(RtConnRlbTcpSendBuffer, PayloadsThatWouldBreakTheStreamAreRefused) {
    std::string big(CRtConnRlbTcpPduData::MAX_PAYLOAD_LENGTH + 1, 'x');
    const struct {
        const char* name;
        std::string bytes;
        bool chain;
        uint32_t length;
    } cases[] = {
        {"no payload", "", false, 3},
        {"empty payload", "", true, 0},
        {"length that is not the chain's", "abc", true, 2},
        {"above the limit", big, true, static_cast<uint32_t>(big.size())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        LogCapture log;
        CRtMessageBlock* payload = c.chain ? NewChain(c.bytes) : nullptr;
        EXPECT_EQ(RT_ERROR_INVALID_ARG, rig.buffer.AddData(payload, c.length, 1));
        EXPECT_TRUE(log.ErrorHas("CRtConnRlbTcpSendBuffer::AddData, invalid payload"));
        EXPECT_TRUE(rig.buffer.IsDataSetEmpty());
        EXPECT_EQ(0u, rig.buffer.GetQueuedSize());
        if (payload) {
            EXPECT_EQ(c.bytes.size(), payload->GetChainedLength()) << "still the caller's";
            payload->DestroyChained();
        }
    }
}

TEST(RtConnRlbTcpSendBuffer, EveryPduAndPayloadGoesBackWhenTheBufferGoes) {
    auto& pool = CRtConnRlbTcpSendBuffer::s_pduDataPool;
    EXPECT_GE(pool.GetFreeCount() + static_cast<unsigned>(pool.GetOutstandingCount()),
              static_cast<unsigned>(CRtConnRlbTcpSendBuffer::PREALLOCATED_PDUS));
    // The pool is shared by all buffers of the process, so the test compares with the counts
    // before the Rig rather than with 0.
    int out = pool.GetOutstandingCount();
    int liveBlocks = CRtMessageBlock::s_block_createcount - CRtMessageBlock::s_block_destoycount;
    {
        Rig rig;
        rig.transport.budget = 4;
        rig.Add("kept");
        rig.Add("pending", 0);
        EXPECT_EQ(RT_ERROR_PARTIAL_DATA, rig.buffer.SendBuffer());
        rig.Add("queued");
        // kept awaits its ack and queued awaits sending. pending has given its PDU back already,
        // though its encoded bytes still wait for the transport.
        EXPECT_EQ(out + 2, pool.GetOutstandingCount());
    }
    EXPECT_EQ(out, pool.GetOutstandingCount());
    EXPECT_EQ(liveBlocks,
              CRtMessageBlock::s_block_createcount - CRtMessageBlock::s_block_destoycount);
}

TEST(RtConnRlbTcpSendBuffer, ReleaseDropsEverythingAndRestartsTheNumbering) {
    Rig rig;
    SendNumbered(rig, 100, 2);
    rig.Add("q");
    // At this point the sent count is 102, two PDUs are kept and q is queued; Release has to clear
    // all three, where ReleaseEncodedData drops only the encoded bytes.
    rig.buffer.Release();
    EXPECT_EQ(0u, rig.buffer.GetQueuedSize());
    EXPECT_EQ(0u, rig.buffer.GetUnackedCount());
    EXPECT_TRUE(rig.buffer.IsDataSetEmpty());
    EXPECT_EQ(0, rig.buffer.GetSentCount());
}

}  // namespace
