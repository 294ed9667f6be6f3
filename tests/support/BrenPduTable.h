/*
 * Builds tables of sample PDUs for parameterised tests, each row pairing a readable name with a
 * function that makes the PDU and the class it should turn out to be. The tables are built once,
 * on first use, and making them makes no PDU: that happens when a test calls a row's make, which
 * returns a new object for the caller to own. The helpers before the tables lend pointers to
 * static arrays that all PDUs share. A row states the array's length by hand next to the pointer,
 * so the two have to be changed together.
 */
#ifndef BREN_PDU_TABLE_H
#define BREN_PDU_TABLE_H

#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

#include "Common/BrenSessionCommon/CAppDataBetweenClientAndTCS.h"
#include "Common/BrenSessionCommon/CBrenSvrAudioCombineData.h"
#include "Common/BrenSessionCommon/CBrenSvrAudioDataPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrConfApplicationData.h"
#include "Common/BrenSessionCommon/CBrenSvrDelayTimeIndicationPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrDelayTimeUpdatePdu.h"
#include "Common/BrenSessionCommon/CBrenSvrEnrollConfRqstPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrEnrollConfRspnPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrEnrollSessionRqstPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrEnrollSessionRspnPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrInviteH323UserRqstPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrInviteH323UserRspnPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrJoinConfRqstPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrJoinConfRspnPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrKickUserOutRqstPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrLeaveConfRqstPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrLeaveConfRspnPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrLeaveNotifyPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrNotifyUserDisconnectPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrPduUserBeginRecordRqst.h"
#include "Common/BrenSessionCommon/CBrenSvrPduUserBeginRecordRspn.h"
#include "Common/BrenSessionCommon/CBrenSvrPduUserEndRecordRqst.h"
#include "Common/BrenSessionCommon/CBrenSvrPduUserEndRecordRspn.h"
#include "Common/BrenSessionCommon/CBrenSvrQueryUserIdRqstPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrQueryUserIdRspnPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrSessApplicationData.h"
#include "Common/BrenSessionCommon/CBrenSvrSessionApplicationData.h"
#include "Common/BrenSessionCommon/CBrenSvrSessionClosedIndicatePdu.h"
#include "Common/BrenSessionCommon/CBrenSvrSessionClosedRqstPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrSessionCreateIndicatePdu.h"
#include "Common/BrenSessionCommon/CBrenSvrSessionCreateRqstPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrSessionCreateRspnPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrShareData.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateConfChannelIndicationPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateConfChannelPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateConfResourceIndicationPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateConfResourcePdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateConfStatusPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateConfUserStatusPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdatePriviledgePdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateRolePdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateRosterPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateSessChannelIndicationPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateSessChannelPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateSessResourceIndicationPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateSessResourcePdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateSessRosterPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateSessUserStatusPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateSubConferenceIndicationPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateSubConferencePdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUserBindDataChannelRqstPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUserBindDataChannelRspnPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUserDetachRqstPdu.h"
#include "Common/BrenSessionCommon/CCancelInviteTelUserPdu.h"
#include "Common/BrenSessionCommon/CCloseTelMeetingPdu.h"
#include "Common/BrenSessionCommon/CCreateTelMeetingPdu.h"
#include "Common/BrenSessionCommon/CCreateTelMeetingRespPdu.h"
#include "Common/BrenSessionCommon/CInviteTelUserRequestPdu.h"
#include "Common/BrenSessionCommon/CInviteTelUserResponsePdu.h"
#include "Common/BrenSessionCommon/CNetworkUserUpdateNotifyPdu.h"
#include "Common/BrenSessionCommon/CRegisterToCTIServerPdu.h"
#include "Common/BrenSessionCommon/CRegisterToCTIServerRespPdu.h"
#include "Common/BrenSessionCommon/CSubscribeAudioDataUpdatePdu.h"
#include "Common/BrenSessionCommon/CTCSTelUserLeaveNotify.h"
#include "Common/BrenSessionCommon/CTelMeetingAttachConferencePdu.h"
#include "Common/BrenSessionCommon/CTelMeetingAttachConferenceRespPdu.h"
#include "Common/BrenSessionCommon/CTelUserUpdateIndication.h"
#include "support/BrenSamples.h"
#include "support/BrenWire.h"

// One sample of every conference-server PDU class, built as a sender builds it: the 63 types
// the factory knows and the three it leaves to the sender alone.
namespace pdutable {

using namespace samples;

// Rows can be copied freely, as gtest does with its parameters: the name points to a string
// literal, the type information lasts as long as the program, and the functions in the tables
// capture nothing.
struct PduRow {
    const char* name;
    // Gives a fresh PDU on each call, so one test can make several from the same row without their
    // affecting one another. The caller has to delete it.
    std::function<CBrenSvrPduBase*()> make;
    // Lets a test that holds a PDU by its base pointer ask for its exact class, which a cast to
    // the base or to a parent would not tell.
    const std::type_info* type;
    // Mixed audio is encoded from its sender's channels only; its packets are checked apart.
    bool reencodes;
};

// PduType has to be written out in each row, as nothing in the arguments lets it be deduced. The
// compiler does not compare it with the class the function makes, since both convert to the base
// pointer; a row copied and half edited would still build, so keep the two the same.
template <class PduType>
inline PduRow Row(const char* name, std::function<CBrenSvrPduBase*()> make) {
    // The flag is worked out from the class, so a new row need not state it: false for
    // CBrenSvrAudioCombineData, true for every other class. Taking the address of a typeid result
    // is fine, because that object lives until the program ends.
    return PduRow{name, make, &typeid(PduType),
                  typeid(PduType) != typeid(CBrenSvrAudioCombineData)};
}

// Gives a block whose content follows from its length alone, so a test can work out the expected
// bytes again without keeping a copy.
inline std::unique_ptr<CRtMessageBlock> Payload(unsigned length) {
    std::unique_ptr<CRtMessageBlock> block(new CRtMessageBlock(length));
    for (unsigned i = 0; i < length; ++i) {
        // The cast keeps the low eight bits: i = 0, 1, 2 give 1, 8, 15, and i = 37 gives 260, kept
        // as 4. As 7 and 256 have no common factor, the pattern runs through all 256 byte values
        // before it repeats, so a lost or shifted byte shows.
        char byte = static_cast<char>(i * 7 + 1);
        block->Write(&byte, 1);
    }
    // Ownership goes to the caller. A row that writes *Payload(n) inside a constructor call keeps
    // the block just until that full expression ends, so it is already freed when the row's
    // function returns.
    return block;
}

// Lends the same array on each call, valid until the program's statics are destroyed; the caller
// must not delete it. The JoinConfRspn row passes it with a count of 2.
inline const TransportAddress* Addresses() {
    // The entries differ in both port and protocol, so a reader that takes the first one twice, or
    // swaps them, gives a different result.
    static const TransportAddress addresses[2] = {
        TransportAddress("127.0.0.1", 8443, NET_PROTOCOL_TCP),
        TransportAddress("127.0.0.1", 9000, NET_PROTOCOL_RUDP)};
    return addresses;
}

// Shared by four rows, the conference and session resource updates and their indications, each of
// which passes a count of 2. A third record here would go unsent until those counts were raised;
// removing one would let them read past the end.
inline const CUpdateResource* Resources() {
    // The records are made by different routes, one a ready sample update and the other an ADD
    // around a text resource, so the array does not just repeat a single shape.
    static const CUpdateResource records[2] = {ResourceUpdate(),
                                               CUpdateResource(UPDATE_TYPE_ADD, TextResource())};
    return records;
}

// Plain resources with no update type around them, which is what the SessionCreateRqst row takes.
// They are not interchangeable with the update records above, though both arrays hold two entries.
inline const CBrenResource* ResourceRecords() {
    static const CBrenResource records[2] = {NumberResource(), TextResource()};
    return records;
}

// Used with a count of 2 by the conference and session channel updates and by their indications.
// Both entries come from the same call with the same defaults, so they exercise the handling of
// more than one record rather than the order of the records.
inline const CUpdateChannel* Channels() {
    static const CUpdateChannel records[2] = {ChannelUpdate(), ChannelUpdate()};
    return records;
}

// The second record is a DELETE while the first keeps the sample's default type, so the update
// type has to be carried for each record and not once for the whole PDU.
inline const CUpdateRoster* Rosters() {
    static const CUpdateRoster records[2] = {RosterUpdate(), RosterUpdate(UPDATE_TYPE_DELETE)};
    return records;
}

// Passed by the UpdatePriviledge row with a count of 2, so one record has to end exactly where the
// next begins.
inline const CUpdatePriviledge* Priviledges() {
    static const CUpdatePriviledge records[2] = {PriviledgeUpdate(), PriviledgeUpdate()};
    return records;
}

// A single record, and both sub-conference rows say 1. Adding a record here means raising the
// count in both.
inline const CUpdateSubConference* SubConferences() {
    static const CUpdateSubConference records[1] = {SubConferenceUpdate()};
    return records;
}

// Returned without const, unlike the update arrays above. The array is shared by all calls, so a
// change made through this pointer would still be there for the next PDU made from it.
inline CUpdateSessRoster* SessRosters() {
    static CUpdateSessRoster records[1] = {SessRosterUpdate()};
    return records;
}

// The combined audio PDU takes a vector of pointers to channels that in turn point to packets. All
// three layers are static, so every pointer stays good after this returns, and for as long as a
// PDU made from them is in use by a test.
inline std::vector<MIX_SELECTED_CHANNEL*>* MixedChannels() {
    // The lengths differ, 160 and 33, so packets cannot be told apart by an assumed fixed size.
    // Their first 33 bytes are equal, because Payload starts the same pattern each time.
    static std::unique_ptr<CRtMessageBlock> first = Payload(160), second = Payload(33);
    static MIX_SELECTED_CHANNEL channels[2];
    // Runs on each call and sets the same pointers again, which does no harm. get() lends the
    // block and leaves it owned by the static unique_ptr, so nothing that receives the channel may
    // free the packet.
    channels[0].m_pPacket = first.get();
    channels[1].m_pPacket = second.get();
    // Filled on the first call only. It can hold addresses of the array's elements because a
    // static array never moves.
    static std::vector<MIX_SELECTED_CHANNEL*> vector = {&channels[0], &channels[1]};
    return &vector;
}

// The functions run later than the table is built, so the shared arrays too are first made when a
// row that needs them is asked for its PDU. To add a class, add a row that names it twice, once as
// the template argument and once in the function.
inline const std::vector<PduRow>& FactoryRows() {
    static const std::vector<PduRow> rows = {
        Row<CBrenSvrJoinConfRqstPdu>("JoinConfRqst",
                                     [] { return new CBrenSvrJoinConfRqstPdu(ConfInfo()); }),
        Row<CBrenSvrJoinConfRspnPdu>("JoinConfRspn",
                                     [] {
                                         // The 2 is the length of the array that Addresses()
                                         // lends, and has to follow it if entries are added or
                                         // removed.
                                         return new CBrenSvrJoinConfRspnPdu("88001234", 0, kNode,
                                                                            kServer, kTopServer, 2,
                                                                            Addresses());
                                     }),
        Row<CBrenSvrLeaveConfRqstPdu>(
            "LeaveConfRqst",
            [] { return new CBrenSvrLeaveConfRqstPdu(kNode, kTopServer, 1, 40501); }),
        Row<CBrenSvrLeaveConfRspnPdu>("LeaveConfRspn",
                                      [] { return new CBrenSvrLeaveConfRspnPdu(kServer, kNode); }),
        Row<CBrenSvrLeaveNotifyPdu>(
            "LeaveNotify",
            [] { return new CBrenSvrLeaveNotifyPdu(kServer, kNode, kVipNode, 40500); }),
        Row<CBrenSvrEnrollConfRqstPdu>(
            "EnrollConfRqst",
            [] { return new CBrenSvrEnrollConfRqstPdu(kNode, kServer, 0x10, Roster()); }),
        Row<CBrenSvrEnrollConfRspnPdu>(
            "EnrollConfRspn",
            [] { return new CBrenSvrEnrollConfRspnPdu(kServer, kNode, -7, 0x22); }),
        Row<CBrenSvrUpdateConfResourcePdu>(
            "UpdateConfResource",
            [] { return new CBrenSvrUpdateConfResourcePdu(kNode, kTopServer, 2, Resources()); }),
        Row<CBrenSvrUpdateConfChannelPdu>(
            "UpdateConfChannel",
            [] { return new CBrenSvrUpdateConfChannelPdu(kNode, kTopServer, 2, Channels()); }),
        Row<CBrenSvrUpdateRosterPdu>(
            "UpdateRoster",
            [] { return new CBrenSvrUpdateRosterPdu(kNode, kTopServer, 2, Rosters()); }),
        Row<CBrenSvrUpdatePriviledgePdu>(
            "UpdatePriviledge",
            [] { return new CBrenSvrUpdatePriviledgePdu(kNode, kTopServer, 2, Priviledges()); }),
        Row<CBrenSvrUpdateRolePdu>("UpdateRole",
                                   [] {
                                       // Each value has a single bit set, bit 28 and bit 30. Cut
                                       // to 16 bits either would read 0, and as they differ, an
                                       // exchange of the two would show as well.
                                       return new CBrenSvrUpdateRolePdu(kNode, kTopServer, kChannel,
                                                                        0x10000000u, 0x40000000u);
                                   }),
        Row<CBrenSvrUpdateConfStatusPdu>("UpdateConfStatus",
                                         [] {
                                             // The cast sends a raw number through the enum
                                             // parameter. Its two low bytes, 0xBE and 0xEF,
                                             // differ, so a swapped byte order gives 0xEFBE and is
                                             // noticed.
                                             return new CBrenSvrUpdateConfStatusPdu(
                                                 kNode, kTopServer,
                                                 static_cast<CONF_STATUS_TYPE>(0xBEEF));
                                         }),
        Row<CBrenSvrKickUserOutRqstPdu>(
            "KickUserOutRqst",
            [] { return new CBrenSvrKickUserOutRqstPdu(kNode, kTopServer, kChannel); }),
        Row<CBrenSvrConfApplicationData>("ConfApplicationData",
                                         [] {
                                             // Passes a 100-byte block by reference. The temporary
                                             // lives until the constructor has returned, which is
                                             // long enough for the call itself but not for
                                             // anything done with the PDU later.
                                             return new CBrenSvrConfApplicationData(
                                                 kNode, kChannel, DP_LOW, 7, *Payload(100));
                                         }),
        Row<CBrenSvrDelayTimeIndicationPdu>(
            "DelayTimeIndication",
            [] { return new CBrenSvrDelayTimeIndicationPdu(kServer, kNode, 3, 600); }),
        Row<CBrenSvrDelayTimeUpdatePdu>(
            "DelayTimeUpdate", [] { return new CBrenSvrDelayTimeUpdatePdu(kNode, kServer, 99); }),
        Row<CBrenSvrInviteH323UserRqstPdu>("InviteH323UserRqst",
                                           [] {
                                               // The two address strings differ in their last digit
                                               // alone, so they have equal length and an exchange
                                               // of the two shows in the content, not in the size.
                                               // A 40-byte block follows the strings.
                                               return new CBrenSvrInviteH323UserRqstPdu(
                                                   kNode, kTopServer, "10.1.1.1", "10.1.1.2",
                                                   "room", *Payload(40));
                                           }),
        Row<CBrenSvrInviteH323UserRspnPdu>("InviteH323UserRspn",
                                           [] {
                                               // Carries the same three strings as the request row,
                                               // with the first two ids exchanged. The -2 checks
                                               // that a negative result keeps its sign.
                                               return new CBrenSvrInviteH323UserRspnPdu(
                                                   kTopServer, kNode, "10.1.1.1", "10.1.1.2",
                                                   "room", -2);
                                           }),
        Row<CBrenSvrSessionCreateRqstPdu>("SessionCreateRqst",
                                          [] {
                                              // The count of 2 belongs to ResourceRecords(), and
                                              // the text comes after the array, so a record read
                                              // too short or too long would also upset the text.
                                              return new CBrenSvrSessionCreateRqstPdu(
                                                  kNode, kTopServer,
                                                  CSessionKey(RT_SESS_TYPE_AS, 5), 2,
                                                  ResourceRecords(), "desk");
                                          }),
        Row<CBrenSvrSessionCreateRspnPdu>("SessionCreateRspn",
                                          [] {
                                              // Uses session type and number VIDEO, 1, where the
                                              // request row has AS, 5; a key left over from the
                                              // other row would therefore not match.
                                              return new CBrenSvrSessionCreateRspnPdu(
                                                  kTopServer, kNode,
                                                  CSessionKey(RT_SESS_TYPE_VIDEO, 1), 0);
                                          }),
        Row<CBrenSvrSessionClosedRqstPdu>("SessionClosedRqst",
                                          [] {
                                              // Ends in 3 where the closing indication below ends
                                              // in 4, so these two rows with the same session key
                                              // still differ in their last value.
                                              return new CBrenSvrSessionClosedRqstPdu(
                                                  kNode, kTopServer,
                                                  CSessionKey(RT_SESS_TYPE_VIDEO, 1), 3);
                                          }),
        Row<CBrenSvrSessionClosedIndicatePdu>("SessionClosedIndicate",
                                              [] {
                                                  return new CBrenSvrSessionClosedIndicatePdu(
                                                      kTopServer, kNode,
                                                      CSessionKey(RT_SESS_TYPE_VIDEO, 1), 4);
                                              }),
        Row<CBrenSvrSessionCreateIndicatePdu>(
            "SessionCreateIndicate",
            [] {
                // Mixes ids from both ends of the range: 0x00100001 has a bit set in each half,
                // and 0xFFFFFFFF has all 32 bits set, so an id cut to fewer bits comes back
                // changed.
                return new CBrenSvrSessionCreateIndicatePdu(
                    kTopServer, kNode, kServer, kVipNode, CSessionKey(RT_SESS_TYPE_CHAT, 0), "ud",
                    CBrenSID(0x00100001), kChannel, CBrenSID(0xFFFFFFFF));
            }),
        Row<CBrenSvrUpdateConfResourceIndicationPdu>(
            "UpdateConfResourceIndication",
            [] {
                // The same records as the UpdateConfResource row, with the first two ids
                // exchanged; the count of 2 is again the array's length.
                return new CBrenSvrUpdateConfResourceIndicationPdu(kTopServer, kNode, 2,
                                                                   Resources());
            }),
        Row<CBrenSvrUpdateConfChannelIndicationPdu>(
            "UpdateConfChannelIndication",
            [] {
                // Shares its two channel records with the UpdateConfChannel row, so a change to
                // the sample reaches both.
                return new CBrenSvrUpdateConfChannelIndicationPdu(kTopServer, kNode, 2, Channels());
            }),
        Row<CBrenSvrUpdateConfUserStatusPdu>("UpdateConfUserStatus",
                                             [] {
                                                 // The last value has seven hex digits, not eight: it
                                                 // is bit 27, or 134217728, and leaves the sign bit
                                                 // of a 32-bit integer clear. kNode is given on
                                                 // purpose in two places, so this row cannot show
                                                 // those two being exchanged.
                                                 return new CBrenSvrUpdateConfUserStatusPdu(
                                                     kNode, kTopServer, kNode, 1, 0x8000000);
                                             }),
        Row<CBrenSvrUpdateSubConferencePdu>("UpdateSubConference",
                                            [] {
                                                // The count is 1 because SubConferences() holds one
                                                // record; any larger number would read beyond the
                                                // array.
                                                return new CBrenSvrUpdateSubConferencePdu(
                                                    kNode, kTopServer, 1, SubConferences());
                                            }),
        Row<CBrenSvrUpdateSubConferenceIndicationPdu>(
            "UpdateSubConferenceIndication",
            [] {
                return new CBrenSvrUpdateSubConferenceIndicationPdu(kTopServer, kNode, 1,
                                                                    SubConferences());
            }),
        Row<CBrenSvrNotifyUserDisconnectPdu>("NotifyUserDisconnect",
                                             [] {
                                                 // Takes a whole roster entry and not an update
                                                 // record, so there is no count to keep in step. The
                                                 // number after it is bit 28, which a 16-bit field
                                                 // would lose.
                                                 return new CBrenSvrNotifyUserDisconnectPdu(
                                                     kTopServer, kNode, Roster(), 0x10000000u);
                                             }),
        Row<CBrenSvrEnrollSessionRqstPdu>("EnrollSessionRqst",
                                          [] {
                                              // The roster entry names the same node as the first
                                              // argument, as for a participant enrolling itself.
                                              return new CBrenSvrEnrollSessionRqstPdu(
                                                  kNode, kTopServer,
                                                  CSessionKey(RT_SESS_TYPE_VOIP_PC, 0),
                                                  CSessRosterInfo(kNode, 0x11, ""), 1);
                                          }),
        Row<CBrenSvrEnrollSessionRspnPdu>("EnrollSessionRspn",
                                          [] {
                                              // Has the same session key as the request row above,
                                              // so the pair reads as one exchange, and three ids
                                              // in a row that have to keep their order.
                                              return new CBrenSvrEnrollSessionRspnPdu(
                                                  kTopServer, kNode,
                                                  CSessionKey(RT_SESS_TYPE_VOIP_PC, 0), kChannel,
                                                  kServer, kTopServer, 0);
                                          }),
        Row<CBrenSvrUserBindDataChannelRqstPdu>(
            "UserBindDataChannelRqst",
            [] { return new CBrenSvrUserBindDataChannelRqstPdu(kNode, kServer, "88001234"); }),
        Row<CBrenSvrUserBindDataChannelRspnPdu>(
            "UserBindDataChannelRspn",
            [] { return new CBrenSvrUserBindDataChannelRspnPdu(kServer, kNode, "ok", 0); }),
        Row<CBrenSvrUserDetachRqstPdu>(
            "UserDetachRqst", [] { return new CBrenSvrUserDetachRqstPdu(kNode, kServer, 9); }),
        Row<CBrenSvrUpdateSessResourcePdu>(
            "UpdateSessResource",
            [] { return new CBrenSvrUpdateSessResourcePdu(kNode, kServer, 2, Resources()); }),
        Row<CBrenSvrUpdateSessRosterPdu>("UpdateSessRoster",
                                         [] {
                                             // The 1 is the length of the array from
                                             // SessRosters(). The constructor is given that array
                                             // itself, not a copy made here.
                                             return new CBrenSvrUpdateSessRosterPdu(
                                                 kNode, kServer, CSessionKey(RT_SESS_TYPE_PD, 2), 1,
                                                 SessRosters());
                                         }),
        Row<CBrenSvrUpdateSessUserStatusPdu>(
            "UpdateSessUserStatus",
            [] { return new CBrenSvrUpdateSessUserStatusPdu(kNode, kServer, kChannel, 2, 3); }),
        Row<CBrenSvrSessApplicationData>("SessApplicationData",
                                         [] {
                                             // The largest payload in the tables. 1024 is 0x400,
                                             // so a length kept in one byte would read 0, and the
                                             // byte pattern goes round exactly four times.
                                             return new CBrenSvrSessApplicationData(
                                                 kNode, kChannel, DP_HIGHEST, 13, *Payload(1024));
                                         }),
        Row<CBrenSvrQueryUserIdRqstPdu>(
            "QueryUserIdRqst",
            [] { return new CBrenSvrQueryUserIdRqstPdu(kNode, kServer, kChannel); }),
        Row<CBrenSvrQueryUserIdRspnPdu>(
            "QueryUserIdRspn",
            [] { return new CBrenSvrQueryUserIdRspnPdu(kServer, kNode, kChannel); }),
        Row<CBrenSvrUpdateSessResourceIndicationPdu>(
            "UpdateSessResourceIndication",
            [] {
                // Uses kServer where the conference row for the same records uses kTopServer.
                return new CBrenSvrUpdateSessResourceIndicationPdu(kServer, kNode, 2, Resources());
            }),
        Row<CBrenSvrUpdateSessChannelPdu>(
            "UpdateSessChannel",
            [] { return new CBrenSvrUpdateSessChannelPdu(kNode, kServer, 2, Channels()); }),
        Row<CBrenSvrUpdateSessChannelIndicationPdu>(
            "UpdateSessChannelIndication",
            [] {
                return new CBrenSvrUpdateSessChannelIndicationPdu(kServer, kNode, 2, Channels());
            }),
        Row<CBrenSvrPduUserBeginRecordRspn>("UserBeginRecordRspn",
                                            [] { return new CBrenSvrPduUserBeginRecordRspn(-5); }),
        Row<CBrenSvrPduUserEndRecordRspn>("UserEndRecordRspn",
                                          [] { return new CBrenSvrPduUserEndRecordRspn(6); }),
        Row<CRegisterToCTIServerPdu>(
            "RegisterToCTIServer",
            [] { return new CRegisterToCTIServerPdu(static_cast<CTI_Server_Type>(200)); }),
        Row<CRegisterToCTIServerRespPdu>("RegisterToCTIServerResp",
                                         [] { return new CRegisterToCTIServerRespPdu(-1); }),
        Row<CCreateTelMeetingPdu>("CreateTelMeeting",
                                  [] {
                                      // The numbers are all different, so fields read in the wrong
                                      // order show. 1720 is 0x06B8 and 9999 is 0x270F: both need
                                      // two bytes, and neither reads the same with its bytes
                                      // swapped.
                                      return new CCreateTelMeetingPdu(17, "88001234", "4000", 77,
                                                                      "10.2.2.2", 1720, 9999,
                                                                      kVipNode);
                                  }),
        Row<CCreateTelMeetingRespPdu>(
            "CreateTelMeetingResp",
            [] { return new CCreateTelMeetingRespPdu(0, "88001234", 77, kVipNode, 17); }),
        Row<CTelMeetingAttachConferencePdu>(
            "TelMeetingAttachConference",
            [] { return new CTelMeetingAttachConferencePdu(1, "t", 2, 3, Phones()); }),
        Row<CTelMeetingAttachConferenceRespPdu>("TelMeetingAttachConferenceResp",
                                                [] {
                                                    return new CTelMeetingAttachConferenceRespPdu(
                                                        kNode, kServer, CBrenSID(0x00100001),
                                                        kChannel, 5);
                                                }),
        Row<CCloseTelMeetingPdu>("CloseTelMeeting",
                                 [] { return new CCloseTelMeetingPdu(kNode, kServer, 7, -7); }),
        Row<CNetworkUserUpdateNotifyPdu>("NetworkUserUpdateNotify",
                                         [] {
                                             // A list knows its own length, so unlike the array
                                             // rows this one has no count to maintain. The three
                                             // ids are copied into a temporary list that ends with
                                             // the constructor call.
                                             return new CNetworkUserUpdateNotifyPdu(
                                                 kNode, kServer, OP_TYPE_EJECT,
                                                 std::list<CBrenSID>{kNode, kChannel, kVipNode});
                                         }),
        Row<CInviteTelUserRequestPdu>("InviteTelUserRequest",
                                      [] {
                                          // kNode stands both first and fifth, so an exchange of
                                          // those two would go unseen here; the other ids and the
                                          // 17 still mark their places.
                                          return new CInviteTelUserRequestPdu(kNode, kTopServer,
                                                                              OP_TYPE_INVITE, 17,
                                                                              kNode, 0, Phones());
                                      }),
        Row<CInviteTelUserResponsePdu>(
            "InviteTelUserResponse",
            [] { return new CInviteTelUserResponsePdu(kTopServer, kNode, 0, 3, Phone()); }),
        Row<CCancelInviteTelUserPdu>(
            "CancelInviteTelUser",
            [] { return new CCancelInviteTelUserPdu(kNode, kTopServer, "13800000000"); }),
        Row<CTelUserUpdateIndication>("TelUserUpdateIndication",
                                      [] {
                                          return new CTelUserUpdateIndication(
                                              kTopServer, kNode, OP_TYPE_INVITE, Phones());
                                      }),
        Row<CAppDataBetweenClientAndTCS>(
            "AppDataBetweenClientAndTCS",
            [] { return new CAppDataBetweenClientAndTCS(kNode, kTopServer, Payload(10).get()); }),
        Row<CSubscribeAudioDataUpdatePdu>("SubscribeAudioDataUpdate",
                                          [] {
                                              // Passes OP_TYPE_EJECT where the telephone
                                              // invitations pass OP_TYPE_INVITE, so the tables
                                              // cover more than one value of that enum.
                                              return new CSubscribeAudioDataUpdatePdu(
                                                  kNode, kTopServer, kChannel, OP_TYPE_EJECT);
                                          }),
        Row<CBrenSvrAudioCombineData>(
            "AudioCombineData",
            [] { return new CBrenSvrAudioCombineData(kServer, kNode, MixedChannels()); }),
        Row<CBrenSvrAudioDataPdu>(
            "AudioData",
            [] { return new CBrenSvrAudioDataPdu(kNode, CRtString(std::string(160, '\x5A'))); }),
        Row<CBrenSvrShareData>("ShareData",
                               [] { return new CBrenSvrShareData(kChannel, *Payload(64)); }),
    };
    return rows;
}

// Kept apart from the table above so that a test which decodes through the factory can run over
// that one alone. Rows have the same form, and a test that only encodes can use both.
inline const std::vector<PduRow>& SendOnlyRows() {
    static const std::vector<PduRow> rows = {
        Row<CBrenSvrPduUserBeginRecordRqst>("UserBeginRecordRqst",
                                            [] {
                                                // kNode is both the first and the fourth argument;
                                                // the text between them and the 3 at the end are
                                                // what fix the order.
                                                return new CBrenSvrPduUserBeginRecordRqst(
                                                    kNode, kTopServer, "88001234", kNode, 3);
                                            }),
        Row<CBrenSvrPduUserEndRecordRqst>(
            "UserEndRecordRqst",
            [] { return new CBrenSvrPduUserEndRecordRqst(kNode, kTopServer, "88001234", 3); }),
        Row<CTCSTelUserLeaveNotify>(
            "TCSTelUserLeaveNotify",
            [] { return new CTCSTelUserLeaveNotify(kTopServer, kNode, Phone()); }),
    };
    return rows;
}

// Serves as the name generator of a parameterised gtest suite, so failures show the PDU's name
// instead of an index. gtest wants such names unique within a suite and made of letters, digits
// and underscores, which a new row's name has to respect.
inline std::string RowName(const testing::TestParamInfo<PduRow>& info) { return info.param.name; }

}  // namespace pdutable

#endif
