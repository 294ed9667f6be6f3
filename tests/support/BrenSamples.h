/*
 * Builds filled-in session records for tests, with small builders feeding the larger ones. kNode
 * goes into Roster, which RosterUpdate wraps; NumberResource serves both ResourceUpdate and
 * ConfInfo, and ConfInfo in turn ends up inside SubConferenceUpdate. Changing an inner value
 * therefore changes every record built from it, along with any expected bytes written out for
 * them. The builders return new objects by value, so a test may alter its copy freely.
 */
#ifndef BREN_SAMPLES_H
#define BREN_SAMPLES_H

#include <cstring>
#include <list>

#include "Common/BrenSessionCommon/CBrenResource.h"
#include "Common/BrenSessionCommon/CBrenRosterInfo.h"
#include "Common/BrenSessionCommon/CConfDetailInfo.h"
#include "Common/BrenSessionCommon/CPhoneInfo.h"
#include "Common/BrenSessionCommon/CSessRosterInfo.h"
#include "Common/BrenSessionCommon/CUpdateChannel.h"
#include "Common/BrenSessionCommon/CUpdatePriviledge.h"
#include "Common/BrenSessionCommon/CUpdateResource.h"
#include "Common/BrenSessionCommon/CUpdateRoster.h"
#include "Common/BrenSessionCommon/CUpdateSessRoster.h"
#include "Common/BrenSessionCommon/CUpdateSubConference.h"

// Records with every field set to something other than its empty value, so that a lost or
// misplaced field shows in a round trip.
namespace samples {

const CBrenSID kNode(0x01200105);
const CBrenSID kServer(0x07000000);
const CBrenSID kTopServer(0x08000000);
const CBrenSID kChannel(0x01200A02);
// Built from separate parts, whereas the constants above take one packed number.
const CBrenSID kVipNode(CBrenSID::TYPE_1, 3, 9, 1, 0x0A0B0C0D);

// Exactly four bytes are taken from name, zeros included, so a caller's own name must have at
// least four readable bytes. The default gives A, 0, l, 0.
inline CBrenRosterInfo Roster(const char* name = "A\0l\0", unsigned role = 0xD0000000u) {
    CBrenRosterInfo info(kNode, CCmUserID(1001, 17), CRtString(name, 4), role, 0x3F,
                         CRtString("\x01\x00\x01\x00\x01\x01", 6));
    info.SetAreaCode("north");
    info.SetStatus(0x11);
    return info;
}

inline CBrenResource NumberResource(unsigned type = 27) {
    CBrenResource resource;
    resource.Reset(static_cast<RESOURCE_TYPE>(type), "codec", 0x12345678, 0x21, 0x31);
    return resource;
}

inline CBrenResource TextResource() {
    CBrenResource resource;
    resource.Reset(static_cast<RESOURCE_TYPE>(32), "tcs", 0, 0x22, 0x32);
    // Ten bytes are four binary ones plus the six letters of "server"; the literal's terminating
    // zero is not copied.
    memcpy(resource.m_value, "\x05\x04\x03\x02server", 10);
    return resource;
}

inline CConfDetailInfo ConfInfo() {
    CConfDetailInfo info;
    info.m_confID = "88001234";
    info.m_clusterID = "c1";
    info.m_confName = "Weekly";
    info.m_confPassword = "pw";
    info.m_joinBefore = 15;
    info.m_maxAttendee = 300;
    info.m_startTime = 1700000000;
    info.m_duration = 3600;
    info.m_serviceType = 2;
    info.m_extendData = "ext";
    info.m_areaCode = "0755";
    // The explicit length keeps the zero bytes; read as a plain C string, this literal would end
    // after its first byte.
    info.m_userData = CRtString("\x01\x00\x01\x00\x01\x02", 6);
    info.m_mainConfID = "main";
    info.m_siteID = 17;
    CBrenResource resources[2] = {NumberResource(), TextResource()};
    info.SetResources(2, resources);
    return info;
}

inline CUpdateResource ResourceUpdate(CUpdateType action = UPDATE_TYPE_MODIFY) {
    return CUpdateResource(action, NumberResource());
}

inline CUpdateChannel ChannelUpdate() {
    CUpdateChannel update(CBrenChannel(kChannel, kNode, 110, "def_channel_all", 3),
                          UPDATE_TYPE_SUBSCRIBE);
    update.m_requester = kNode;
    return update;
}

inline CUpdateRoster RosterUpdate(CUpdateType action = UPDATE_TYPE_ADD) {
    return CUpdateRoster(action, Roster());
}

inline CUpdatePriviledge PriviledgeUpdate() {
    CUpdatePriviledge update;
    update.m_userNodeId = kNode;
    update.m_oldPriviledge = 1;
    update.m_newPriviledge = 7;
    return update;
}

inline CUpdateSubConference SubConferenceUpdate() {
    CUpdateSubConference update;
    update.m_creator = CCmUserID(1001, 17);
    update.m_id = CBrenSID(0x09000001);
    // One negative and one positive number, so a lost sign or a swap of the two shows.
    update.m_value1 = -3;
    update.m_value2 = 4;
    update.m_info = ConfInfo();
    update.m_action = UPDATE_TYPE_DELETE;
    return update;
}

inline CUpdateSessRoster SessRosterUpdate() {
    return CUpdateSessRoster(UPDATE_TYPE_DELETE, CSessRosterInfo(kNode, 0x41, "s"));
}

inline CPhoneInfo Phone(const char* number = "13800000000") {
    CPhoneInfo phone;
    phone.m_phoneId = CBrenSID(0x0A000001);
    phone.m_phoneNumber = number;
    phone.m_name = "Desk";
    phone.m_value = 9;
    phone.m_status = 2;
    return phone;
}

// The two entries differ only in number: they share m_phoneId, name, value and status, so a test
// has to tell them apart by number or position.
inline std::list<CPhoneInfo> Phones() { return {Phone(), Phone("010")}; }

}  // namespace samples

#endif
