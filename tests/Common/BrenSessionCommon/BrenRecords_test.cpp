// The conference records' byte forms, lengths, copies and refusals of damaged input.
#include <gtest/gtest.h>

#include <cstring>

#include "Common/BrenSessionCommon/CBrenChannel.h"
#include "Common/BrenSessionCommon/CBrenDataIPAddress.h"
#include "Common/BrenSessionCommon/CBrenResource.h"
#include "Common/BrenSessionCommon/CBrenRosterInfo.h"
#include "Common/BrenSessionCommon/CBrenSubConference.h"
#include "Common/BrenSessionCommon/CConfDetailInfo.h"
#include "Common/BrenSessionCommon/CPhoneInfo.h"
#include "Common/BrenSessionCommon/CSessRosterInfo.h"
#include "Common/BrenSessionCommon/CUpdateChannel.h"
#include "Common/BrenSessionCommon/CUpdatePriviledge.h"
#include "Common/BrenSessionCommon/CUpdateResource.h"
#include "Common/BrenSessionCommon/CUpdateRoster.h"
#include "Common/BrenSessionCommon/CUpdateSessRoster.h"
#include "Common/BrenSessionCommon/CUpdateSubConference.h"
#include "Common/BrenSessionCommon/TransportAddress.h"
#include "support/BrenWire.h"

using namespace wire;

namespace {

// The cast lets a test pass type numbers without a named RESOURCE_TYPE, such as 300 further down.
// All fields go in through Reset, so a test starts from the state Reset leaves.
CBrenResource Resource(unsigned type, const std::string& name, unsigned value, unsigned owner,
                       unsigned value2) {
    CBrenResource resource;
    resource.Reset(static_cast<RESOURCE_TYPE>(type), name, value, owner, value2);
    return resource;
}

// Reset first stores the number 0, then the text bytes are laid over the start of m_value. No
// terminator is added and the size is not checked here, so the text has to fit the field; the
// bytes after it stay as Reset left them.
CBrenResource TextResource(unsigned type, const std::string& name, const std::string& text) {
    CBrenResource resource = Resource(type, name, 0, 4, 6);
    memcpy(resource.m_value, text.data(), text.size());
    return resource;
}

// The shortest resource on the wire: type, empty name, number, owner id, second value.
std::string NumberResourceBytes(unsigned type) {
    // Comes to 15 bytes: 1 for the type, 2 for the empty name's length word and 3 * 4 for the
    // numbers. The tests on resource counts rely on that size.
    return Bytes({int(type)}) + Str("") + Le32(1) + Le32(2) + Le32(3);
}

}  // namespace

TEST(CBrenResource, NumberResourceIsTypeByteNameValueOwnerAndSecondValue) {
    CBrenResource resource = Resource(5, "n", 7, 9, 1);
    // 1 type byte + (2 + 1) for the name + 3 * 4 for the numbers = 16.
    EXPECT_EQ(resource.GetLength(), 16u);
    EXPECT_EQ(Encode(resource), Bytes({5}) + Str("n") + Le32(7) + Le32(9) + Le32(1));
}

TEST(CBrenResource, TextResourceAlwaysCarriesAll256Bytes) {
    CBrenResource resource = Resource(3, "ab", 0, 4, 6);
    // The value goes out as a text of fixed length: the length word says 256 even though nothing
    // was stored, so this record takes 1 + 4 + 258 + 8 = 271 bytes.
    std::string expected = Bytes({3}) + Str("ab") + Le16(256) + Zeros(256) + Le32(4) + Le32(6);
    EXPECT_EQ(resource.GetLength(), 1 + (2 + 2) + 258 + 8u);
    EXPECT_EQ(Encode(resource), expected);

    // Owner and second value follow the 256 text bytes, so they come out right only if decoding
    // steps over the whole field.
    CBrenResource decoded;
    Received in(expected);
    EXPECT_EQ(decoded.Decode(in.Block()), RT_OK);
    EXPECT_EQ(decoded.m_type, 3u);
    EXPECT_EQ(decoded.m_name, "ab");
    EXPECT_EQ(decoded.m_ownerId, 4u);
    EXPECT_EQ(decoded.m_value2, 6u);
}

TEST(CBrenResource, TypeTravelsAsItsLowByte) {
    // 300 is 0x12C and only the low byte 0x2C = 44 is written, so a type above 255 comes back as a
    // different one.
    std::string bytes = Encode(Resource(300, "", 1, 2, 3));
    EXPECT_EQ(bytes, NumberResourceBytes(44));
    CBrenResource decoded;
    Received in(bytes);
    EXPECT_EQ(decoded.Decode(in.Block()), RT_OK);
    EXPECT_EQ(decoded.m_type, 44u);
}

TEST(CBrenResource, CopyKeepsTheWholeTextOfATextTypeAndOnlyTheNumberOtherwise) {
    CBrenResource server =
        TextResource(32, "tcs", std::string("\x01\x02\x03\x04", 4) + "server-id");
    // The text fills 13 bytes, 4 raw ones and 9 letters. Marking the last byte of the field makes
    // a copy that stops at the end of the text fail the comparison.
    server.m_value[255] = 0x7E;
    CBrenResource copy(server);
    EXPECT_EQ(memcmp(copy.m_value, server.m_value, CBrenResource::VALUE_SIZE), 0);

    CBrenResource number = Resource(8, "x", 0x01020304, 0, 0);
    number.m_value[10] = 0x55;  // beyond the number: not part of the value
    // This half goes through the assignment operator, the one above through the copy constructor;
    // both have to follow the same rule for the value.
    CBrenResource assigned;
    assigned = number;
    EXPECT_EQ(assigned.GetValue(), 0x01020304u);
    EXPECT_EQ(assigned.m_value[10], 0);
}

TEST(CBrenResource, ReceivedTextLongerThanTheFieldIsRefusedWithoutOverrun) {
    // 257 is the first length that no longer fits the 256-byte field. The length word in the data
    // is honoured for skipping but not for storing, which keeps the reader in step with whatever
    // follows the record.
    for (size_t length : {257u, 1000u, 32766u}) {
        std::string bytes =
            Bytes({1}) + Str("k") + Str(std::string(length, 'T')) + Le32(1) + Le32(2);
        CBrenResource decoded;
        Received in(bytes);
        EXPECT_EQ(decoded.Decode(in.Block()), RT_ERROR_FAILURE) << length;
        EXPECT_EQ(decoded.m_value[0], 0) << "a refused text leaves the field empty";
        EXPECT_EQ(in.Unread(), 0u) << "the record's bytes are still consumed";
    }
    // The limit itself is accepted: 256 bytes fill the field to its last index. Such a value has
    // no zero within those 256 bytes, so code reading it has to stop by size and not by a
    // terminator.
    std::string exact = Bytes({30}) + Str("") + Str(std::string(256, 'E')) + Le32(1) + Le32(2);
    CBrenResource decoded;
    Received in(exact);
    EXPECT_EQ(decoded.Decode(in.Block()), RT_OK);
    EXPECT_EQ(decoded.m_value[255], 'E');
}

// The top bit alone makes a host and no presenter. 0xD0000000 adds the bits 0x40000000 and
// 0x10000000, and with them both answers are nonzero. Callers should test for nonzero, since no
// exact value is promised here.
TEST(CBrenRosterInfo, RoleBitsTellHostAndPresenter) {
    CBrenRosterInfo host(CBrenSID(1), CCmUserID(), "", 0x80000000u, 0, "");
    EXPECT_NE(host.IsHost(), 0u);
    EXPECT_EQ(host.IsPresentor(), 0u);
    CBrenRosterInfo both(CBrenSID(1), CCmUserID(), "", 0xD0000000u, 0, "");
    EXPECT_NE(both.IsHost(), 0u);
    EXPECT_NE(both.IsPresentor(), 0u);
}

TEST(CBrenRosterInfo, WireOrderIsNodeUserRolePrivilegeThenTheTexts) {
    // CCmUserID takes the user first, so 22 is the user and 11 the site, while the wire below has
    // the site 11 first.
    CBrenRosterInfo info(CBrenSID(0x01000101), CCmUserID(22, 11), "nm", 0x10000000u, 5, "ud");
    info.SetAreaCode("ac");
    info.SetStatus(9);
    // The area code sits between the name and the user data, and one more word, 0 here, follows
    // the status. In all 12 + 8 + 8 + 3 * 4 + 8 = 48 bytes.
    std::string expected = Sid(0x01000101) + Le32(11) + Le32(22) + Le32(0x10000000) + Le32(5) +
                           Str("nm") + Str("ac") + Str("ud") + Le32(9) + Le32(0);
    EXPECT_EQ(info.GetLength(), expected.size());
    EXPECT_EQ(Encode(info), expected);

    CBrenRosterInfo decoded;
    // The extra byte stands for data after the record. It has to be left unread, as records are
    // decoded one after another from the same block.
    Received in(expected + Bytes({0xAA}));
    EXPECT_EQ(decoded.Decode(in.Block()), RT_OK);
    EXPECT_EQ(decoded.GetNodeId(), CBrenSID(0x01000101));
    EXPECT_TRUE(decoded.GetImUserId() == CCmUserID(22, 11));
    EXPECT_EQ(decoded.GetImUserName(), "nm");
    EXPECT_EQ(decoded.GetAreaCode(), "ac");
    EXPECT_EQ(decoded.GetUserData(), "ud");
    EXPECT_EQ(decoded.GetStatus(), 9u);
    EXPECT_EQ(decoded.GetPri(), 5u);
    EXPECT_EQ(in.Unread(), 1u);
}

TEST(CBrenChannel, OwnerComesFirstOnTheWireAlthoughTheConstructorTakesItSecond) {
    CBrenSID channelA(0x02000A01), ownerB(0x02000B01);
    // The two identifiers have the same type, so the compiler cannot catch a swap; the differing
    // values A01 and B01 make one visible.
    CBrenChannel channel(channelA, ownerB, 1, "d", 5);
    std::string expected = Sid(0x02000B01) + Sid(0x02000A01) + Bytes({1}) + Le32(5) + Str("d");
    EXPECT_EQ(Encode(channel), expected);
    // 32 bytes are written and GetLength says 40, because each of the two identifiers is counted
    // as 16 bytes and takes 12. Use it to size a buffer, not to find where the next record begins.
    EXPECT_EQ(channel.GetLength(), expected.size() + 8);

    // The caller owns what clone returns, hence the unique_ptr.
    std::unique_ptr<CBrenChannel> copy(channel.clone());
    EXPECT_EQ(copy->m_channelId, channelA);
    EXPECT_EQ(copy->m_ownerId, ownerB);
}

TEST(CUpdateChannel, ChannelCutShortShowsThroughTheActionWhileTheChannelReportsSuccess) {
    CUpdateChannel update(CBrenChannel(CBrenSID(1), CBrenSID(2), 4, "name", 0), UPDATE_TYPE_MODIFY);
    std::string bytes = Encode(update);
    // 31 is the channel without its name's letters: 12 + 12 + 1 + 4 and a 2-byte length. The 4
    // letters, a further 12-byte identifier and the action byte bring it to 48.
    EXPECT_EQ(bytes.size(), 31 + 4 + 12 + 1u);
    EXPECT_EQ(bytes.substr(bytes.size() - 13), Sid(0) + Bytes({2}));

    // 20 bytes hold the whole owner and 8 of the channel identifier's 12 bytes. The result of the
    // channel alone therefore does not tell whether it was complete; the update reports the cut
    // because its action cannot be read.
    std::string cut = bytes.substr(0, 20);
    Received channelOnly(cut);
    CBrenChannel channel;
    EXPECT_EQ(channel.Decode(channelOnly.Block()), RT_OK);
    Received in(cut);
    CUpdateChannel decoded;
    EXPECT_EQ(decoded.Decode(in.Block()), RT_ERROR_FAILURE);
}

TEST(CUpdateRecords, EmptyRecordsHoldNoActionAndTheActionTravelsAsOneByte) {
    EXPECT_EQ(CUpdateRoster().m_action, UPDATE_TYPE_NONE);
    EXPECT_EQ(CUpdateResource().m_action, UPDATE_TYPE_NONE);
    EXPECT_EQ(CUpdateSessRoster().m_action, UPDATE_TYPE_NONE);
    EXPECT_EQ(CUpdateSubConference().m_action, UPDATE_TYPE_NONE);
    EXPECT_EQ(CUpdateChannel().m_action, UPDATE_TYPE_NONE);

    // 0x1FE does not fit a byte, so 0xFE is what travels and what is read back.
    CUpdateSessRoster update(static_cast<CUpdateType>(0x1FE),
                             CSessRosterInfo(CBrenSID(0x44), 3, ""));
    std::string expected = Sid(0x44) + Le32(3) + Str("") + Bytes({0xFE});
    EXPECT_EQ(Encode(update), expected);
    // 16 + 4 + 2 for the roster record with an empty text, plus the action byte, makes 23, against
    // 19 bytes on the wire.
    EXPECT_EQ(update.GetLength(), 18 + 4 + 1u);
    CUpdateSessRoster decoded;
    Received in(expected);
    EXPECT_EQ(decoded.Decode(in.Block()), RT_OK);
    EXPECT_EQ(decoded.m_action, 0xFEu);
    EXPECT_EQ(decoded.m_record.GetUserId(), CBrenSID(0x44));
}

TEST(CUpdatePriviledge, NodeComesBeforeTheOldAndNewPrivilege) {
    CUpdatePriviledge update;
    update.m_userNodeId = CBrenSID(0x30);
    update.m_oldPriviledge = 1;
    update.m_newPriviledge = 2;
    EXPECT_EQ(Encode(update), Sid(0x30) + Le32(1) + Le32(2));
    // 16 + 4 + 4, four more than the 20 bytes written.
    EXPECT_EQ(update.GetLength(), 24u);
}

TEST(CConfDetailInfo, FieldsTravelInOrderAndNoResourcesMeansNoArray) {
    CConfDetailInfo info;
    info.m_confID = "123";
    info.m_confPassword = "pw";
    info.m_joinBefore = 1;
    info.m_maxAttendee = 2;
    info.m_startTime = 3;
    info.m_duration = 4;
    info.m_serviceType = 5;
    info.m_userData = "u";
    info.m_siteID = 6;
    // Four texts, the numbers, four more texts, the site id and last the resource count. The
    // attendee limit is the one 2-byte number, so the five numbers take 18 bytes.
    std::string expected = Str("123") + Str("") + Str("") + Str("pw") + Le32(1) + Le16(2) +
                           Le32(3) + Le32(4) + Le32(5) + Str("") + Str("") + Str("u") + Str("") +
                           Le32(6) + Le32(0);
    EXPECT_EQ(Encode(info), expected);
    EXPECT_EQ(info.GetLength(), expected.size());

    CConfDetailInfo decoded;
    Received in(expected);
    EXPECT_EQ(decoded.Decode(in.Block()), RT_OK);
    EXPECT_EQ(decoded.GetResourceCount(), 0u);
    // A count of 0 goes with a null array, so callers have to look at the count before they touch
    // the pointer.
    EXPECT_EQ(decoded.GetResources(), nullptr);
    EXPECT_EQ(decoded.m_maxAttendee, 2);
    EXPECT_EQ(decoded.m_confPassword, "pw");
}

TEST(CConfDetailInfo, CopiesOwnTheirResourcesAndInitMemberKeepsTextsAndSite) {
    CConfDetailInfo info;
    CBrenResource resources[2] = {Resource(8, "a", 1, 2, 3), TextResource(1, "b", "text")};
    info.SetResources(2, resources);
    info.m_confName = "name";
    info.m_siteID = 9;
    info.m_duration = 60;
    CConfDetailInfo copy(info);
    // Emptying the original after the copy was made shows that the copy holds an array of its own.
    info.SetResources(0, nullptr);
    ASSERT_EQ(copy.GetResourceCount(), 2u);
    EXPECT_EQ(copy.GetResources()[1].m_value[0], 't');
    EXPECT_EQ(copy.GetLength(), Encode(copy).size());

    // InitMember drops the resources and zeroes the duration but leaves the name and site id. Code
    // that reuses a description has to reset those itself.
    copy.InitMember();
    EXPECT_EQ(copy.GetResourceCount(), 0u);
    EXPECT_EQ(copy.m_duration, 0u);
    EXPECT_EQ(copy.m_confName, "name");
    EXPECT_EQ(copy.m_siteID, 9u);
}

TEST(CConfDetailInfo, ResourceCountBeyondTheDataIsRefusedBeforeAllocating) {
    std::string head = Zeros(8 * 2 + 18) + Le32(0);  // eight empty texts, numbers, site id
    // The two records present take 2 * 15 = 30 bytes, so even 3 is one too many. A refused count
    // must leave no resources behind, which the zero count afterwards shows.
    for (unsigned count : {0xFFFFFFFFu, 0x10000000u, 3u}) {
        Received in(head + Le32(count) + NumberResourceBytes(8) + NumberResourceBytes(9));
        CConfDetailInfo decoded;
        EXPECT_EQ(decoded.Decode(in.Block()), RT_ERROR_FAILURE) << count;
        EXPECT_EQ(decoded.GetResourceCount(), 0u);
    }
    // The same bytes with the true count of 2 are accepted, so the check is exact at its limit.
    Received in(head + Le32(2) + NumberResourceBytes(8) + NumberResourceBytes(9));
    CConfDetailInfo decoded;
    EXPECT_EQ(decoded.Decode(in.Block()), RT_OK);
    ASSERT_EQ(decoded.GetResourceCount(), 2u);
    EXPECT_EQ(decoded.GetResources()[1].m_type, 9u);
}

TEST(CBrenSubConference, SameConferenceIdMeansTheSameSubConference) {
    CConfDetailInfo info;
    info.m_confID = "sub-1";
    // Different creators with one conference id still compare equal. The last comparison turns it
    // round: same creator, other id, not equal.
    CBrenSubConference a(CCmUserID(1, 2), info), b(CCmUserID(3, 4), info);
    EXPECT_TRUE(a == b);
    info.m_confID = "sub-2";
    EXPECT_FALSE(a == CBrenSubConference(CCmUserID(1, 2), info));
}

TEST(CBrenSubConference, IdentifierCreatorAndValuesPrecedeTheDescription) {
    CConfDetailInfo info;
    info.m_confID = "s";
    CUpdateSubConference update;
    update.m_creator = CCmUserID(5, 6);
    update.m_id = CBrenSID(0x77);
    update.m_value1 = -1;
    update.m_info = info;
    update.m_action = UPDATE_TYPE_ADD;
    // The creator goes out site first, so 6 comes before 5. The closing byte shows that
    // UPDATE_TYPE_ADD is 0 on the wire: a zero action byte reads as an add, not as no action.
    std::string expected =
        Sid(0x77) + Le32(6) + Le32(5) + Le32(0xFFFFFFFF) + Le32(0) + Encode(info) + Bytes({0});
    EXPECT_EQ(Encode(update), expected);
    // The length is again a size to reserve, here three bytes above what is written.
    EXPECT_EQ(update.GetLength(), expected.size() + 3);
    CUpdateSubConference decoded;
    Received in(expected);
    EXPECT_EQ(decoded.Decode(in.Block()), RT_OK);
    EXPECT_EQ(decoded.m_value1, -1);
    EXPECT_TRUE(decoded.m_creator == CCmUserID(5, 6));
    EXPECT_EQ(decoded.m_info.m_confID, "s");
}

TEST(CSessRosterInfo, LengthCountsTheIdentifierAsSixteenBytes) {
    CSessRosterInfo info(CBrenSID(0x12), 0x8000, "abc");
    EXPECT_EQ(Encode(info), Sid(0x12) + Le32(0x8000) + Str("abc"));
    // 16 + 4 + 2 = 22 before the letters, so 25 in all, while the wire form takes 12 + 4 + 5 = 21.
    EXPECT_EQ(info.GetLength(), 22 + 3u);
}

TEST(CPhoneInfo, InvalidIdentifierStillTravelsWhole) {
    CPhoneInfo phone;
    phone.m_phoneId = CBrenSID(0x00100001);  // type 1 without a virtual IP
    phone.m_phoneNumber = "5551234";
    phone.m_name = "Bo";
    // The last two words were never set on this phone, so 8 and 0 are what a new CPhoneInfo starts
    // with.
    std::string expected = Sid(0x00100001) + Str("5551234") + Str("Bo") + Le32(8) + Le32(0);
    CRtMessageBlock out(phone.GetLength());
    CRtByteStreamIntel stream(out);
    // The phone goes through the stream operators, which do not check identifiers.
    // CBrenSID::Encode would refuse this one and write nothing.
    stream << phone;
    EXPECT_TRUE(stream.IsGood());
    EXPECT_EQ(out.FlattenChained(), expected);
    EXPECT_EQ(phone.GetLength(), expected.size() + 4);

    Received in(expected);
    CRtByteStreamIntel reader(in.Block());
    CPhoneInfo decoded;
    reader >> decoded;
    EXPECT_TRUE(reader.IsGood());
    EXPECT_EQ(decoded.m_phoneId, CBrenSID(0x00100001));
    EXPECT_EQ(decoded.m_name, "Bo");
}

TEST(CBrenDataIPAddress, EncodesOnePlaceholderByteAndMeasuresNothing) {
    CBrenDataIPAddress pair(TransportAddress("10.0.0.1", 80, NET_PROTOCOL_TCP),
                            TransportAddress("10.0.0.2", 81, NET_PROTOCOL_UDP));
    // The size is given by hand because GetLength is 0 for this type and cannot size a block.
    CRtMessageBlock out(4);
    EXPECT_EQ(pair.Encode(out), RT_OK);
    EXPECT_EQ(out.FlattenChained(), Bytes({0}));
    EXPECT_EQ(pair.GetLength(), 0u);
    // Decoding takes one byte whatever its value and leaves the second. Neither address travels,
    // so the receiver cannot learn them from this record.
    Received in(Bytes({0x42, 0x43}));
    EXPECT_EQ(pair.Decode(in.Block()), RT_OK);
    EXPECT_EQ(in.Unread(), 1u);
}

TEST(TransportAddress, EqualWhenHostPortAndKindAre) {
    TransportAddress a("h", 1, NET_PROTOCOL_TCP);
    EXPECT_TRUE(a == TransportAddress("h", 1, NET_PROTOCOL_TCP));
    EXPECT_FALSE(a == TransportAddress("h", 1, NET_PROTOCOL_UDP));
    // The host is compared letter by letter with case, and no name is resolved.
    EXPECT_FALSE(a == TransportAddress("H", 1, NET_PROTOCOL_TCP));
    EXPECT_FALSE(a == TransportAddress("h", 2, NET_PROTOCOL_TCP));
    EXPECT_TRUE(TransportAddress() == TransportAddress("", 0, NET_PROTOCOL_NONE));
}
