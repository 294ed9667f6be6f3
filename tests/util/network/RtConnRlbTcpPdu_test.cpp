/*
 * Checks the PDU classes against literal bytes, so that an error made alike by encoder and decoder
 * still shows. WireCases() supplies rows with an encoder, a decoder, the wire bytes and the fields
 * as text, and one test runs every row in both directions. The decoding helpers drop the type byte
 * first, because it must be known before a PDU class can be chosen. The tests after the table
 * cover the length lookup, repeated encoding, reuse of a data PDU and blocks that are too short.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/RlbTcpTestUtil.h"
#include "util/network/RtConnRlbTcpPduConnReq.h"
#include "util/network/RtConnRlbTcpPduConnResp.h"
#include "util/network/RtConnRlbTcpPduData.h"
#include "util/network/RtConnRlbTcpPduDisconn.h"
#include "util/network/RtConnRlbTcpPduKeepalive.h"
#include "util/network/RtConnRlbTcpPduRtt.h"

namespace {

// Encodes into a block with room for exactly the fixed part, as the senders do; a data PDU
// links its payload behind it.
template <class Pdu>
std::string Encode(Pdu& pdu) {
    // The length counts the type byte too, so a ConnReq gets 11 bytes and a 0x47 gets 7. An
    // unknown type has length 0 and would get a block without room.
    CRtMessageBlock block(CRtConnRlbTcpPduBase::GetFixLength(pdu.GetType()));
    EXPECT_EQ(RT_OK, pdu.Encode(block));
    return Flat(&block);
}

// Decodes the bytes behind the type byte the way the receiver does and tells the fields; the
// bytes left unread are what the decoder left in the block.
struct DecodeResult {
    std::string fields;
    std::string left;
};

template <class Pdu>
DecodeResult Decode(const std::string& wire, std::function<std::string(const Pdu&)> tell) {
    // An empty wire string makes substr throw, so a row needs at least the type byte; Disconn
    // leaves an empty body. The body is declared before the block and so outlives it.
    std::string body = wire.substr(1);
    CRtMessageBlock block(static_cast<unsigned>(body.size()), body.data(), 0,
                          static_cast<unsigned>(body.size()));
    Pdu pdu;
    EXPECT_EQ(RT_OK, pdu.Decode(block));
    return {tell(pdu), Flat(&block)};
}

// Data PDUs need their own helper: the type goes to the constructor, since it decides whether an
// ack precedes the length, and DecodeFixLength stops before the payload, which therefore comes
// back as left.
DecodeResult DecodeData(const std::string& wire) {
    std::string body = wire.substr(1);
    CRtMessageBlock block(static_cast<unsigned>(body.size()), body.data(), 0,
                          static_cast<unsigned>(body.size()));
    CRtConnRlbTcpPduData pdu(static_cast<unsigned char>(wire[0]));
    EXPECT_EQ(RT_OK, pdu.DecodeFixLength(block));
    return {"ack=" + std::to_string(pdu.GetAck()) + " len=" + std::to_string(pdu.GetLength()),
            Flat(&block)};
}

std::string TellReq(const CRtConnRlbTcpPduConnReq& p) {
    return "attr=" + std::to_string(p.GetConnAttr()) +
           " channel=" + std::to_string(p.GetChannelId()) + " ack=" + std::to_string(p.GetAck()) +
           " ticket=" + std::to_string(p.GetTicket());
}

std::string TellResp(const CRtConnRlbTcpPduConnResp& p) {
    // The result is printed without a cast, so a getter that returned it unsigned would print
    // 4294967294 where the signed row expects -2.
    return "result=" + std::to_string(p.GetResult()) +
           " channel=" + std::to_string(p.GetChannelId()) + " ack=" + std::to_string(p.GetAck()) +
           " ticket=" + std::to_string(p.GetTicket());
}

// The std::function members hide the PDU class, so rows for different classes fit in one vector.
// wire serves as the expected output of encode and as the input of decode.
struct WireCase {
    const char* name;
    std::function<std::string()> encode;
    std::function<DecodeResult(const std::string&)> decode;
    std::string wire;
    std::string fields;
    std::string left;  // bytes the decoder leaves: the payload of data PDUs
};

// Fields go out low byte first. The expected text is decimal, so channel 0x0102 travels as 02 01
// and reads 258.
std::vector<WireCase> WireCases() {
    return {
        {"ConnReq of a full-attribute client, new connection",
         [] {
             CRtConnRlbTcpPduConnReq p(0x001E, 0, 0, 0);
             return Encode(p);
         },
         [](const std::string& w) { return Decode<CRtConnRlbTcpPduConnReq>(w, TellReq); },
         Hex("41 1E 00 00 00 00 00 00 00 00 00"), "attr=30 channel=0 ack=0 ticket=0", ""},
        {"ConnReq resuming channel 0x0102",
         [] {
             CRtConnRlbTcpPduConnReq p(0x0006, 0x0102, 0x0304, 0x0A0230D3);
             return Encode(p);
         },
         [](const std::string& w) { return Decode<CRtConnRlbTcpPduConnReq>(w, TellReq); },
         Hex("41 06 00 02 01 04 03 D3 30 02 0A"), "attr=6 channel=258 ack=772 ticket=167915731",
         ""},
        {"ConnResp accepting",
         [] {
             CRtConnRlbTcpPduConnResp p(0, 5, 7, 0xFFFFFFFE);
             return Encode(p);
         },
         [](const std::string& w) { return Decode<CRtConnRlbTcpPduConnResp>(w, TellResp); },
         Hex("42 00 00 00 00 05 00 07 00 FE FF FF FF"),
         "result=0 channel=5 ack=7 ticket=4294967294", ""},
        {"ConnResp refusing with a ticket mismatch",
         [] {
             // 20027 is 0x4E3B, hence 3B 4E 00 00; channel 0xFFFF must read 65535 and not -1.
             CRtConnRlbTcpPduConnResp p(20027, 0xFFFF, 0, 1);
             return Encode(p);
         },
         [](const std::string& w) { return Decode<CRtConnRlbTcpPduConnResp>(w, TellResp); },
         Hex("42 3B 4E 00 00 FF FF 00 00 01 00 00 00"), "result=20027 channel=65535 ack=0 ticket=1",
         ""},
        {"ConnResp result is signed",
         [] {
             CRtConnRlbTcpPduConnResp p(-2, 0, 0, 0);
             return Encode(p);
         },
         [](const std::string& w) { return Decode<CRtConnRlbTcpPduConnResp>(w, TellResp); },
         Hex("42 FE FF FF FF 00 00 00 00 00 00 00 00"), "result=-2 channel=0 ack=0 ticket=0", ""},
        {"Disconn",
         [] {
             CRtConnRlbTcpPduDisconn p;
             return Encode(p);
         },
         [](const std::string& w) {
             // There are no fields to tell, so the fixed dash only shows that decoding an empty
             // body succeeds.
             return Decode<CRtConnRlbTcpPduDisconn>(
                 w, [](const CRtConnRlbTcpPduDisconn&) { return std::string("-"); });
         },
         Hex("43"), "-", ""},
        {"Keepalive",
         [] {
             CRtConnRlbTcpPduKeepalive p(0x1234);
             return Encode(p);
         },
         [](const std::string& w) {
             return Decode<CRtConnRlbTcpPduKeepalive>(w, [](const CRtConnRlbTcpPduKeepalive& p) {
                 return "ack=" + std::to_string(p.GetAck());
             });
         },
         Hex("44 34 12"), "ack=4660", ""},
        {"0x47 with ack 3 and payload AB CD",
         [] {
             CRtConnRlbTcpPduData p(0x47, NewChain(Hex("AB CD")), 2);
             p.SetAck(3);
             return Encode(p);
         },
         DecodeData, Hex("47 03 00 02 00 00 00 AB CD"), "ack=3 len=2", Hex("AB CD")},
        {"0x46 carries an ack",
         [] {
             CRtConnRlbTcpPduData p(0x46, NewChain("x"), 1);
             p.SetAck(0xFF01);
             return Encode(p);
         },
         DecodeData, Hex("46 01 FF 01 00 00 00 78"), "ack=65281 len=1", "x"},
        {"0x45 carries no ack, whatever was set",
         [] {
             // The fixed part of 0x45 is the type and the length, 5 bytes, so the 9 reaches
             // neither the wire nor the decoded ack.
             CRtConnRlbTcpPduData p(0x45, NewChain("abc"), 3);
             p.SetAck(9);
             return Encode(p);
         },
         DecodeData, Hex("45 03 00 00 00 61 62 63"), "ack=0 len=3", "abc"},
        {"Rtt",
         [] {
             CRtConnRlbTcpPduRtt p(0x11223344);
             return Encode(p);
         },
         [](const std::string& w) {
             return Decode<CRtConnRlbTcpPduRtt>(w, [](const CRtConnRlbTcpPduRtt& p) {
                 return "timestamp=" + std::to_string(p.GetTimestamp());
             });
         },
         Hex("48 44 33 22 11"), "timestamp=287454020", ""},
    };
}

TEST(RtConnRlbTcpPdu, EveryTypeEncodesToItsBytesAndDecodesBackToItsFields) {
    for (const WireCase& c : WireCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ToHex(c.wire), ToHex(c.encode()));
        DecodeResult decoded = c.decode(c.wire);
        EXPECT_EQ(c.fields, decoded.fields);
        EXPECT_EQ(ToHex(c.left), ToHex(decoded.left));
    }
}

TEST(RtConnRlbTcpPdu, FixLengthIsKnownOnlyForTheEightTypes) {
    const struct {
        // 0x141 and 0x10045 end in the bytes of known types; a lookup that cut the type to one
        // byte would answer 11 and 5 instead of 0.
        unsigned type;
        unsigned length;
    } cases[] = {{0x41, 11}, {0x42, 13}, {0x43, 1}, {0x44, 3}, {0x45, 5}, {0x46, 7},  {0x47, 7},
                 {0x48, 5},  {0x00, 0},  {0x40, 0}, {0x49, 0}, {0xFF, 0}, {0x141, 0}, {0x10045, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(c.length, CRtConnRlbTcpPduBase::GetFixLength(c.type)) << std::hex << c.type;
}

// A PDU kept for a resend depends on this: encoding must not use up the payload, and a later ack
// must replace the earlier one.
TEST(RtConnRlbTcpPdu, DataEncodedTwiceDiffersOnlyInTheAckAndKeepsItsPayload) {
    CRtConnRlbTcpPduData pdu(0x47, NewChain("hello"), 5);
    pdu.SetAck(1);
    std::string first = Encode(pdu);
    pdu.SetAck(2);
    std::string second = Encode(pdu);

    EXPECT_EQ(ToHex(Hex("47 01 00 05 00 00 00") + "hello"), ToHex(first));
    EXPECT_EQ(ToHex(Hex("47 02 00 05 00 00 00") + "hello"), ToHex(second));
    EXPECT_EQ("hello", Flat(pdu.GetPayload()));
}

TEST(RtConnRlbTcpPdu, DataOfAnotherTypeWritesItsTypeByteAlone) {
    CRtConnRlbTcpPduData pdu(0x44, NewChain("zz"), 2);
    CRtMessageBlock block(7);
    EXPECT_EQ(RT_OK, pdu.Encode(block));
    EXPECT_EQ(Hex("44"), Flat(&block));
}

TEST(RtConnRlbTcpPdu, InitializeTakesTheNewPayloadAndClearsTheAck) {
    CRtConnRlbTcpPduData pdu(0x47, NewChain("old"), 3);
    pdu.SetAck(5);
    // A reused PDU must carry nothing over from its earlier use: the ack 5 set above has to read 0
    // afterwards.
    pdu.Initialize(0x46, NewChain("new!"), 4);
    EXPECT_EQ(0x46, pdu.GetType());
    EXPECT_EQ(0, pdu.GetAck());
    EXPECT_EQ(4u, pdu.GetLength());
    EXPECT_EQ("new!", Flat(pdu.GetPayload()));
    pdu.Release();
    EXPECT_EQ(nullptr, pdu.GetPayload());
}

TEST(RtConnRlbTcpPdu, ShortBlocksAreReportedAndNeverOverrun) {
    std::string body = Hex("1E 00 07");  // a ConnReq body needs 10 bytes
    CRtMessageBlock in(static_cast<unsigned>(body.size()), body.data(), 0,
                       static_cast<unsigned>(body.size()));
    CRtConnRlbTcpPduConnReq req;
    // The attribute takes 1E 00, which leaves one byte for a two-byte channel. Fields read before
    // the shortage keep their values, so the result must be checked before any field is used.
    EXPECT_EQ(RT_ERROR_PARTIAL_DATA, req.Decode(in));
    EXPECT_EQ(0x1E, req.GetConnAttr());
    EXPECT_EQ(0, req.GetChannelId());  // only one of its two bytes was there
    EXPECT_EQ(0u, req.GetTicket());

    // An Rtt needs 5 bytes, the type and a 32-bit timestamp, one more than the block has. The
    // length check allows a partly written block but nothing beyond its 4 bytes.
    CRtMessageBlock small(4);
    CRtConnRlbTcpPduRtt rtt(1);
    EXPECT_EQ(RT_ERROR_PARTIAL_DATA, rtt.Encode(small));
    EXPECT_LE(small.GetTopLevelLength(), 4u);
}

}  // namespace
