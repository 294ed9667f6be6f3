// Byte-exact forms of the conference-server PDU bodies, written from their field lists.
#include <gtest/gtest.h>

#include "Common/BrenSessionCommon/CAppDataBetweenClientAndTCS.h"
#include "Common/BrenSessionCommon/CBrenSvrAudioCombineData.h"
#include "Common/BrenSessionCommon/CBrenSvrAudioDataPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrConfApplicationData.h"
#include "Common/BrenSessionCommon/CBrenSvrDelayTimeUpdatePdu.h"
#include "Common/BrenSessionCommon/CBrenSvrEnrollConfRqstPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrEnrollSessionRqstPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrEnrollSessionRspnPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrJoinConfRspnPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrLeaveNotifyPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrPduUserBeginRecordRspn.h"
#include "Common/BrenSessionCommon/CBrenSvrQueryUserIdRspnPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrSessApplicationData.h"
#include "Common/BrenSessionCommon/CBrenSvrSessionClosedIndicatePdu.h"
#include "Common/BrenSessionCommon/CBrenSvrSessionClosedRqstPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrShareData.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateConfResourceIndicationPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateConfStatusPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateRosterPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateSessRosterPdu.h"
#include "Common/BrenSessionCommon/CCancelInviteTelUserPdu.h"
#include "Common/BrenSessionCommon/CCreateTelMeetingPdu.h"
#include "Common/BrenSessionCommon/CInviteTelUserRequestPdu.h"
#include "Common/BrenSessionCommon/CInviteTelUserResponsePdu.h"
#include "Common/BrenSessionCommon/CNetworkUserUpdateNotifyPdu.h"
#include "Common/BrenSessionCommon/CTelUserUpdateIndication.h"
#include "support/BrenSamples.h"
#include "support/BrenWire.h"

using namespace samples;
using namespace wire;

namespace {

// The two ids differ in value, so a swapped pair shows up in the expected bytes.
const CBrenSID kA(0x01000001), kB(0x02000002);

// Cuts off the 32-byte header of the ordinary PDUs. The compact audio and share PDUs have shorter
// headers and are compared whole instead. substr throws if the PDU has fewer than 32 bytes.
std::string Body(const std::string& pdu) { return pdu.substr(32); }

// Runs the bytes through the factory, checks the result code and gives the PDU to the holder. The
// returned pointer is only borrowed: it is good while the holder keeps that PDU, so a test that
// reuses its holder must be finished with the earlier pointer.
CBrenSvrPduBase* DecodeOwned(const std::string& bytes, CRtAutoPtr<CBrenSvrPduBase>& holder,
                             int expected = RT_OK) {
    Received in(bytes);
    CBrenSvrPduBase* pdu = nullptr;
    EXPECT_EQ(CBrenSvrPduBase::DecodePdu(in.Block(), pdu), expected) << Hex(bytes);
    holder.ParaOut() = pdu;
    return pdu;
}

// Returns a new block filled with the bytes. The caller owns it, and the tests put it in a
// unique_ptr at once.
CRtMessageBlock* Block(const std::string& bytes) {
    CRtMessageBlock* block = new CRtMessageBlock(static_cast<unsigned>(bytes.size()));
    block->Write(bytes.data(), static_cast<unsigned>(bytes.size()));
    return block;
}

}  // namespace

TEST(ConferencePdus, FixedSizesOfTheSmallBodies) {
    // The delay is one 32-bit number behind the 32-byte header, which gives 36.
    EXPECT_EQ(Encode(CBrenSvrDelayTimeUpdatePdu(kA, kB, 1)).size(), 36u);
    CSessionKey key(RT_SESS_TYPE_AS, 5);
    std::string create = Encode(CBrenSvrSessionCreateRspnPdu(kA, kB, key, 9));
    std::string close = Encode(CBrenSvrSessionClosedRqstPdu(kA, kB, key, 9));
    std::string closed = Encode(CBrenSvrSessionClosedIndicatePdu(kA, kB, key, 9));
    EXPECT_EQ(create.size(), 40u);
    // The session key takes four bytes, the id 5 as 05 00 and then the type as 00 08, followed by
    // the 32-bit 9. With the header that makes 32 + 4 + 4 = 40.
    EXPECT_EQ(Body(create), Bytes({0x05, 0x00, 0x00, 0x08}) + Le32(9));
    // The three PDUs share one layout, so everything behind the two-byte type word must match and
    // only that word tells them apart.
    EXPECT_EQ(close.substr(2), create.substr(2));
    EXPECT_EQ(closed.substr(2), create.substr(2));
    EXPECT_EQ(close.substr(0, 2), Le16(122));
    EXPECT_EQ(closed.substr(0, 2), Le16(123));
    // The status travels in 16 bits, so 0x10002 loses its upper half and arrives as 2.
    EXPECT_EQ(
        Body(Encode(CBrenSvrUpdateConfStatusPdu(kA, kB, static_cast<CONF_STATUS_TYPE>(0x10002)))),
        Le16(2));
}

TEST(ConferencePdus, WireOrderDiffersFromConstructorOrder) {
    CBrenSID request(0x03000003);
    EXPECT_EQ(Body(Encode(CBrenSvrLeaveNotifyPdu(kA, kB, request, 7))), Sid(0x03000003) + Le32(7));
    CBrenRosterInfo roster = Roster();
    // The constructor takes 0x44 ahead of the roster, but the roster is written first and the
    // number behind it.
    EXPECT_EQ(Body(Encode(CBrenSvrEnrollConfRqstPdu(kA, kB, 0x44, roster))),
              Encode(roster) + Le32(0x44));
}

TEST(ConferencePdus, JoinResponseCarriesAddressesPortFirstWithASixteenBitKind) {
    // The second address tests the edges: an empty host name, and a kind too large for the 16 bits
    // it gets on the wire.
    TransportAddress addresses[2] = {
        TransportAddress("h1", 80, NET_PROTOCOL_TCP),
        TransportAddress("", 9, static_cast<Net_Protocol_Type>(0x10020))};
    CBrenSvrJoinConfRspnPdu pdu("77", -3, kA, kB, kTopServer, 2, addresses);
    std::string bytes = Encode(pdu);
    EXPECT_EQ(bytes.substr(0, 32), Header(102, Sid(0x01000001), Sid(0)));
    // The result -3 is written in two's complement as 0xFFFFFFFD. After the three ids comes the
    // 16-bit address count, then for each address its port, its host and its kind, so 0x10020 ends
    // up as 0x20.
    EXPECT_EQ(Body(bytes), Str("77") + Le32(0xFFFFFFFD) + Sid(0x01000001) + Sid(0x02000002) +
                               Sid(0x08000000) + Le16(2) + Le16(80) + Str("h1") + Le16(2) +
                               Le16(9) + Str("") + Le16(0x20));

    CRtAutoPtr<CBrenSvrPduBase> holder;
    auto* decoded = dynamic_cast<CBrenSvrJoinConfRspnPdu*>(DecodeOwned(bytes, holder));
    ASSERT_NE(decoded, nullptr);
    ASSERT_EQ(decoded->GetNumAddress(), 2);
    EXPECT_TRUE(decoded->GetTransportAddress()[0] == addresses[0]);
    // The upper half of the kind was lost in encoding, so this address no longer equals the one
    // sent and only the remaining 0x20 is compared.
    EXPECT_EQ(decoded->GetTransportAddress()[1].m_nType, 0x20u);
    EXPECT_EQ(decoded->GetJoinResult(), -3);
    EXPECT_EQ(decoded->GetTopServerId(), kTopServer);

    CBrenSvrJoinConfRspnPdu none("77", 0, kA, kB, kB, 0, nullptr);
    auto* empty = dynamic_cast<CBrenSvrJoinConfRspnPdu*>(DecodeOwned(Encode(none), holder));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetNumAddress(), 0);
    // A count of zero gives a null array and not an empty one, so readers must look at the count
    // before they touch the pointer.
    EXPECT_EQ(empty->GetTransportAddress(), nullptr);
}

TEST(ConferencePdus, JoinResponseCutInsideAnAddressIsReported) {
    TransportAddress address("host", 80, NET_PROTOCOL_TCP);
    std::string bytes = Encode(CBrenSvrJoinConfRspnPdu("1", 0, kA, kB, kB, 1, &address));
    CRtAutoPtr<CBrenSvrPduBase> holder;
    // The last field is the 16-bit kind, so dropping one byte leaves half of it.
    DecodeOwned(bytes.substr(0, bytes.size() - 1), holder, RT_ERROR_FAILURE);
}

TEST(ConferencePdus, RosterListShortOfItsCountDecodesWithEmptyTrailingRecords) {
    // Entries long enough that the bytes could hold a third of the shortest kind.
    CBrenRosterInfo entry = Roster();
    entry.SetUserData(std::string(40, 'u'));
    CUpdateRoster rosters[2] = {CUpdateRoster(UPDATE_TYPE_ADD, entry),
                                CUpdateRoster(UPDATE_TYPE_DELETE, entry)};
    std::string bytes = Encode(CBrenSvrUpdateRosterPdu(kA, kB, 2, rosters));
    bytes[32] = 3;  // the count claims a third record the data does not hold
    CRtAutoPtr<CBrenSvrPduBase> holder;
    auto* pdu = dynamic_cast<CBrenSvrUpdateRosterPdu*>(DecodeOwned(bytes, holder));
    ASSERT_NE(pdu, nullptr);
    ASSERT_EQ(pdu->GetNumRoster(), 3);
    EXPECT_EQ(pdu->GetUpdateRosters()[1].m_action, UPDATE_TYPE_DELETE);
    // The decode still returns RT_OK, so a record that the data did not hold can be told only by
    // its default values: action NONE and node id 0.
    EXPECT_EQ(pdu->GetUpdateRosters()[2].m_action, UPDATE_TYPE_NONE);
    EXPECT_EQ(pdu->GetUpdateRosters()[2].m_record.GetNodeId(), CBrenSID(0));
}

TEST(ConferencePdus, RecordCountIsRefusedOnlyBeyondOneShortLastRecord) {
    // Two records, shorter than three of the shortest kind: a third may run short (it is the last
    // record), a fourth would need memory the bytes cannot back.
    CUpdateRoster rosters[2] = {RosterUpdate(), RosterUpdate(UPDATE_TYPE_DELETE)};
    std::string bytes = Encode(CBrenSvrUpdateRosterPdu(kA, kB, 2, rosters));
    // 34 is the header and the 16-bit count. Less than 3 * 43 = 129 bytes behind them cannot hold
    // three records of the shortest kind. A count of 3 passes because two whole records are there
    // and only the last runs short; a count of 4 would need three whole ones before its last.
    ASSERT_LT(bytes.size() - 34u, 3u * 43u) << "the rows below assume short records";
    struct Row {
        unsigned count;
        int result;
    };
    // 0x100 has a zero low byte, so reading only one byte of the count would take it for an empty
    // list and accept it.
    for (const Row& row : {Row{3u, RT_OK}, Row{4u, RT_ERROR_FAILURE}, Row{0x100u, RT_ERROR_FAILURE},
                           Row{0xFFFFu, RT_ERROR_FAILURE}}) {
        SCOPED_TRACE(row.count);
        std::string claimed = bytes;
        // The count lies right behind the header, at offsets 32 and 33.
        claimed.replace(32, 2, Le16(row.count));
        CRtAutoPtr<CBrenSvrPduBase> holder;
        auto* pdu =
            dynamic_cast<CBrenSvrUpdateRosterPdu*>(DecodeOwned(claimed, holder, row.result));
        // A refused count leaves no PDU to look into.
        if (row.result != RT_OK) continue;
        ASSERT_NE(pdu, nullptr);
        ASSERT_EQ(pdu->GetNumRoster(), 3);
        EXPECT_EQ(pdu->GetUpdateRosters()[1].m_action, UPDATE_TYPE_DELETE) << "whole records kept";
        EXPECT_EQ(pdu->GetUpdateRosters()[2].m_action, UPDATE_TYPE_NONE);
    }
}

TEST(ConferencePdus, IndicationReadsThroughTheBaseAccessorsUnderItsOwnType) {
    CUpdateResource update = ResourceUpdate();
    std::string bytes = Encode(CBrenSvrUpdateConfResourceIndicationPdu(kA, kB, 1, &update));
    CRtAutoPtr<CBrenSvrPduBase> holder;
    // The cast names the base class on purpose: the indication adds no accessors that this test
    // needs, and the type word 125 is what marks it as an indication.
    auto* pdu = dynamic_cast<CBrenSvrUpdateConfResourcePdu*>(DecodeOwned(bytes, holder));
    ASSERT_NE(pdu, nullptr);
    EXPECT_EQ(pdu->GetType(), 125);
    ASSERT_EQ(pdu->GetNumResource(), 1);
    EXPECT_EQ(pdu->GetUpdateResources()[0].m_record.GetValue(), 0x12345678u);
}

TEST(ConferencePdus, SenderArrayStaysTheSendersAndDecodedArrayIsThePdus) {
    CUpdateResource updates[2] = {ResourceUpdate(), ResourceUpdate(UPDATE_TYPE_ADD)};
    std::string bytes;
    {
        CBrenSvrUpdateConfResourcePdu sent(kA, kB, 2, updates);
        // A PDU built for sending keeps the caller's pointer and makes no copy, so the array has
        // to live until encoding is done.
        EXPECT_EQ(sent.GetUpdateResources(), updates);
        bytes = Encode(sent);
    }
    // The sending PDU is gone by now. Had its destructor freed the array, it would have released
    // memory on this function's stack.
    EXPECT_EQ(updates[1].m_action, UPDATE_TYPE_ADD);
    CRtAutoPtr<CBrenSvrPduBase> holder;
    auto* pdu = dynamic_cast<CBrenSvrUpdateConfResourcePdu*>(DecodeOwned(bytes, holder));
    ASSERT_NE(pdu, nullptr);
    // A decoded PDU has no sender's array to point to and so holds one of its own.
    EXPECT_NE(pdu->GetUpdateResources(), updates);
}

TEST(ApplicationDataPdus, PayloadRunsToTheEndAndIsAbsentWhenEmpty) {
    std::string payload(100, '\x33');
    std::unique_ptr<CRtMessageBlock> block(Block(payload));
    CBrenSvrConfApplicationData sent(kA, kB, DP_LOW, 5, *block);
    // GetLength covers the header alone. The 100 payload bytes are not in it, so it cannot serve
    // as the size of the whole message.
    EXPECT_EQ(sent.GetLength(), 32u);
    EXPECT_EQ(block->GetChainedLength(), 100u) << "the caller's block stays as it was";
    std::string bytes = Encode(sent);
    // The payload has no length field of its own: whatever follows the header belongs to it, which
    // is why it must come last.
    EXPECT_EQ(bytes, Header(115, Sid(0x02000002), Sid(0x01000001), 5, 3) + payload);

    CRtAutoPtr<CBrenSvrPduBase> holder;
    auto* pdu = dynamic_cast<CBrenSvrConfApplicationData*>(DecodeOwned(bytes, holder));
    ASSERT_NE(pdu, nullptr);
    ASSERT_NE(pdu->GetData(), nullptr);
    EXPECT_EQ(pdu->GetData()->FlattenChained(), payload);

    CRtMessageBlock nothing(0);
    auto* empty = dynamic_cast<CBrenSvrSessApplicationData*>(
        DecodeOwned(Encode(CBrenSvrSessApplicationData(kA, kB, DP_HIGH, 1, nothing)), holder));
    ASSERT_NE(empty, nullptr);
    // An empty payload leaves a null pointer and not a block of length zero, so receivers must
    // check GetData before using it.
    EXPECT_EQ(empty->GetData(), nullptr);
}

TEST(SessionPdus, SessionKeyTravelsIdFirst) {
    std::string bytes = Encode(CBrenSvrEnrollSessionRqstPdu(
        kA, kB, CSessionKey(RT_SESS_TYPE_CHAT, 0), CSessRosterInfo(kA, 0, ""), 2));
    // The first four bytes are the key, id 0 and then type 4. The roster entry follows with its
    // id, a 32-bit zero and an empty text, and the last constructor argument closes the body.
    EXPECT_EQ(Body(bytes), Bytes({0, 0, 4, 0}) + Sid(0x01000001) + Le32(0) + Str("") + Le32(2));

    CUpdateSessRoster none;
    std::string empty =
        Encode(CBrenSvrUpdateSessRosterPdu(kA, kB, CSessionKey(RT_SESS_TYPE_PD, 3), 0, &none));
    // With a count of zero nothing is taken from the array passed in: the body is the id, the type
    // and the count, six bytes in all.
    EXPECT_EQ(Body(empty), Le16(3) + Le16(256) + Le16(0));
    CRtAutoPtr<CBrenSvrPduBase> holder;
    auto* decoded = dynamic_cast<CBrenSvrUpdateSessRosterPdu*>(DecodeOwned(empty, holder));
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->GetNumRoster(), 0);
    EXPECT_EQ(decoded->GetUpdateRosters(), nullptr);
    EXPECT_EQ(decoded->GetSessionKey().m_wType, RT_SESS_TYPE_PD);
}

TEST(SessionPdus, EnrollResponseCutAfterItsIdentifiersReportsTheMissingResult) {
    std::string bytes =
        Encode(CBrenSvrEnrollSessionRspnPdu(kA, kB, CSessionKey(16, 0), kA, kB, kB, 0));
    // Behind the header come 4 bytes of session key, three ids of 12 bytes each and a 32-bit
    // result, together 76 bytes.
    EXPECT_EQ(bytes.size(), 32 + 4 + 36 + 4u);
    CRtAutoPtr<CBrenSvrPduBase> holder;
    // Removing the last four bytes takes away exactly the result and leaves every id whole.
    DecodeOwned(bytes.substr(0, bytes.size() - 4), holder, RT_ERROR_FAILURE);
}

TEST(SessionPdus, QueryCutAnywhereStillSucceedsAndTheAnswerDiffersOnlyInItsType) {
    std::string query = Encode(CBrenSvrQueryUserIdRqstPdu(kA, kB, kTopServer));
    std::string answer = Encode(CBrenSvrQueryUserIdRspnPdu(kA, kB, kTopServer));
    EXPECT_EQ(query.substr(2), answer.substr(2));
    EXPECT_EQ(answer.substr(0, 2), Le16(211));
    // The cuts start at 2 because the factory needs the whole type word to choose a class. From
    // there on each length decodes with RT_OK, even in the middle of the header, so success does
    // not prove that the user id was received.
    for (size_t keep = 2; keep < query.size(); ++keep) {
        CRtAutoPtr<CBrenSvrPduBase> holder;
        EXPECT_NE(DecodeOwned(answer.substr(0, keep), holder), nullptr) << keep;
    }
}

TEST(SessionPdus, RecordingAnswerHasNoIdentifiers) {
    std::string bytes = Encode(CBrenSvrPduUserBeginRecordRspn(5));
    EXPECT_EQ(bytes, Header(216) + Le32(5));
}

TEST(MediaPdus, CompactAudioIsTypeSourceAndAudioString) {
    CBrenSID source(0x01200105);
    std::string audio(160, '\x7A');
    std::string bytes = Encode(CBrenSvrAudioDataPdu(source, audio));
    // The type word 0xD12C goes out low byte first, and A0 00 is the audio length 160. The total
    // is 2 + 12 + 2 + 160 = 176 bytes.
    EXPECT_EQ(bytes, Bytes({0x2C, 0xD1}) + Sid(0x01200105) + Bytes({0xA0, 0x00}) + audio);
    EXPECT_EQ(bytes.size(), 176u);
    CRtAutoPtr<CBrenSvrPduBase> holder;
    auto* pdu = dynamic_cast<CBrenSvrAudioDataPdu*>(DecodeOwned(bytes, holder));
    ASSERT_NE(pdu, nullptr);
    // Destination, data flag and priority are not among the bytes; the class supplies fixed values
    // for them on decoding.
    EXPECT_EQ(pdu->GetdstID(), CBrenSvrAudioDataPdu::s_DestID);
    EXPECT_EQ(pdu->GetDataFlag(), 3u);
    EXPECT_EQ(pdu->GetPriority(), DP_HIGH);
    EXPECT_EQ(pdu->GetAudioData(), audio);
    // Twenty bytes hold the 16 bytes before the audio and only 4 of the 160 announced, which is an
    // error here, unlike in the mixed audio PDU, where a short last packet is accepted.
    DecodeOwned(bytes.substr(0, 20), holder, RT_ERROR_FAILURE);
}

TEST(MediaPdus, MixedAudioPacketsFollowTheCountEachBehindItsLength) {
    std::unique_ptr<CRtMessageBlock> first(Block("abc")), second(Block(std::string(300, 'z')));
    // The channels only point to the blocks, which the unique_ptrs above own, so the blocks must
    // stay alive until the PDU is encoded.
    MIX_SELECTED_CHANNEL channels[2];
    channels[0].m_pPacket = first.get();
    channels[1].m_pPacket = second.get();
    std::vector<MIX_SELECTED_CHANNEL*> selected = {&channels[0], &channels[1]};
    CBrenSvrAudioCombineData pdu(kA, kB, &selected);
    // The length is 2 for the type, 12 for each of the two ids and 1 for the count. The packets
    // and their length fields are not included.
    EXPECT_EQ(pdu.GetLength(), 27u);
    std::string bytes = Encode(pdu);
    // The second id passed to the constructor is written first, directly behind the type word,
    // where PeeksidSend finds it.
    std::string expected = Le16(0xC12E) + Sid(0x02000002) + Sid(0x01000001) + Bytes({2}) + Le16(3) +
                           "abc" + Le16(300) + std::string(300, 'z');
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(first->GetChainedLength(), 3u) << "the channel's block stays as it was";

    CRtAutoPtr<CBrenSvrPduBase> holder;
    auto* decoded = dynamic_cast<CBrenSvrAudioCombineData*>(DecodeOwned(bytes, holder));
    ASSERT_NE(decoded, nullptr);
    // The flag is not on the wire; decoding sets it for this class.
    EXPECT_EQ(decoded->GetDataFlag(), 4u);
    ASSERT_EQ(decoded->GetPacketNum(), 2);
    CBrenSvrVoIPData packet;
    ASSERT_EQ(decoded->GetPacket(1, packet), RT_OK);
    EXPECT_EQ(packet.m_pData->FlattenChained(), std::string(300, 'z'));
    CBrenSvrVoIPData untouched(*first);
    // Indexes start at 0, so with two packets index 2 is the first one out of range. The call
    // fails and leaves the caller's packet as it was.
    EXPECT_EQ(decoded->GetPacket(2, untouched), RT_ERROR_FAILURE);
    EXPECT_EQ(untouched.m_pData->FlattenChained(), "abc");

    CBrenSID destination;
    Received peek(bytes);
    EXPECT_EQ(CBrenSvrAudioCombineData::PeeksidSend(peek.Block(), destination), RT_OK);
    EXPECT_EQ(destination.GetBuffer(), 0x02000002u);
    EXPECT_EQ(destination.GetVirtualIP(), 0);
    // Peeking must not move the read position, because the same block still has to be decoded or
    // passed on afterwards.
    EXPECT_EQ(peek.Unread(), bytes.size());
    // Five bytes are the type word and 3 of the 12 bytes of the id.
    Received shortPeek(bytes.substr(0, 5));
    EXPECT_EQ(CBrenSvrAudioCombineData::PeeksidSend(shortPeek.Block(), destination),
              RT_ERROR_FAILURE);
}

TEST(MediaPdus, MixedAudioWithoutPacketsIsTheHeaderAndAZeroCount) {
    // The cast selects the constructor that takes a channel list, and a null list counts as no
    // packets.
    CBrenSvrAudioCombineData pdu(kA, kB, static_cast<std::vector<MIX_SELECTED_CHANNEL*>*>(nullptr));
    std::string bytes = Encode(pdu);
    EXPECT_EQ(bytes.size(), 27u);
    CRtAutoPtr<CBrenSvrPduBase> holder;
    auto* decoded = dynamic_cast<CBrenSvrAudioCombineData*>(DecodeOwned(bytes, holder));
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->GetPacketNum(), 0);
}

TEST(MediaPdus, MixedAudioPacketLengthsBeyondTheDataTakeWhatRemains) {
    // The message is put together by hand because the encoder writes true lengths and could not
    // produce these cases.
    std::string head = Le16(0xC12E) + Sid(2) + Sid(1);
    CRtAutoPtr<CBrenSvrPduBase> holder;
    // The second packet's length field is cut off.
    DecodeOwned(head + Bytes({2}) + Le16(1) + "x" + Bytes({0x05}), holder, RT_ERROR_FAILURE);
    // The last packet claims more than there is: it takes the rest.
    auto* pdu = dynamic_cast<CBrenSvrAudioCombineData*>(
        DecodeOwned(head + Bytes({1}) + Le16(500) + "tail", holder));
    ASSERT_NE(pdu, nullptr);
    CBrenSvrVoIPData packet;
    ASSERT_EQ(pdu->GetPacket(0, packet), RT_OK);
    // The length field says 500 but four bytes are left, so a receiver must go by the size of the
    // packet's block and not by the announced length.
    EXPECT_EQ(packet.m_pData->FlattenChained(), "tail");
}

TEST(MediaPdus, MixedAudioFromPreparedPacketsChainsThemAsTheyAre) {
    // Each prepared packet already carries its 16-bit length, since EncodePacket adds none.
    std::unique_ptr<CRtMessageBlock> packets(Block(Le16(1) + "q" + Le16(2) + "rs"));
    // This constructor takes only the number of packets. It is written as given, so it has to
    // match what the prepared block holds.
    CBrenSvrAudioCombineData pdu(kA, kB, static_cast<unsigned char>(2));
    CRtMessageBlock block(pdu.GetLength());
    EXPECT_EQ(pdu.EncodePacket(block, *packets), RT_OK);
    // The output is flattened before comparing because the packets hang behind the header as a
    // chained block.
    EXPECT_EQ(block.FlattenChained(), Le16(0xC12E) + Sid(0x02000002) + Sid(0x01000001) +
                                          Bytes({2}) + Le16(1) + "q" + Le16(2) + "rs");
}

TEST(MediaPdus, ShareDataIsTheCompactHeaderAndItsPayload) {
    std::unique_ptr<CRtMessageBlock> payload(Block("shared"));
    std::string bytes = Encode(CBrenSvrShareData(kB, *payload));
    // The header is the type word and a single id, 14 bytes, and the payload runs from there to
    // the end.
    EXPECT_EQ(bytes, Le16(0xE12D) + Sid(0x02000002) + "shared");
    CRtAutoPtr<CBrenSvrPduBase> holder;
    CBrenSvrPduBase* pdu = DecodeOwned(bytes, holder);
    ASSERT_NE(pdu, nullptr);
    // The one id on the wire is not the source, so a decoded PDU reports source 0, and its data
    // flag is a fixed value of the class.
    EXPECT_EQ(pdu->GetsrcID(), CBrenSID(0));
    EXPECT_EQ(pdu->GetDataFlag(), 2u);
}

TEST(TelephonePdus, InvitationBodyStartsWithTypeSiteInviterMeetingThenPhones) {
    std::list<CPhoneInfo> phones = {Phone()};
    std::string bytes =
        Encode(CInviteTelUserRequestPdu(kA, kB, OP_TYPE_EJECT, 7, kVipNode, 0, phones));
    CRtMessageBlock phone(64);
    // The expected phone bytes come from the phone's own stream operator. This test therefore
    // fixes the order of the fields around the phone, not the phone's own format.
    CRtByteStreamIntel stream(phone);
    stream << Phone();
    // The inviter's id goes out with its virtual IP, here 0x0A0B0C0D. The 16-bit phone count comes
    // before the phones.
    EXPECT_EQ(Body(bytes), Bytes({2}) + Le32(7) + Sid(kVipNode.GetBuffer(), 0x0A0B0C0D) + Le32(0) +
                               Le16(1) + phone.FlattenChained());
}

TEST(TelephonePdus, EmptyTextsListsAndTheShortMeetingConstructor) {
    std::string update = Encode(CTelUserUpdateIndication(kA, kB, OP_TYPE_INVITE, {}));
    // One byte for the operation and a 16-bit count of zero.
    EXPECT_EQ(Body(update), Bytes({1, 0, 0}));
    CRtAutoPtr<CBrenSvrPduBase> holder;
    auto* decoded = dynamic_cast<CTelUserUpdateIndication*>(DecodeOwned(update, holder));
    ASSERT_NE(decoded, nullptr);
    EXPECT_TRUE(decoded->GetPhoneNos().empty());

    // An empty text is still written, as its two-byte length of zero.
    EXPECT_EQ(Body(Encode(CCancelInviteTelUserPdu(kA, kB, ""))), Bytes({0, 0}));

    CCreateTelMeetingPdu meeting(17, 77, 9999);
    // The short constructor sets three numbers, and they are written in another order than they
    // are passed: 77 first, then 17, then 9999. The fields between and after them get defaults,
    // namely the byte 1, empty texts and zeros.
    EXPECT_EQ(Encode(meeting), Header(503) + Le32(77) + Bytes({1}) + Str("") + Le16(0) + Le32(17) +
                                   Str("") + Str("") + Le32(9999) + Zeros(12));
}

TEST(TelephonePdus, DataForTheTelephoneServerRunsToTheEnd) {
    std::unique_ptr<CRtMessageBlock> payload(Block("0123456789"));
    // The PDU gets a plain pointer, and the unique_ptr goes on owning the payload.
    CAppDataBetweenClientAndTCS pdu(kA, kB, payload.get());
    std::string bytes = Encode(pdu);
    EXPECT_EQ(bytes, Header(514, Sid(0x02000002), Sid(0x01000001)) + "0123456789");
    CRtAutoPtr<CBrenSvrPduBase> holder;
    auto* decoded = dynamic_cast<CAppDataBetweenClientAndTCS*>(DecodeOwned(bytes, holder));
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->GetData()->GetChainedLength(), 10u);
}

TEST(TelephonePdus, ShortFieldsAndShortLists) {
    std::string response = Encode(CInviteTelUserResponsePdu(kA, kB, 0, 3, Phone()));
    CRtAutoPtr<CBrenSvrPduBase> holder;
    DecodeOwned(response.substr(0, response.size() - 2), holder, RT_ERROR_FAILURE);

    // Network users: a list shorter than its count is not reported and keeps what was there.
    std::string users = Encode(CNetworkUserUpdateNotifyPdu(kA, kB, OP_TYPE_INVITE, {kA, kB}));
    // Offset 32 is the operation byte, so 33 is the low byte of the count, raised here from 2 to 5
    // while only two ids follow.
    users[33] = 5;
    auto* notify = dynamic_cast<CNetworkUserUpdateNotifyPdu*>(DecodeOwned(users, holder));
    ASSERT_NE(notify, nullptr);
    EXPECT_EQ(notify->GetIDs().size(), 2u);

    // Phones are read through the PDU's own stream: a missing phone is reported.
    std::string indication = Encode(CTelUserUpdateIndication(kA, kB, OP_TYPE_INVITE, Phones()));
    // The same count byte as above, but here the decode has to fail, so the two list PDUs must not
    // be given one shared way of handling a short list.
    indication[33] = 3;
    DecodeOwned(indication, holder, RT_ERROR_FAILURE);
}
