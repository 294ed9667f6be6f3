/*
 * Checks the packed 32-bit identifier with its 64-bit virtual IP, and the small user, session and
 * name types used beside it. The packed word alone decides equality and order, while the virtual
 * IP counts for validity and travels with it in 12 bytes. There are two ways onto the wire: Encode
 * and Decode refuse an identifier that is neither valid nor all zero, and the stream operators
 * pass anything. A table of identifiers is run through both so that the difference stays fixed.
 */
#include "Common/BrenSessionCommon/CBrenSID.h"

#include <gtest/gtest.h>

#include <map>

#include "Common/BrenSessionCommon/CCmUserID.h"
#include "Common/BrenSessionCommon/CCmUserName.h"
#include "Common/BrenSessionCommon/CSessionKey.h"
#include "Common/BrenSessionCommon/VirtualIPParser.h"
#include "support/BrenWire.h"
#include "support/LogCapture.h"

using namespace wire;

namespace {

// The literal is above the largest signed 64-bit value, so it is written unsigned and cast. Its
// top byte 0xFE is the 254 that leads the dotted form in the log test.
const long long kAudioVip = static_cast<long long>(0xFE00000000000000ull);

std::string LogForm(const CBrenSID& id) {
    char buffer[2048];
    CRtLog::CRtLogRecorder recorder(buffer, sizeof(buffer));
    recorder << id;
    // Building the returned string copies the text out of the local buffer before that goes away.
    return static_cast<char*>(recorder);
}

}  // namespace

TEST(CBrenSID, FieldsArePackedFromTheTopAndTheAudioDestinationPacksTo0x00600300) {
    // Type 6 lands in bits 20 to 23 and sequence 3 in bits 8 to 19: 0x00600000 + 0x300. With an
    // index of 0 the identifier is its own node id.
    CBrenSID id(CBrenSID::TYPE_VOIP, 0, 3, 0, kAudioVip);
    EXPECT_EQ(id.GetBuffer(), 0x00600300u);
    EXPECT_EQ(id.GetServerId(), 0u);
    EXPECT_EQ(id.GetType(), CBrenSID::TYPE_VOIP);
    EXPECT_EQ(id.GetNodeSequence(), 3u);
    EXPECT_EQ(id.GetNodeId(), id);
    EXPECT_EQ(voip_Speaker_Channel_id, id);
    EXPECT_EQ(voip_Speaker_Channel_id.GetVirtualIP(), kAudioVip);

    // Reading the result from the top gives each argument back: 7F server, A type, ABC sequence,
    // 5D index.
    CBrenSID full(static_cast<CBrenSID::IType>(0xA), 0x7F, 0xABC, 0x5D, 9);
    EXPECT_EQ(full.GetBuffer(), 0x7FAABC5Du);
    EXPECT_EQ(full.GetServerId(), 0x7Fu);
    EXPECT_EQ(full.GetNodeSequence(), 0xABCu);
}

TEST(CBrenSID, NodeIdClearsTheIndexAndKeepsTheVirtualIP) {
    // Packs to 0x01200705; clearing the low byte gives 0x01200700, which is the subtraction of 5
    // below.
    CBrenSID id(static_cast<CBrenSID::IType>(2), 1, 7, 5, 42);
    CBrenSID node = id.GetNodeId();
    EXPECT_EQ(node.GetBuffer(), id.GetBuffer() - 5);
    EXPECT_EQ(node.GetVirtualIP(), 42);
    EXPECT_NE(LogForm(id).find("N:" + std::to_string(id.GetBuffer() - 5) + " "), std::string::npos);
}

TEST(CBrenSID, IdentityIgnoresTheVirtualIPAndOrdersUnsigned) {
    CBrenSID a(0x1234), b(0x1234);
    b.SetVirtualIP(99);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    EXPECT_FALSE(a < b);
    EXPECT_FALSE(b < a);
    std::map<CBrenSID, int> map;
    map[a] = 1;
    // Finds the entry made for a and overwrites its value. Identifiers that differ only in the
    // virtual IP cannot be separate keys in a map.
    map[b] = 2;
    EXPECT_EQ(map.size(), 1u);

    // As signed numbers these two would sort the other way round, because 0x80000000 would be
    // negative.
    EXPECT_TRUE(CBrenSID(0x7FFFFFFF) < CBrenSID(0x80000000));
    EXPECT_TRUE(CBrenSID(0x80000000u) == 0x80000000u);
    EXPECT_TRUE(CBrenSID(0xFFFFFFFFu) == -1);
    EXPECT_TRUE(CBrenSID(5) != 6);
}

TEST(CBrenSID, ClearAndSetIdKeepTheVirtualIP) {
    CBrenSID id(static_cast<CBrenSID::IType>(1), 0, 1, 0, 77);
    // Clear zeroes the packed word only. To get an identifier that Encode takes as empty, the
    // virtual IP has to be set to 0 as well.
    id.Clear();
    EXPECT_EQ(id.GetBuffer(), 0u);
    EXPECT_EQ(id.GetVirtualIP(), 77);
    // Packed 0 with a virtual IP is neither valid nor empty.
    CRtMessageBlock block(12);
    EXPECT_EQ(id.Encode(block), RT_ERROR_FAILURE);
    EXPECT_EQ(block.GetChainedLength(), 0u);
    id.SetId(0x10);
    EXPECT_EQ(id.GetBuffer(), 0x10u);
    EXPECT_EQ(id.GetVirtualIP(), 77);
}

// One row per kind of identifier: what IsValid says and whether the validated form takes it.
struct ValidityRow {
    const char* name;
    unsigned packed;
    long long vip;
    // Differs from accepted in one case, the all-zero identifier: it is not valid, yet it may
    // travel as the empty one.
    int valid;
    bool accepted;
};

class CBrenSIDValidity : public testing::TestWithParam<ValidityRow> {};

TEST_P(CBrenSIDValidity, ValidatedFormTakesValidAndAllZeroIdentifiersOnly) {
    const ValidityRow& row = GetParam();
    CBrenSID id(row.packed);
    id.SetVirtualIP(row.vip);
    EXPECT_EQ(id.IsValid(), row.valid);

    CRtMessageBlock out(12);
    EXPECT_EQ(id.Encode(out), row.accepted ? RT_OK : RT_ERROR_FAILURE);
    // A refusal has to leave the block empty, not half written.
    EXPECT_EQ(out.FlattenChained(), row.accepted ? Sid(row.packed, row.vip) : "");

    Received in(Sid(row.packed, static_cast<unsigned long long>(row.vip)));
    // Starts with another value, so the checks below prove that the fields were replaced even when
    // Decode refuses. A caller that gets a failure must not take the object for unchanged.
    CBrenSID decoded(0xDEAD);
    EXPECT_EQ(decoded.Decode(in.Block()), row.accepted ? RT_OK : RT_ERROR_FAILURE);
    EXPECT_EQ(decoded.GetBuffer(), row.packed);  // what was read stays, refused or not
    EXPECT_EQ(decoded.GetVirtualIP(), row.vip);

    // The plain stream form never checks.
    CRtMessageBlock plain(12);
    CRtByteStreamIntel stream(plain);
    stream << id;
    EXPECT_TRUE(stream.IsGood());
    EXPECT_EQ(plain.FlattenChained(), Sid(row.packed, row.vip));
}

// Types 1 and 3 need a virtual IP and type 2 does without. A packed 0 passes only if the virtual
// IP is 0 too.
INSTANTIATE_TEST_SUITE_P(
    Kinds, CBrenSIDValidity,
    testing::Values(ValidityRow{"AllZero", 0, 0, 0, true},
                    ValidityRow{"Type1WithoutVip", 0x00100001, 0, 0, false},
                    ValidityRow{"Type1WithVip", 0x00100001, 5, 1, true},
                    ValidityRow{"Type3WithoutVip", 0x00300001, 0, 0, false},
                    ValidityRow{"Type2WithoutVip", 0x00200001, 0, 1, true},
                    ValidityRow{"PackedZeroWithVip", 0, 8, 0, false},
                    ValidityRow{"AudioDestination", 0x00600300, kAudioVip, 1, true}),
    [](const testing::TestParamInfo<ValidityRow>& info) { return info.param.name; });

TEST(CBrenSID, RefusalsLogTheirAssertionLines) {
    LogCapture log;
    CBrenSID id(0x00100001);
    CRtMessageBlock out(12);
    // The result codes are covered by the table above, so only the log matters here. The path and
    // number in each line are fixed text that has to stay as it is.
    id.Encode(out);
    Received in(Sid(0x00100001));
    id.Decode(in.Block());
    EXPECT_TRUE(
        log.ErrorHas("../../../src/Common/BrenSessionCommon/BrenSessionApiDefine:39 "
                     "Assert failed: IsValid() || ( m_dwBuffer == 0 && m_VirtualIP == 0 )"));
    EXPECT_TRUE(
        log.ErrorHas("../../../src/Common/BrenSessionCommon/BrenSessionApiDefine:53 "
                     "Assert failed: IsValid() || ( m_dwBuffer == 0 && m_VirtualIP == 0 )"));
}

TEST(CBrenSID, ElevenBytesDoNotDecode) {
    // One byte short of the 12 an identifier takes. The bytes that were there are used up although
    // decoding fails.
    Received in(Sid(0x10).substr(0, 11));
    CBrenSID id;
    EXPECT_EQ(id.Decode(in.Block()), RT_ERROR_FAILURE);
    EXPECT_EQ(in.Unread(), 0u);

    Received plain(Sid(0x10).substr(0, 11));
    // The stream operator returns no code, so its caller has to ask IsGood.
    CRtByteStreamIntel stream(plain.Block());
    stream >> id;
    EXPECT_FALSE(stream.IsGood());
}

TEST(CBrenSID, LogFormShowsFieldsNodeAndDottedVirtualIP) {
    // 6292224 is 0x00600300 in decimal. The virtual IP is printed from its highest byte down.
    EXPECT_EQ(LogForm(CBrenSID(CBrenSID::TYPE_VOIP, 0, 3, 0, kAudioVip)),
              "6292224[S:0 T:6 N:6292224 V:254.0.0.0.0.0.0.0]");
    EXPECT_EQ(LogForm(CBrenSID(0)), "0[S:0 T:0 N:0 V:0.0.0.0.0.0.0.0]");
    EXPECT_EQ(VirtualIPParser(0x0102030405060708ll).Parser(), "1.2.3.4.5.6.7.8");
    EXPECT_EQ(VirtualIPParser(-1).Parser(), "255.255.255.255.255.255.255.255");
}

TEST(CCmUserID, ConstructorTakesTheUserFirstAndTheWireTheSiteFirst) {
    CCmUserID id(7, 3);
    EXPECT_EQ(id.m_dwSiteID, 3u);
    EXPECT_EQ(id.m_dwUserID, 7u);
    CRtMessageBlock out(8);
    CRtByteStreamIntel stream(out);
    stream << id;
    EXPECT_EQ(out.FlattenChained(), Bytes({3, 0, 0, 0, 7, 0, 0, 0}));
    EXPECT_TRUE(CCmUserID(7, 3) == id);
    EXPECT_FALSE(CCmUserID(3, 7) == id);
    EXPECT_TRUE(CCmUserID() == CCmUserID(0, 0));
}

TEST(CSessionKey, EqualWhenTypeAndIdAreEqual) {
    EXPECT_FALSE(CSessionKey(RT_SESS_TYPE_AS, 0) == CSessionKey(RT_SESS_TYPE_AS, 1));
    EXPECT_FALSE(CSessionKey(RT_SESS_TYPE_AS, 0) == CSessionKey(RT_SESS_TYPE_CHAT, 0));
    // Pins the number behind RT_SESS_TYPE_CHAT to 4.
    EXPECT_TRUE(CSessionKey(RT_SESS_TYPE_CHAT, 0) == CSessionKey(4, 0));
}

TEST(CCmUserName, AssignmentCopiesTheThreeNamesAndSelfAssignmentKeepsThem) {
    CCmUserName name;
    name.m_strSiteName = "site";
    name.m_strUserName = "user";
    name.m_strOtherName = "other";
    CCmUserName copy(name);
    EXPECT_EQ(copy.m_strUserName, "user");
    copy.m_strSiteName = "";
    name = copy;
    EXPECT_EQ(name.m_strSiteName, "");
    // Assigning an object to itself must not lose the names, as would happen if they were cleared
    // before copying.
    name.AssignValue(name);
    EXPECT_EQ(name.m_strUserName, "user");
    EXPECT_EQ(name.m_strOtherName, "other");
}
