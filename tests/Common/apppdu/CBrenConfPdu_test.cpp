/*
 * Checks the conference PDUs of types 11 to 18 against wire images written out by hand. AllTypes()
 * pairs builders with their expected bytes and lengths; the tests encode a built object, decode
 * the expected bytes through CBrenConfPduBase::DecodePdu and encode the result again. Later tests
 * feed unknown types, cut input and excessive counts to the same factory. A return of 0 means
 * success here but does not promise an object, so the pointer has to be checked as well.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Common/apppdu/CBrenConfChannRqst.h"
#include "Common/apppdu/CBrenConfChannRspn.h"
#include "Common/apppdu/CBrenConfMsg.h"
#include "Common/apppdu/CBrenConfNeedCreateSession.h"
#include "Common/apppdu/CBrenConfOptRqst.h"
#include "Common/apppdu/CBrenConfOptRspn.h"
#include "Common/apppdu/CBrenConfTipsInfo.h"
#include "Common/apppdu/CBrenconfRostNum.h"
#include "support/LogCapture.h"
#include "support/PduTestBlocks.h"
#include "support/WireBytes.h"

namespace {
const unsigned kPackedA = 0x02200305;
const unsigned kPackedB = 0x03400700;

// The block gets exactly GetLength() bytes, so that figure has to cover what Encode writes. Types
// 11 and 12 ask for more than they fill, so Flatten must return only the written bytes.
template <class Pdu>
Bytes EncodeOf(const Pdu& pdu) {
    CRtMessageBlock block(pdu.GetLength());
    EXPECT_EQ(0, pdu.Encode(block));
    return Flatten(block);
}

// The std::function members hide the concrete PDU class, so that one table can hold rows of
// different types.
struct ConfCase {
    std::string name;
    std::function<Bytes()> encodeSent;
    std::function<Bytes(CBrenConfPduBase*)> encodeReceived;
    std::function<unsigned()> lengthSent;
    WireBytes wire;
    unsigned length;  // the sizing the field list gives
};

template <class Pdu>
ConfCase Row(const std::string& name, std::function<Pdu*()> build, const WireBytes& wire,
             unsigned length) {
    return {name,
            [build] {
                std::unique_ptr<Pdu> pdu(build());
                return EncodeOf(*pdu);
            },
            [](CBrenConfPduBase* received) {
                // The cast proves that the factory chose the class this row expects. On a mismatch
                // the row records a failure and yields no bytes instead of dereferencing null.
                Pdu* pdu = dynamic_cast<Pdu*>(received);
                EXPECT_NE(nullptr, pdu);
                return pdu ? EncodeOf(*pdu) : Bytes();
            },
            [build] {
                std::unique_ptr<Pdu> pdu(build());
                return pdu->GetLength();
            },
            wire,
            length};
}

// Objects at namespace scope outlive the PDUs built from them, so the rows do not depend on what a
// constructor copies.
CBrenChannInfo g_entries[] = {CBrenChannInfo(1, CBrenSID(kPackedA)),
                              CBrenChannInfo(2, CBrenSID(kPackedB))};
unsigned char g_tipsType = 4;
unsigned char g_calling = 10;
unsigned char g_answer = 11;

WireBytes Type(unsigned type) { return WireBytes().u8(type); }

// A string takes a two-byte length plus its text, so the tips row is 1 + (2 + 3) + 1 = 7 bytes.
// The empty message is given as raw bytes with an explicit size of 8, because a plain literal
// would end at its first zero.
std::vector<ConfCase> AllTypes() {
    return {
        Row<CBrenConfChannRqst>(
            "11 channel request, entries counted as 17 bytes",
            [] { return new CBrenConfChannRqst(5, 6, g_entries, 2); },
            Type(11).u8(5).u8(6).u16(2).sid(kPackedA).u8(1).sid(kPackedB).u8(2), 39),
        Row<CBrenConfChannRspn>(
            "12 channel response", [] { return new CBrenConfChannRspn(5, g_entries, 2); },
            Type(12).u8(5).u16(2).sid(kPackedA).u8(1).sid(kPackedB).u8(2), 38),
        Row<CBrenConfOptRqst>(
            "13 option request", [] { return new CBrenConfOptRqst(3); }, Type(13).u8(3), 2),
        Row<CBrenConfOptRspn>(
            "14 option response", [] { return new CBrenConfOptRspn(3, -7); },
            Type(14).u8(3).i32(-7), 6),
        Row<CBrenconfRostNum>(
            "15 roster size", [] { return new CBrenconfRostNum(513); }, Type(15).u16(513), 3),
        Row<CBrenConfTipsInfo>(
            "16 tips", [] { return new CBrenConfTipsInfo("tip", g_tipsType); },
            Type(16).str("tip").u8(4), 7),
        Row<CBrenConfNeedCreateSession>(
            "17 create sessions", [] { return new CBrenConfNeedCreateSession; }, Type(17), 1),
        Row<CBrenConfMsg>(
            "18 calling, empty message", [] { return new CBrenConfMsg(g_calling, 0, ""); },
            WireBytes().raw(std::string("\x12\0\0\0\0\0\0\x0A", 8)), 8),
        Row<CBrenConfMsg>(
            "18 calling response", [] { return new CBrenConfMsg(g_answer, 0x01020304, "yes"); },
            Type(18).str("yes").u32(0x01020304).u8(11), 11),
    };
}

int Decode(const Bytes& bytes, size_t length, std::unique_ptr<CBrenConfPduBase>& out) {
    ReceivedBlock received(bytes, length);
    CBrenConfPduBase* pdu = nullptr;
    int rv = CBrenConfPduBase::DecodePdu(received.Block(), pdu);
    // Ownership passes to out even when decoding fails, and whatever out held before is deleted,
    // so a caller can reuse one pointer across calls.
    out.reset(pdu);
    return rv;
}

int Decode(const Bytes& bytes, std::unique_ptr<CBrenConfPduBase>& out) {
    return Decode(bytes, bytes.size(), out);
}
}  // namespace

TEST(ConfPdu, EveryTypeEncodesItsFieldListAndTheFactoryDecodesItBack) {
    for (const ConfCase& c : AllTypes()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.wire.Bytes(), c.encodeSent());
        std::unique_ptr<CBrenConfPduBase> pdu;
        ASSERT_EQ(0, Decode(c.wire.Bytes(), pdu));
        ASSERT_NE(nullptr, pdu);
        EXPECT_EQ(c.wire.Bytes()[0], pdu->GetType());
        // A decoded object starts with one reference; the unique_ptr then deletes it directly.
        EXPECT_EQ(1u, pdu->GetReference());
        EXPECT_EQ(c.wire.Bytes(), c.encodeReceived(pdu.get()));
    }
}

TEST(ConfPdu, GetLengthIsExactBesidesTheChannelEntries) {
    for (const ConfCase& c : AllTypes()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.length, c.lengthSent());
        // An entry takes 13 bytes on the wire but is counted as 17. With two entries, types 11 and
        // 12 report 2 * 4 = 8 bytes too many: the request is 5 + 26 = 31 bytes long and reports
        // 39.
        EXPECT_EQ(c.length, c.wire.Size() + (c.wire.Bytes()[0] <= 12 ? 8u : 0u));
    }
}

TEST(ConfPdu, UnknownTypesGiveNothingAndALogLine) {
    // 10 and 19 sit just outside the known range. The empty input has no type byte, yet the log
    // line is expected to name type 10.
    struct Case {
        Bytes bytes;
        unsigned type;
    } cases[] = {{{19}, 19}, {{10, 1}, 10}, {{0}, 0}, {{255}, 255}, {{}, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        LogCapture log;
        std::unique_ptr<CBrenConfPduBase> pdu;
        EXPECT_EQ(0, Decode(c.bytes, pdu));
        EXPECT_EQ(nullptr, pdu);
        EXPECT_TRUE(log.ErrorHas("CBrenConfPduBase::DecodePdu, have no such pdu, pdu type= " +
                                 std::to_string(c.type)));
    }
}

TEST(ConfPdu, TruncatedPdusAreNotReturned) {
    LogCapture log;
    std::unique_ptr<CBrenConfPduBase> pdu;
    EXPECT_EQ(RT_ERROR_FAILURE, Decode(Bytes({18, 0, 0, 0}), pdu));
    EXPECT_EQ(nullptr, pdu);
    EXPECT_TRUE(log.ErrorHas("CBrenConfPduBase::DecodePdu, can't decode this pdu, type= 18"));

    for (const ConfCase& c : AllTypes()) {
        // Cuts start at 1 because an empty block counts as an unknown type and returns 0, not a
        // failure. Type 17 is a single byte, so it has no cut to try.
        for (size_t cut = 1; cut < c.wire.Size(); ++cut) {
            SCOPED_TRACE(c.name + " cut at " + std::to_string(cut));
            EXPECT_EQ(RT_ERROR_FAILURE, Decode(c.wire.Bytes(), cut, pdu));
            EXPECT_EQ(nullptr, pdu);
        }
    }
}

TEST(ConfPdu, ChannelCountBeyondTheEntriesPresentIsRefused) {
    std::unique_ptr<CBrenConfPduBase> pdu;
    // Both inputs hold one entry while the count claims 65535 or 3, so decoding must run out of
    // data and fail.
    EXPECT_EQ(RT_ERROR_FAILURE,
              Decode(Type(11).u8(5).u8(6).u16(65535).sid(kPackedA).u8(1).Bytes(), pdu));
    EXPECT_EQ(RT_ERROR_FAILURE, Decode(Type(12).u8(5).u16(3).sid(kPackedA).u8(1).Bytes(), pdu));
}

TEST(ConfPdu, ChannelEntriesAreCopiedOutByIndex) {
    std::unique_ptr<CBrenConfPduBase> pdu;
    ASSERT_EQ(0,
              Decode(Type(12).u8(5).u16(2).sid(kPackedA).u8(1).sid(kPackedB).u8(2).Bytes(), pdu));
    auto* response = dynamic_cast<CBrenConfChannRspn*>(pdu.get());
    ASSERT_NE(nullptr, response);
    EXPECT_EQ(5, response->GetChanType());
    ASSERT_EQ(2, response->GetInfoNum());
    CBrenChannInfo entry;
    // Indexes start at 0: with two entries, 1 is the last valid index and 2 is refused.
    ASSERT_EQ(0, response->GetChannInfo(1, entry));
    EXPECT_EQ(kPackedB, entry.m_ChannID.GetBuffer());
    EXPECT_EQ(2, entry.m_byValue);
    EXPECT_EQ(RT_ERROR_FAILURE, response->GetChannInfo(2, entry));

    CBrenChannInfo empty;
    // A default entry has a zero id, but its value starts at 255 rather than 0.
    EXPECT_EQ(0u, empty.m_ChannID.GetBuffer());
    EXPECT_EQ(255, empty.m_byValue);
}

TEST(ConfPdu, MessageFieldsReadBackAsSent) {
    std::unique_ptr<CBrenConfPduBase> pdu;
    // The wire order is text, value, type, the reverse of the constructor's arguments.
    ASSERT_EQ(0, Decode(Type(18).str("hello").u32(7).u8(11).Bytes(), pdu));
    auto* message = dynamic_cast<CBrenConfMsg*>(pdu.get());
    ASSERT_NE(nullptr, message);
    EXPECT_EQ(11, message->GetMsgType());
    EXPECT_EQ(7u, message->GetVal());
    EXPECT_EQ("hello", message->GetMsg());
}
