/*
 * Feeds join-reply XML to CConfJoinParam and checks both stages of reading it: ParseJoinParamXml
 * turns the text into a map of names and values, and SetConfParam spreads that map over the
 * conference, user and roster records. Most record tests go through Parsed, which runs the two
 * stages in order, while the layout tests call the parser alone and look at its result and map.
 * Tables cover accepted layouts, role words and name lengths. The remaining tests fix the time
 * conversion under several time zones and what ResetParam keeps.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "Common/BrenSessionCommon/CUserDataInfo.h"
#include "Common/BrenSessionCommon/tagUserInfoPair.h"
#include "conference/ConfClient/CConfJoinParam.h"

namespace {

// The confId element has to be there for the parse to succeed, but its 8812 does not become
// m_confID: that field comes from the MeetingNo parameter and stays empty without one.
std::string JoinXml(const std::string& aParams, const std::string& aConfId = "8812") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><reply><message><confId>" + aConfId +
           "</confId><ps>" + aParams + "</ps></message></reply>";
}

// Values go in unescaped, so text holding "<" or "&" would change or break the document.
std::string P(const std::string& aName, const std::string& aValue) {
    return "<p><n>" + aName + "</n><v>" + aValue + "</v></p>";
}

// Every name the join records read.
std::string FullParams() {
    // Several values sit at the edge of their field. MeetingType 8589936640 is 2^33 + 2048 and
    // needs 64 bits, MaxAttendeeNumber 70000 is too big for 16 bits, and ConfRights 4294967040 is
    // 0xFFFFFF00, which DefaultRights 255 completes to 32 set bits.
    return P("HostKey", "hk-314") + P("AudioConnect", "UDP") +
           P("MeetingType", "8589936640") + P("MeetingNo", "660001") + P("ClusterID", "c7") +
           P("ConfAreaCode", "086") + P("JoinBefore", "15") + P("MeetingName", "Weekly") +
           P("MeetingPassword", "pw") + P("SiteID", "3") + P("MeetingDuration", "90") +
           P("ExtendData", "ext") + P("MaxAttendeeNumber", "70000") + P("ServiceType", "29") +
           P("MeetingStartTime", "2024-02-29 13:45:10.250") + P("UserID", "4242") +
           P("UserInfoName", "Ann") + P("UserRole", "host") + P("ConfRights", "4294967040") +
           P("DefaultRights", "255") + P("UserAreaCode", "0755") +
           P("ControllerList", "127.0.0.1:9000") + P("IntergrateValue", "24") +
           P("SecurityFlag", "1") + P("KeyWord", "kw") + P("hardwareresolution", "4") +
           P("hardwarenetbandwidth", "512") + P("hardwarevideocodec", "2") +
           P("hardwareaudiocodec", "3") + P("CourseNum", "77") +
           P("PstnPhoneNumber", "5550100");
}

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a failed
// parse the record is still filled, from whatever entries the map got.
CConfJoinParam Parsed(const std::string& aXml) {
    CConfJoinParam::ParamMap params;
    EXPECT_TRUE(CConfJoinParam::ParseJoinParamXml(aXml.c_str(), static_cast<int>(aXml.size()),
                                                  params));
    CConfJoinParam join;
    join.SetConfParam(params);
    return join;
}

// Writes each unit as two bytes in the machine's own order, the form in which the roster holds
// names. The explicit length keeps zero units, which a C-string append would drop.
std::string Utf16(std::initializer_list<unsigned short> aUnits) {
    std::string bytes;
    for (unsigned short unit : aUnits) bytes.append(reinterpret_cast<const char*>(&unit), 2);
    return bytes;
}

// Switches the time zone of the whole process for one scope and puts the old state back at its
// end. Scopes must nest, and no other thread should be converting local times meanwhile.
class TimeZone {
public:
    explicit TimeZone(const char* aZone) {
        const char* old = getenv("TZ");
        m_had = old != nullptr;
        // Copied at once, because the setenv below may invalidate the pointer getenv returned.
        if (old) m_old = old;
        setenv("TZ", aZone, 1);
        // Makes the C library take up the changed variable; conversions such as localtime_r need
        // not look at it again by themselves.
        tzset();
    }
    ~TimeZone() {
        // A variable that was absent is removed and not set to an empty text, since the C library
        // treats those two states differently.
        if (m_had) setenv("TZ", m_old.c_str(), 1); else unsetenv("TZ");
        tzset();
    }

private:
    bool m_had;
    std::string m_old;
};

TEST(CConfJoinParam, EveryParameterLandsInItsRecord) {
    TimeZone utc("UTC0");
    CConfJoinParam join = Parsed(JoinXml(FullParams()));
    EXPECT_EQ("hk-314", join.m_hostKey);
    EXPECT_EQ("UDP", join.m_audioConnect);
    EXPECT_EQ(8589936640LL, join.m_meetingType);
    EXPECT_EQ("660001", join.m_confInfo.m_confID);
    EXPECT_EQ("660001", join.m_confNumber);
    EXPECT_EQ("c7", join.m_confInfo.m_clusterID);
    EXPECT_EQ("086", join.m_confInfo.m_areaCode);
    EXPECT_EQ(15u, join.m_confInfo.m_joinBefore);
    EXPECT_EQ("Weekly", join.m_confInfo.m_confName);
    EXPECT_EQ("pw", join.m_confInfo.m_confPassword);
    EXPECT_EQ(3u, join.m_confInfo.m_siteID);
    EXPECT_EQ(90u, join.m_confInfo.m_duration);
    EXPECT_EQ("ext", join.m_confInfo.m_extendData);
    // The field has 16 bits, so 70000 is stored as 70000 - 65536 = 4464.
    EXPECT_EQ(static_cast<unsigned short>(70000), join.m_confInfo.m_maxAttendee);
    EXPECT_EQ(29u, join.m_confInfo.m_serviceType);
    // Midnight UTC of 2024-02-29 is 1709164800; 13:45:10 adds 46800 + 2700 + 10 = 49510 seconds.
    // The fraction .250 is dropped.
    EXPECT_EQ(1709214310u, join.m_confInfo.m_startTime);
    EXPECT_EQ(3u, join.m_userId.m_dwSiteID);
    EXPECT_EQ(4242u, join.m_userId.m_dwUserID);
    // Three units take six bytes, and a zero unit fills the name up to the next multiple of four.
    EXPECT_EQ(Utf16({'A', 'n', 'n', 0}), join.m_roster.GetImUserName());
    // The host word 0xD0000000 with the join bit 0x100 added.
    EXPECT_EQ(0xD0000100u, join.m_roster.GetRole());
    EXPECT_EQ(join.m_userId, join.m_roster.GetImUserId());
    // 0xFFFFFF00 from ConfRights combined with 0xFF from DefaultRights.
    EXPECT_EQ(0xFFFFFFFFu, join.m_roster.GetPri());
    EXPECT_EQ("0755", join.m_roster.GetAreaCode());
    EXPECT_EQ(0x40000000u, join.m_roster.GetStatus());
    EXPECT_EQ("127.0.0.1:9000", join.m_controllerList);
    EXPECT_EQ(24u, join.m_integrateValue);
    EXPECT_EQ(1u, join.m_securityFlag);
    EXPECT_EQ("kw", join.m_keyWord);

    // The hardware, course and phone parameters have no fields of their own checked here: they are
    // packed into m_userData, which has to be decoded before its pairs can be read.
    CUserDataInfo data(join.m_confInfo.m_userData);
    ASSERT_EQ(0, data.Decode());
    ASSERT_EQ(6, data.GetCount());
    // The pairs are expected in exactly this sequence, which is not sorted by key. Writing them in
    // another order would change the encoded bytes and fail here.
    const unsigned char order[] = {3, 2, 5, 4, 7, 8};
    for (unsigned short i = 0; i < 6; ++i) {
        tagUserInfoPair pair;
        ASSERT_EQ(0, data.GetIndexValue(i, pair));
        EXPECT_EQ(order[i], pair.m_byKey) << "item " << i;
    }
    tagUserInfoPair pair;
    data.GetPaireType(CUserDataInfo::KEY_HARDWARE_NET_BANDWIDTH, pair);
    ASSERT_EQ(2, pair.m_wLength);
    // Stored as a two-byte number in the machine's order and not as the text "512", hence the
    // length check before the cast.
    EXPECT_EQ(512, *static_cast<const unsigned short*>(pair.m_pValue));
    data.GetPaireType(CUserDataInfo::KEY_PSTN_PHONE_NUMBER, pair);
    std::string phone(static_cast<const char*>(pair.m_pValue), pair.m_wLength);
    EXPECT_EQ("5550100", phone.substr(phone.size() - 7));  // after the text's length prefix
}

TEST(CConfJoinParam, MissingOrNonNumericValuesBecomeEmptyOrZero) {
    // Numbers are read from the front as far as they go: "soon" gives 0, "  12abc" skips the
    // blanks and stops at the letter to give 12, and an empty value gives 0. "-7" is accepted and
    // wraps to 4294967289 in the unsigned field.
    CConfJoinParam join = Parsed(JoinXml(P("JoinBefore", "soon") + P("SiteID", "  12abc") +
                                         P("MeetingDuration", "") + P("UserID", "-7")));
    EXPECT_EQ(0u, join.m_confInfo.m_joinBefore);
    EXPECT_EQ(12u, join.m_confInfo.m_siteID);
    EXPECT_EQ(0u, join.m_confInfo.m_duration);
    EXPECT_EQ(static_cast<unsigned int>(-7), join.m_userId.m_dwUserID);
    EXPECT_EQ("", join.m_hostKey);
    EXPECT_EQ("", join.m_confInfo.m_confID);
}

// The name becomes part of the generated test's name, so it must be unique in its table and made
// of letters and digits.
struct ParseCase {
    const char* name;
    std::string xml;
    bool ok;
};

class ParseJoinParamXmlTable : public ::testing::TestWithParam<ParseCase> {};

// Compares the return value alone; what a refused document leaves in the map is checked separately
// further down.
TEST_P(ParseJoinParamXmlTable, AcceptsOnlyTheLayoutOfTheJoinReply) {
    CConfJoinParam::ParamMap params;
    const std::string& xml = GetParam().xml;
    EXPECT_EQ(GetParam().ok, CConfJoinParam::ParseJoinParamXml(
                                 xml.c_str(), static_cast<int>(xml.size()), params));
}

// The root's name is free, but below it message, confId and ps are required, with confId ahead of
// ps. An empty ps is accepted. A "p" without an "n" spoils the whole result even after a good
// entry, and so does text that is empty, is not XML or ends before its elements close.
INSTANTIATE_TEST_SUITE_P(
    CConfJoinParam, ParseJoinParamXmlTable,
    ::testing::Values(
        ParseCase{"RootOfAnyName",
                  "<anything><message><confId>1</confId><ps></ps></message></anything>", true},
        ParseCase{"NoMessage", "<r><msg><confId>1</confId><ps></ps></msg></r>", false},
        ParseCase{"NoConfId", "<r><message><ps>" + P("a", "b") + "</ps></message></r>", false},
        ParseCase{"PsBeforeConfId",
                  "<r><message><ps>" + P("a", "b") + "</ps><confId>1</confId></message></r>",
                  false},
        ParseCase{"NoPs", "<r><message><confId>1</confId></message></r>", false},
        ParseCase{"PWithoutN", JoinXml(P("a", "b") + "<p><v>x</v></p>"), false},
        ParseCase{"NotXml", "this is not xml", false},
        ParseCase{"UnclosedElement", "<r><message><confId>1</confId><ps>", false},
        ParseCase{"Empty", "", false}),
    [](const ::testing::TestParamInfo<ParseCase>& aInfo) { return aInfo.param.name; });

TEST(CConfJoinParam, ParametersFollowTheLayoutRules) {
    // Five entries give four keys, because "a" occurs twice. The parameter named confId is stored
    // like any other and is not mixed up with the confId element, which holds 8812 here.
    std::string xml = JoinXml(P("a", "1") + "<p><n>b</n></p>" + "<q><n>c</n><v>3</v></q>" +
                              P("confId", "from-ps") + P("a", "2"));
    CConfJoinParam::ParamMap params;
    ASSERT_TRUE(CConfJoinParam::ParseJoinParamXml(xml.c_str(), static_cast<int>(xml.size()),
                                                  params));
    EXPECT_EQ("2", params["a"]);        // a later name overwrites
    EXPECT_EQ("", params["b"]);         // no "v": empty value
    EXPECT_EQ("3", params["c"]);        // any element after the first "p" reads as one
    EXPECT_EQ("from-ps", params["confId"]);
}

TEST(CConfJoinParam, EntriesBeforeAFailureStay) {
    // The parser stores entries as it meets them: "a" is already in the map when the nameless "p"
    // stops it, and "b" is not reached. A caller must therefore not take false to mean an
    // untouched map.
    std::string xml = JoinXml(P("a", "1") + "<p><v>x</v></p>" + P("b", "2"));
    CConfJoinParam::ParamMap params;
    EXPECT_FALSE(CConfJoinParam::ParseJoinParamXml(xml.c_str(), static_cast<int>(xml.size()),
                                                   params));
    EXPECT_EQ("1", params["a"]);
    // Uses count, because indexing with [] would insert the key being tested for.
    EXPECT_EQ(0u, params.count("b"));
}

// The caller's length bounds the read: a buffer with no terminator is never read past, and a
// zero byte inside the length still ends the text.
TEST(CConfJoinParam, ParsesNoFurtherThanTheLengthOrTheFirstZeroByte) {
    std::string xml = JoinXml(P("a", "1"));
    // The extra element would be a second root if it were read; the length passed below ends just
    // before it.
    std::string padded = xml + "<trailing/>";
    CConfJoinParam::ParamMap params;
    EXPECT_TRUE(CConfJoinParam::ParseJoinParamXml(padded.data(), static_cast<int>(xml.size()),
                                                  params));
    // One byte less cuts off the last ">", so the closing tag is incomplete and the document is
    // refused.
    EXPECT_FALSE(CConfJoinParam::ParseJoinParamXml(
        xml.data(), static_cast<int>(xml.size()) - 1, params));
    // Built from a count and a character, since a literal containing the zero byte would end
    // there. The length passed covers the garbage too, and the parse still succeeds because
    // reading stops at the zero.
    std::string withZero = xml + std::string(1, '\0') + "garbage<";
    EXPECT_TRUE(CConfJoinParam::ParseJoinParamXml(withZero.data(),
                                                  static_cast<int>(withZero.size()), params));
    // Heap memory that ends exactly at the document: the sanitizers catch any read past it.
    std::unique_ptr<char[]> exact(new char[xml.size()]);
    memcpy(exact.get(), xml.data(), xml.size());
    EXPECT_TRUE(CConfJoinParam::ParseJoinParamXml(exact.get(), static_cast<int>(xml.size()),
                                                  params));
    // A null buffer is refused even with a positive length, and a negative length even with a good
    // buffer.
    EXPECT_FALSE(CConfJoinParam::ParseJoinParamXml(nullptr, 10, params));
    EXPECT_FALSE(CConfJoinParam::ParseJoinParamXml(xml.data(), -1, params));
}

struct RoleCase {
    const char* name;
    std::string params;
    unsigned int role;
};

class RoleTable : public ::testing::TestWithParam<RoleCase> {};

TEST_P(RoleTable, RoleValueMapsToTheRoleWordWithTheJoinBit) {
    EXPECT_EQ(GetParam().role, Parsed(JoinXml(GetParam().params)).m_roster.GetRole());
}

// "host" and "attendee" map to fixed words, other text is read as a number, and 0x100 is then
// added: "5" gives 0x5 | 0x100 = 0x105, and no role at all gives 0x100.
INSTANTIATE_TEST_SUITE_P(
    CConfJoinParam, RoleTable,
    ::testing::Values(RoleCase{"Host", P("UserRole", "host"), 0xD0000100u},
                      RoleCase{"Attendee", P("UserRole", "attendee"), 0x10000100u},
                      RoleCase{"Number", P("UserRole", "5"), 0x105u},
                      RoleCase{"Missing", "", 0x100u}),
    [](const ::testing::TestParamInfo<RoleCase>& aInfo) { return aInfo.param.name; });

TEST(CConfJoinParam, RightsAreOredTogether) {
    // The value needs all 32 bits, so it would be lost if it were read as a signed 32-bit number.
    EXPECT_EQ(0xFFFFFFFFu, Parsed(JoinXml(P("ConfRights", "4294967295") +
                                          P("DefaultRights", "0")))
                               .m_roster.GetPri());
    EXPECT_EQ(0x30u, Parsed(JoinXml(P("ConfRights", "16") + P("DefaultRights", "32")))
                         .m_roster.GetPri());
}

// units counts UTF-16 units in the name given; storedBytes is the size expected in the roster, at
// two bytes a unit.
struct NameCase {
    const char* name;
    size_t units;
    size_t storedBytes;
};

class NameTable : public ::testing::TestWithParam<NameCase> {};

// The name fills whole four-byte steps and is cut at 128 units.
TEST_P(NameTable, NameIsStoredInFourByteSteps) {
    std::string utf8;
    // Each character is two bytes in UTF-8 but one unit in UTF-16, so a length taken from the
    // source bytes would give wrong sizes here.
    for (size_t i = 0; i < GetParam().units; ++i) utf8 += "\xC3\xA9";  // U+00E9
    CRtString name = Parsed(JoinXml(P("UserInfoName", utf8))).m_roster.GetImUserName();
    // Three units are 6 bytes and grow to 8. Four are already 8, so no zero unit follows them. Of
    // 129 units 128 are kept, which makes 256 bytes.
    ASSERT_EQ(GetParam().storedBytes, name.size());
    for (size_t i = 0; i < name.size() / 2; ++i) {
        unsigned short unit;
        memcpy(&unit, name.data() + 2 * i, 2);
        // Units past the given name must be zero; with three units that is the fourth one.
        EXPECT_EQ(i < GetParam().units ? 0xE9 : 0, unit) << "unit " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(CConfJoinParam, NameTable,
                         ::testing::Values(NameCase{"ThreeUnits", 3, 8},
                                           NameCase{"FourUnits", 4, 8},
                                           NameCase{"OneHundredTwentyNineUnits", 129, 256}),
                         [](const ::testing::TestParamInfo<NameCase>& aInfo) {
                             return aInfo.param.name;
                         });

TEST(CConfJoinParam, StartTimeIsReadAsUtcInZonesEastAndWest) {
    // In this notation the sign is the offset to reach UTC: "XST-9" lies nine hours east of it,
    // "YST+5" five hours west, and "ZST-5:30" covers an offset that is not a whole hour.
    const char* zones[] = {"UTC0", "XST-9", "YST+5", "ZST-5:30"};
    for (const char* zone : zones) {
        TimeZone scoped(zone);
        EXPECT_EQ(1709214310LL, CConfJoinParam::GetTimeFromString("2024-02-29 13:45:10.250"))
            << zone;
        // A date without a time is taken as midnight, 49510 seconds before the time above.
        EXPECT_EQ(1709164800LL, CConfJoinParam::GetTimeFromString("2024-02-29")) << zone;
    }
}

TEST(CConfJoinParam, ResetKeepsOnlyTheSixSettings) {
    // Starts from a record with every parameter filled, so that a field the reset overlooks shows
    // up as a leftover value.
    CConfJoinParam join = Parsed(JoinXml(FullParams()));
    join.ResetParam();
    EXPECT_EQ("hk-314", join.m_hostKey);
    EXPECT_EQ("UDP", join.m_audioConnect);
    EXPECT_EQ(8589936640LL, join.m_meetingType);
    EXPECT_EQ(24u, join.m_integrateValue);
    EXPECT_EQ(1u, join.m_securityFlag);
    EXPECT_EQ("kw", join.m_keyWord);

    EXPECT_EQ("", join.m_confNumber);
    EXPECT_EQ("", join.m_confInfo.m_confID);
    EXPECT_EQ("", join.m_confInfo.m_clusterID);
    EXPECT_EQ("", join.m_confInfo.m_confName);
    EXPECT_EQ("", join.m_confInfo.m_confPassword);
    // The fields are unsigned and zero after a reset, so one sum checks all six; a failure does
    // not tell which one kept its value.
    EXPECT_EQ(0u, join.m_confInfo.m_joinBefore + join.m_confInfo.m_maxAttendee +
                      join.m_confInfo.m_startTime + join.m_confInfo.m_duration +
                      join.m_confInfo.m_serviceType + join.m_confInfo.m_siteID);
    EXPECT_EQ("", join.m_confInfo.m_areaCode);
    EXPECT_EQ("", join.m_confInfo.m_extendData);
    // The packed pairs are cleared as well, so hardware and phone values do not carry over into
    // the next join.
    EXPECT_EQ("", join.m_confInfo.m_userData);
    EXPECT_EQ(CCmUserID(), join.m_userId);
    EXPECT_EQ(CCmUserID(), join.m_roster.GetImUserId());
    EXPECT_EQ("", join.m_roster.GetImUserName());
    EXPECT_EQ("", join.m_roster.GetAreaCode());
    EXPECT_EQ(0u, join.m_roster.GetRole() + join.m_roster.GetPri() + join.m_roster.GetStatus() +
                      join.m_roster.GetLastValue());
    EXPECT_EQ("", join.m_controllerList);
}

}  // namespace
