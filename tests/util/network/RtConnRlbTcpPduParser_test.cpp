/*
 * Feeds hand-written byte streams to the reliable TCP parser and compares the units it yields,
 * rendered as text, with expected lists. Deliver wraps bytes in a message block, appends it and
 * drains the parser, so unfinished PDUs carry over from one delivery to the next inside the same
 * parser. Running out of bytes is the normal end of a drain and shows as RT_ERROR_PARTIAL_DATA,
 * even after a complete PDU. The cases cover arbitrary cuts, refused input, length limits, Reset
 * and how long a payload stays valid.
 */
#include "util/network/RtConnRlbTcpPduParser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "support/RlbTcpTestUtil.h"
#include "util/h/RtConnectionInterface.h"

namespace {

typedef CRtConnRlbTcpPduParser Parser;

// Turns a unit into one line of text so that whole sequences can be compared and a mismatch is
// readable in the test output. The type and ack of the data part are read for every kind, though
// only the two data cases print them.
std::string Describe(const Parser::Unit& u) {
    const CRtConnRlbTcpPduData& d = u.data;
    std::string data = "type=" + std::to_string(d.GetType()) + " ack=" + std::to_string(d.GetAck());
    switch (u.kind) {
        case Parser::KIND_CONN_REQ:
            return "req attr=" + std::to_string(u.connReq.GetConnAttr()) +
                   " channel=" + std::to_string(u.connReq.GetChannelId()) +
                   " ack=" + std::to_string(u.connReq.GetAck()) +
                   " ticket=" + std::to_string(u.connReq.GetTicket());
        case Parser::KIND_CONN_RESP:
            return "resp result=" + std::to_string(u.connResp.GetResult()) +
                   " channel=" + std::to_string(u.connResp.GetChannelId()) +
                   " ack=" + std::to_string(u.connResp.GetAck()) +
                   " ticket=" + std::to_string(u.connResp.GetTicket());
        case Parser::KIND_DISCONN:
            return "disconn";
        case Parser::KIND_KEEPALIVE:
            return "keepalive ack=" + std::to_string(u.keepalive.GetAck());
        case Parser::KIND_RTT:
            return "rtt timestamp=" + std::to_string(u.rtt.GetTimestamp());
        case Parser::KIND_DATA_HEAD:
            return "head " + data + " len=" + std::to_string(d.GetLength());
        case Parser::KIND_DATA:
            return "data " + data + " payload=" + ToHex(Flat(d.GetPayload()));
    }
    // A kind the switch does not list yields text that no expected list contains, so the
    // comparison fails.
    return "?";
}

// Takes every unit the buffered bytes hold; returns the result that stopped it.
RtResult Drain(Parser& parser, std::vector<std::string>& units) {
    Parser::Unit unit;
    RtResult rv;
    while ((rv = parser.Parse(unit)) == RT_OK) units.push_back(Describe(unit));
    return rv;
}

// The block lives only for this call, while later deliveries and payloads still depend on its
// bytes, so a test using this also relies on Append keeping what it needs. If Append fails,
// nothing is parsed and units stays as it was.
RtResult Deliver(Parser& parser, const std::string& bytes, std::vector<std::string>& units) {
    CRtMessageBlock block(static_cast<unsigned>(bytes.size()), bytes.data(), 0,
                          static_cast<unsigned>(bytes.size()));
    RtResult rv = parser.Append(block);
    return rv == RT_OK ? Drain(parser, units) : rv;
}

// Every type once, data of each kind (one without payload), Disconn last.
const std::string kStream =
    Hex("41 1E 00 00 00 00 00 00 00 00 00"
        " 42 00 00 00 00 05 00 07 00 D3 30 02 0A"
        " 44 34 12"
        " 47 03 00 02 00 00 00 AB CD"
        " 45 03 00 00 00 61 62 63"
        " 46 01 00 00 00 00 00"
        " 48 44 33 22 11"
        " 43");

// Eight PDUs give eleven units, because each of the three data PDUs yields a head and then its
// payload, even when the payload is empty. Numbers are little-endian on the wire: the ticket bytes
// D3 30 02 0A are 0x0A0230D3, which is 167915731. Type 0x45 carries no ack and is expected to
// report 0.
const std::vector<std::string> kUnits = {
    "req attr=30 channel=0 ack=0 ticket=0",
    "resp result=0 channel=5 ack=7 ticket=167915731",
    "keepalive ack=4660",
    "head type=71 ack=3 len=2",
    "data type=71 ack=3 payload=AB CD",
    "head type=69 ack=0 len=3",
    "data type=69 ack=0 payload=61 62 63",
    "head type=70 ack=1 len=0",
    "data type=70 ack=1 payload=",
    "rtt timestamp=287454020",
    "disconn",
};

// Cuts must be ascending offsets into kStream; the last piece runs from the final cut to the end.
// Equal cuts, or one at either end, produce an empty delivery, which must also return
// RT_ERROR_PARTIAL_DATA and yield nothing.
std::vector<std::string> ParseInPieces(const std::vector<size_t>& cuts) {
    Parser parser;
    std::vector<std::string> units;
    size_t from = 0;
    for (size_t i = 0; i <= cuts.size(); ++i) {
        size_t to = i < cuts.size() ? cuts[i] : kStream.size();
        EXPECT_EQ(RT_ERROR_PARTIAL_DATA, Deliver(parser, kStream.substr(from, to - from), units));
        from = to;
    }
    EXPECT_EQ(0u, parser.GetBufferedLength());
    return units;
}

TEST(RtConnRlbTcpPduParser, StreamCutAtAnyPointsGivesTheSameUnits) {
    EXPECT_EQ(kUnits, ParseInPieces({}));
    // Starting b at a covers every ordered pair over the 57 bytes, including empty pieces, so each
    // PDU is split at each of its inner positions.
    for (size_t a = 0; a <= kStream.size(); ++a) {
        for (size_t b = a; b <= kStream.size(); ++b) {
            SCOPED_TRACE("cut at " + std::to_string(a) + " and " + std::to_string(b));
            ASSERT_EQ(kUnits, ParseInPieces({a, b}));
        }
    }
}

TEST(RtConnRlbTcpPduParser, StreamByteByByteGivesTheSameUnits) {
    std::vector<size_t> cuts;
    for (size_t i = 1; i < kStream.size(); ++i) cuts.push_back(i);
    EXPECT_EQ(kUnits, ParseInPieces(cuts));
}

TEST(RtConnRlbTcpPduParser, DeliveryChainedOfSmallBlocksIsReadAcrossThem) {
    std::vector<std::unique_ptr<CRtMessageBlock>> blocks;
    for (size_t i = 0; i < kStream.size(); i += 3) {
        size_t n = std::min<size_t>(3, kStream.size() - i);
        blocks.emplace_back(new CRtMessageBlock(static_cast<unsigned>(n), kStream.data() + i, 0,
                                                static_cast<unsigned>(n)));
        // Links the new block behind the previous one. The vector keeps owning each block, so the
        // chain stays alive until parsing is over. With three bytes per block the second PDU, at
        // offset 11, starts on the last byte of the fourth block.
        if (blocks.size() > 1) blocks[blocks.size() - 2]->Append(blocks.back().get());
    }
    Parser parser;
    std::vector<std::string> units;
    ASSERT_EQ(RT_OK, parser.Append(*blocks.front()));
    EXPECT_EQ(RT_ERROR_PARTIAL_DATA, Drain(parser, units));
    EXPECT_EQ(kUnits, units);
}

TEST(RtConnRlbTcpPduParser, DataHeadComesOutBeforeItsPayloadArrives) {
    Parser parser;
    std::vector<std::string> units;
    EXPECT_EQ(RT_ERROR_PARTIAL_DATA, Deliver(parser, Hex("47 09 00 04 00 00 00 01 02"), units));
    EXPECT_EQ(std::vector<std::string>{"head type=71 ack=9 len=4"}, units);
    // Completes the four-byte payload and adds the type byte of a keep-alive, whose ack arrives
    // only with the next delivery.
    EXPECT_EQ(RT_ERROR_PARTIAL_DATA, Deliver(parser, Hex("03 04 44"), units));
    EXPECT_EQ("data type=71 ack=9 payload=01 02 03 04", units.back());
    // The next type byte is taken; its fixed part comes later.
    EXPECT_EQ(RT_ERROR_PARTIAL_DATA, Deliver(parser, Hex("05 00"), units));
    EXPECT_EQ("keepalive ack=5", units.back());
}

TEST(RtConnRlbTcpPduParser, RefusedStreamsEndWithTheInvalidPduReasonAndALogLine) {
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> before;
        // The address after "this=" differs between runs, so the type cases end there. The length
        // cases show the limit itself: 01 00 00 01 reads as 0x01000001, one more than 16777216.
        const char* log;
    } cases[] = {
        {"type 0x40", Hex("44 01 00 40 00 00"), {"keepalive ack=1"}, "invalid pdu type=64 this="},
        {"type 0x49", Hex("49"), {}, "invalid pdu type=73 this="},
        {"type 0x00", Hex("00 41"), {}, "invalid pdu type=0 this="},
        {"type 0xFF", Hex("43 FF"), {"disconn"}, "invalid pdu type=255 this="},
        {"0x45 one byte above the limit",
         Hex("45 01 00 00 01"),
         {},
         "invalid pdu length=16777217 type=69 max=16777216"},
        {"0x46 with the largest length",
         Hex("46 00 00 FF FF FF FF"),
         {},
         "invalid pdu length=4294967295 type=70"},
        {"0x47 one byte above the limit",
         Hex("47 00 00 01 00 00 01 AA"),
         {},
         "invalid pdu length=16777217 type=71"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        Parser parser;
        std::vector<std::string> units;
        EXPECT_EQ(RT_ERROR_NETWORK_INVALID_PDU_TYPE, Deliver(parser, c.bytes, units));
        // An oversized length is refused before its head is reported, so only units completed
        // earlier are present.
        EXPECT_EQ(c.before, units);
        EXPECT_TRUE(log.ErrorHas(std::string("CRtConnRlbTcp::OnReceive, ") + c.log)) << log.Error();
        // Bytes behind the refused point, such as the AA after the last length, are not kept
        // either.
        EXPECT_EQ(0u, parser.GetBufferedLength());

        // The stream stays refused until a new one starts.
        EXPECT_EQ(RT_ERROR_NETWORK_INVALID_PDU_TYPE, Deliver(parser, Hex("43"), units));
        EXPECT_EQ(c.before, units);
        parser.Reset();
        EXPECT_EQ(RT_ERROR_PARTIAL_DATA, Deliver(parser, Hex("43"), units));
        EXPECT_EQ("disconn", units.back());
    }
}

TEST(RtConnRlbTcpPduParser, PayloadOfTheLimitIsAwaitedWithoutBeingAllocated) {
    Parser parser;
    std::vector<std::string> units;
    // The length bytes 00 00 00 01 are 16777216, the largest value accepted. Once the head is
    // taken, only the single payload byte 7A remains buffered.
    EXPECT_EQ(RT_ERROR_PARTIAL_DATA, Deliver(parser, Hex("45 00 00 00 01 7A"), units));
    EXPECT_EQ(std::vector<std::string>{"head type=69 ack=0 len=16777216"}, units);
    EXPECT_EQ(1u, parser.GetBufferedLength());
}

TEST(RtConnRlbTcpPduParser, LogLineNamesTheOwner) {
    // Only the address of this variable matters; it is what the log line must print.
    int owner = 0;
    char expected[64];
    snprintf(expected, sizeof(expected), "invalid pdu type=74 this=0x%lx",
             reinterpret_cast<unsigned long>(&owner));
    LogCapture log;
    Parser parser(&owner);
    std::vector<std::string> units;
    EXPECT_EQ(RT_ERROR_NETWORK_INVALID_PDU_TYPE, Deliver(parser, Hex("4A"), units));
    EXPECT_TRUE(log.ErrorHas(expected)) << log.Error();
}

TEST(RtConnRlbTcpPduParser, DribbledPayloadIsPackedAndArrivesWhole) {
    const size_t kLength = 40000;
    std::string payload;
    for (size_t i = 0; i < kLength; ++i) payload += static_cast<char>(i * 7);
    // 40000 is 0x9C40, hence 40 9C 00 00. The explicit count of 4 is needed because the string
    // would otherwise end at the first zero byte.
    std::string wire = Hex("47 00 00") + std::string("\x40\x9C\x00\x00", 4) + payload;

    Parser parser;
    // Declared outside the loop because the payload is checked after it. The Parse call that
    // follows the completed unit returns RT_ERROR_PARTIAL_DATA and must leave that payload in
    // place.
    Parser::Unit unit;
    std::vector<std::string> heads;
    bool complete = false;
    for (size_t i = 0; i < wire.size(); ++i) {
        CRtMessageBlock one(1, wire.data() + i, 0, 1);
        ASSERT_EQ(RT_OK, parser.Append(one));
        RtResult rv;
        while ((rv = parser.Parse(unit)) == RT_OK) {
            if (unit.kind == Parser::KIND_DATA_HEAD) heads.push_back(Describe(unit));
            if (unit.kind == Parser::KIND_DATA) complete = true;
        }
        ASSERT_EQ(RT_ERROR_PARTIAL_DATA, rv);
        // The payload unit may appear only with the very last byte, neither earlier nor later.
        ASSERT_EQ(complete, i + 1 == wire.size());
    }
    EXPECT_EQ(std::vector<std::string>{"head type=71 ack=0 len=40000"}, heads);
    ASSERT_TRUE(complete);
    EXPECT_EQ(payload, Flat(unit.data.GetPayload()));
    unsigned blocks = 0;
    for (CRtMessageBlock* mb = unit.data.GetPayload(); mb; mb = mb->GetNext()) ++blocks;
    EXPECT_LE(blocks, 4u) << "one block per delivered byte would cost far more than the bytes";
}

TEST(RtConnRlbTcpPduParser, ResetDropsAHalfReadPdu) {
    Parser parser;
    std::vector<std::string> units;
    EXPECT_EQ(RT_ERROR_PARTIAL_DATA, Deliver(parser, Hex("41 1E 00 05"), units));
    // Without the reset the parser would still be inside the connection request and would take the
    // following 44 02 00 as more of its fields.
    parser.Reset();
    EXPECT_EQ(0u, parser.GetBufferedLength());
    EXPECT_EQ(RT_ERROR_PARTIAL_DATA, Deliver(parser, Hex("44 02 00"), units));
    EXPECT_EQ(std::vector<std::string>{"keepalive ack=2"}, units);
}

TEST(RtConnRlbTcpPduParser, PayloadStaysIntactAsLaterBytesArriveAndAfterTheParserGoes) {
    // Outlives the inner scope, so the last check runs after both the parser and the delivered
    // block are destroyed.
    Parser::Unit first;
    {
        Parser parser;
        std::vector<std::string> units;
        // One whole data PDU followed by the start of another, cut inside its length field, so
        // both share a delivered block.
        std::string bytes = Hex("45 03 00 00 00 61 62 63 45 02 00");
        CRtMessageBlock block(static_cast<unsigned>(bytes.size()), bytes.data(), 0,
                              static_cast<unsigned>(bytes.size()));
        ASSERT_EQ(RT_OK, parser.Append(block));
        ASSERT_EQ(RT_OK, parser.Parse(first));
        // The first call gave the head; this one replaces it with the payload unit.
        ASSERT_EQ(RT_OK, parser.Parse(first));
        ASSERT_EQ(Parser::KIND_DATA, first.kind);

        EXPECT_EQ(RT_ERROR_PARTIAL_DATA, Deliver(parser, Hex("00 00 64 65"), units));
        EXPECT_EQ("data type=69 ack=0 payload=64 65", units.back());
        EXPECT_EQ("abc", Flat(first.data.GetPayload()));
    }
    EXPECT_EQ("abc", Flat(first.data.GetPayload()));
}

}  // namespace
