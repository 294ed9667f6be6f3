// Every reply parser over one table of fixtures: result code, last error after the row and a
// digest of what the parser filled.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "conference/WebAccess/ChangePasswordHandle.h"
#include "conference/WebAccess/ConferenceInfoHandle.h"
#include "conference/WebAccess/ConferenceListHandle.h"
#include "conference/WebAccess/ScheduleConferenceInfoHandle.h"
#include "conference/WebAccess/VersionUpdateHandle.h"
#include "conference/WebAccess/WACKUpdateInfoHandle.h"
#include "conference/WebAccess/WAServerHandle.h"
#include "conference/WebAccess/WAServiceHandle.h"
#include "conference/WebAccess/WASiteInfoHandler.h"
#include "conference/WebAccess/WATerminalUpdateInfoHandle.h"
#include "conference/WebAccess/WAUserInfoHandle.h"
#include "conference/WebAccess/WebFieldUtil.h"
#include "conference/WebAccess/WebLastError.h"
#include "conference/WebAccess/WebReplyRules.h"

namespace {

using Parser = std::function<int(const std::string& reply, std::string& digest)>;

// Runs the site parser and writes its results as one line, so that a row can name just the fields
// it cares about. The join value starts at 7, which no row expects, so a value left alone is
// visible. Server types are printed in hexadecimal: the login server shows 20000000 and the entry
// server 40000000. If only an entry address is sent, the login server gets that address too, still
// with its own type.
int SiteInfo(const std::string& reply, std::string& digest) {
    CRtString sms, fix, repeat;
    int join = 7;
    WASiteInfo info;
    WAServer login, entry;
    int rt = WASiteInfoHandler(sms, fix, repeat, join).Parse(reply, info, login, entry);
    std::ostringstream out;
    out << "name=" << info.siteName << " logo=" << info.siteLogo << " ck=" << info.CKName
        << " single=" << info.singleServer << " upd=" << info.updatable << " url=" << info.updateUrl
        << " ver=" << info.latestVersion << " id=" << info.siteId
        << " limit=" << info.fileTransportSizeLimit << " login=" << std::hex << login.type
        << std::dec << ":" << login.address << " entry=" << std::hex << entry.type << std::dec
        << ":" << entry.address << " sms=" << sms << " join=" << join;
    digest = out.str();
    return rt;
}

// The c003 field starts at 9 and must become 1 for a success with code 003 and 0 for a failure. A
// user id of 0 fails with 4002 after the site id was stored but before the roles are applied, so
// host stays 0 although the reply lists that role. Missing ids read as -1, print as 4294967295 and
// pass.
int UserInfo(const std::string& reply, std::string& digest) {
    WAUserInfo info;
    int code003 = 9;
    int rt = WAUserInfoHandle().Parse(reply, info, code003);
    std::ostringstream out;
    out << "ticket=" << info.token << " site=" << info.id.siteId << " user=" << info.id.userId
        << " sname=" << info.name.siteName << " uname=" << info.name.userName
        << " host=" << info.host << " monitor=" << info.monitor << " c003=" << code003;
    digest = out.str();
    return rt;
}

// This reply fills no record, so the digest is empty and the code and last error carry the result.
// Only an err element of 0 succeeds; a missing one is refused like any other value, with 4002.
int ChangePassword(const std::string& reply, std::string& digest) {
    digest.clear();
    return ChangePasswordHandle().Parse(reply);
}

// Parses the services of user ann at site box. The first service, with isClientAp false, comes out
// as kind 1 with a login address built around its own URL; the second, without that element, is
// kind 2 and keeps its URL as sent. A displayName is preferred, as with Shown, and serviceName
// fills in where it is missing, as with Mail.
int ServiceList(const std::string& reply, std::string& digest) {
    WAUserInfo user;
    user.name.siteName = "box";
    user.name.userName = "ann";
    unsigned char* buffer = nullptr;
    unsigned int length = 0;
    // The list starts with one default entry, so the parser meets a vector that is not empty.
    std::vector<WAService> services(1);
    int rt = WAServiceHandle("pw", user)
                 .Parse(reply, buffer, length, "0123456789abcdef0123456789abcdef", services);
    // The parser works in a buffer that it passes back by reference, so it is released here.
    delete[] buffer;
    std::ostringstream out;
    for (const WAService& s : services)
        out << "[" << s.kind << " " << s.serviceId << " " << s.displayName << " " << s.address
            << "]";
    digest = out.str();
    return rt;
}

// Servers from all service elements end up in one list, in document order. The type texts become
// numbers: 403 and 202 both give 16, 001 gives 2, and 301 gives 0. Elements that are missing leave
// empty fields.
int ServerList(const std::string& reply, std::string& digest) {
    std::vector<WAServer> servers(1);
    int rt = WAServerHandle().Parse(reply, servers);
    std::ostringstream out;
    for (const WAServer& s : servers) out << "[" << s.type << " " << s.address << " " << s.domainId << "]";
    digest = out.str();
    return rt;
}

// A reply that is not XML gives 4001 here without touching the last error, unlike the site and
// login parsers, which set a text for it.
int VersionUpdate(const std::string& reply, std::string& digest) {
    CRtString url = "stale";
    int rt = VersionUpdateHandle().Parse(reply, url);
    digest = "url=" + url;
    return rt;
}

// The updatable field is kept as the text that was sent, so the row expects yes and not a number.
// As with the version reply, a reply that is not XML leaves the last error alone.
int CKUpdate(const std::string& reply, std::string& digest) {
    WACKUpdateInfo info;
    int rt = WACKUpdateInfoHandle().Parse(reply, info);
    digest = "upd=" + info.updatable + " ver=" + info.latestVersion + " url=" + info.updateUrl;
    return rt;
}

int TerminalUpdate(const std::string& reply, std::string& digest) {
    WATerminalUpdateInfo info;
    int rt = WATerminalUpdateInfoHandle().Parse(reply, info);
    digest = "url=" + info.updateUrl + " ver=" + info.latestVersion;
    return rt;
}

// Writes one conference in a fixed field order. Empty fields keep their separators, so a record
// with only an id shows three spaces between the id and the address. The expected strings in the
// table depend on this layout.
std::string ConfDigest(const WAConfInfo& c) {
    std::ostringstream out;
    out << "[" << c.confId << " " << c.name << " " << c.password << " " << c.attendeeJoinUrl
        << " st=" << c.status << " svc=" << c.serviceType << " dur=" << c.duration
        << " amount=" << c.attendeeAmount << " login=" << c.needLogin << "]";
    return out.str();
}

// The parser allocates the records and the caller owns them, so they are deleted here once the
// digest is made. Both lists are deleted in full, so a conference that is in both must be two
// separate objects.
int ConfList(const std::string& reply, std::string& digest) {
    std::vector<WAConfInfo*> own, pub;
    int rt = ConferenceListHandle("http://site.test/").Parse(reply, own, pub);
    digest = "own:";
    for (WAConfInfo* c : own) digest += ConfDigest(*c);
    digest += " pub:";
    for (WAConfInfo* c : pub) digest += ConfDigest(*c);
    for (WAConfInfo* c : own) delete c;
    for (WAConfInfo* c : pub) delete c;
    return rt;
}

int ConfInfoParser(const std::string& reply, std::string& digest) {
    WAConfInfo info;
    // The name is set beforehand, so rows with a failing reply can check that the record was left
    // as it was.
    info.name = "kept";
    int rt = ConferenceInfoHandle().Parse(reply, &info);
    digest = ConfDigest(info);
    return rt;
}

// The id and address start as id0 and url0. Failing replies must leave them, and so must a
// successful one without a message element, which still returns 0.
int Schedule(const std::string& reply, std::string& digest) {
    CRtString id = "id0", url = "url0";
    int rt = ScheduleConferenceInfoHandle().Parse(reply, id, url);
    digest = "id=" + id + " url=" + url;
    return rt;
}

// Stands in the last error before each parse. It differs from an empty text, which a parser does
// set when the reply has neither a return value nor an error message.
const char kUntouched[] = "untouched";

// One fixture: the parser to run, the reply and the expected outcome. Each text in digestHas only
// has to occur somewhere in the digest, and an empty list checks the code and the last error
// alone.
struct Row {
    const char* name;
    Parser parse;
    std::string reply;
    int code;
    const char* lastError;  // kUntouched when the parser must leave it
    std::vector<std::string> digestHas;
};

// Builds a reply with a return value and a matching message, so a row can tell that the last error
// was taken from this reply: Return(104) must leave site says 104. Further elements go in after
// the message.
std::string Return(int aCode, const std::string& aMore = std::string()) {
    return "<r><return>" + std::to_string(aCode) + "</return><ErrorMessage>site says " +
           std::to_string(aCode) + "</ErrorMessage>" + aMore + "</r>";
}

// Sets the fields to values other than the defaults, so a field that was not read stands out.
// Without these elements singleServer is 1, updatable is 0, join is 1 and the site id is -1
// printed unsigned.
const std::string kFullSite =
    "<site><return>0</return><siteName>acme</siteName><siteLogo>http://l/1.png</siteLogo>"
    "<CKName>Desk</CKName><URLList><CASURL>http://cas/</CASURL><entryURL>http://entry/</entryURL>"
    "</URLList><SingleServer>false</SingleServer><ClientVersion><Updatable>2</Updatable>"
    "<updateUrl>http://u/</updateUrl><LatestVersion>3.1</LatestVersion></ClientVersion>"
    "<smsUrl>http://sms/</smsUrl><canJoinBefore>0</canJoinBefore>"
    "<fileTransportSizeLimit>100</fileTransportSizeLimit><siteId>42</siteId></site>";

// The roles come as one text with semicolons between them, and the monitor and host roles are both
// found in it.
const std::string kCasOk =
    "<cas:serviceResponse xmlns:cas='x'><cas:authenticationSuccess code='003'>"
    "<cas:ticket>TGT-1</cas:ticket><cas:siteId>3</cas:siteId><cas:userid>7</cas:userid>"
    "<cas:siteName>box</cas:siteName><cas:userName>ann</cas:userName>"
    "<cas:roles>meeting.role.init.monitor;meeting.role.init.host;</cas:roles>"
    "</cas:authenticationSuccess></cas:serviceResponse>";

// The own list yields two records: the empty first element gives none, while the element named
// other does give one. Status values are shifted by one, so 1 becomes 2 and 0 becomes 1, while the
// unknown 7 becomes 0. A missing service type or duration reads as -1.
const std::string kConfList =
    "<r><return>0</return><myConfs><skipped/><conference><id>1</id><name>a</name>"
    "<confPassword>p1</confPassword><attendeeJoinUrl>/j/1</attendeeJoinUrl><status>1</status>"
    "<serviceType>29</serviceType><duration>60</duration></conference>"
    "<other><id>2</id><status>7</status></other></myConfs>"
    "<publicConfs><conference><id>1</id><status>0</status></conference></publicConfs></r>";

// Rows are grouped by parser, usually with unreadable replies first, then refusals and successes.
// For the parsers that read a return element, 104 gives 4010 and a value without a code of its own
// gives 4005, as does a missing element. The schedule parser adds its own codes for negative
// values, such as -3 for 4007. The name of a row is what a failure prints, so it should stay
// unique.
std::vector<Row> Rows() {
    return {
        // Not XML, no element, too deep: 4001 and the text, except where the parser leaves it.
        {"site not xml", SiteInfo, "not xml <", 4001, "Invaild Response XML", {"name= "}},
        {"site empty", SiteInfo, "", 4001, "Invaild Response XML", {}},
        {"site only a declaration", SiteInfo, "<?xml version='1.0'?>", 4001,
         "Invaild Response XML", {}},
        {"site nested too deep", SiteInfo, std::string(300, '<') + "a", 4001,
         "Invaild Response XML", {}},
        {"site return 104", SiteInfo, Return(104), 4010, "site says 104", {"name= "}},
        {"site return 5", SiteInfo, Return(5), 4005, "site says 5", {}},
        {"site without return", SiteInfo, "<r><siteName>x</siteName></r>", 4005, "", {"name= "}},
        {"site full", SiteInfo, kFullSite, 0, "no error",
         {"name=acme ", "logo=http://l/1.png", "ck=Desk", "single=0", "upd=2", "ver=3.1",
          "id=42", "limit=100", "login=20000000:http://cas/", "entry=40000000:http://entry/",
          "sms=http://sms/", "join=0"}},
        {"site defaults", SiteInfo, "<r><return>0</return><siteName></siteName></r>", 0,
         "no error",
         {"name=box ", "single=1", "upd=0", "id=4294967295", "login=0:", "entry=0:", "join=1"}},
        {"site entry only", SiteInfo,
         "<r><return>0</return><URLList><entryURL>http://e/</entryURL></URLList></r>", 0,
         "no error", {"login=20000000:http://e/", "entry=40000000:http://e/"}},
        {"site repeated elements take the first", SiteInfo,
         "<r><return>0</return><siteName>one</siteName><siteName>two</siteName></r>", 0,
         "no error", {"name=one "}},

        {"login not xml", UserInfo, "<cas:", 4001, "Invaild Response XML", {}},
        {"login success", UserInfo, kCasOk, 0, "no error",
         {"ticket=TGT-1", "site=3", "user=7", "sname=box", "uname=ann", "host=1", "monitor=1",
          "c003=1"}},
        {"login failure", UserInfo,
         "<cas:serviceResponse><cas:authenticationFailure>bad</cas:authenticationFailure>"
         "</cas:serviceResponse>",
         4002, "Authentication failure", {"c003=0"}},
        {"login other root", UserInfo, "<x><cas:authenticationSuccess/></x>", 4002,
         "Authentication failure", {}},
        {"login user id zero keeps the fields", UserInfo,
         "<cas:serviceResponse><cas:authenticationSuccess><cas:siteId>3</cas:siteId>"
         "<cas:userid>0</cas:userid><cas:roles>meeting.role.init.host</cas:roles>"
         "</cas:authenticationSuccess></cas:serviceResponse>",
         4002, kUntouched, {"site=3", "user=0", "host=0"}},
        {"login missing ids read -1 and pass", UserInfo,
         "<cas:serviceResponse><cas:authenticationSuccess/></cas:serviceResponse>", 0,
         "no error", {"site=4294967295", "user=4294967295"}},

        {"password not xml", ChangePassword, "x", 4001, "Invaild Response XML", {}},
        {"password ok", ChangePassword, "<r><err>0</err></r>", 0, "no error", {}},
        {"password refused", ChangePassword, "<r><err>3</err></r>", 4002,
         "Authentication failure", {}},
        {"password without err", ChangePassword, "<r/>", 4002, "Authentication failure", {}},

        {"services not xml", ServiceList, "<a>", 4001, "Invaild Response XML", {}},
        {"services none", ServiceList, "<r/>", 0, "no error", {}},
        {"services", ServiceList,
         "<r><services><service><isClientAp>false</isClientAp><defaultService>0</defaultService>"
         "<serviceId>s1</serviceId><serviceName>Mail</serviceName><serviceURL>http://m/"
         "</serviceURL></service><service><serviceId>s2</serviceId><serviceName>App</serviceName>"
         "<displayName>Shown</displayName><serviceURL>http://a/</serviceURL></service>"
         "</services></r>",
         0, "no error",
         {"[1 s1 Mail cas/login?site=box&proxyUserName=ann&proxyPassword=",
          "&service=http://m/?site=box&client=ck]", "[2 s2 Shown http://a/]"}},

        {"servers not xml", ServerList, "", 4001, "Invaild Response XML", {}},
        {"servers two services", ServerList,
         "<r><service><servers><server><serverType>403</serverType><serverAddress>a</serverAddress>"
         "<domainId>d</domainId></server><server><serverType>202</serverType></server></servers>"
         "</service><service><servers><server><serverType>301</serverType></server>"
         "<server><serverType>001</serverType></server></servers></service></r>",
         0, "no error", {"[16 a d][16  ][0  ][2  ]"}},

        {"version not xml leaves the text", VersionUpdate, "<", 4001, kUntouched, {"url="}},
        {"version return 5", VersionUpdate, Return(5, "<updateUrl>u</updateUrl>"), 4005,
         "site says 5", {"url="}},
        {"version", VersionUpdate, "<r><return>0</return><updateUrl>http://v/</updateUrl></r>", 0,
         "no error", {"url=http://v/"}},
        {"client update not xml", CKUpdate, "", 4001, kUntouched, {}},
        {"client update", CKUpdate,
         "<r><return>0</return><Updatable>yes</Updatable><LatestVersion>2</LatestVersion>"
         "<updateUrl>http://c/</updateUrl></r>",
         0, "no error", {"upd=yes ver=2 url=http://c/"}},
        {"client update 104", CKUpdate, Return(104), 4010, "site says 104", {}},
        {"terminal update not xml", TerminalUpdate, "z", 4001, kUntouched, {}},
        {"terminal update", TerminalUpdate,
         "<r><return>0</return><LatestVersion>9</LatestVersion><updateUrl>t</updateUrl></r>", 0,
         "no error", {"url=t ver=9"}},

        {"list not xml", ConfList, "<r", 4001, "Invaild Response XML", {"own: pub:"}},
        {"list return 104", ConfList, Return(104), 4010, "site says 104", {"own: pub:"}},
        {"list neither list", ConfList, "<r><return>0</return></r>", 0, "no error",
         {"own: pub:"}},
        {"list", ConfList, kConfList, 0, "no error",
         {"own:[1 a p1 http://site.test/j/1 st=2 svc=29 dur=60 amount=0 login=0]"
          "[2   http://site.test st=0 svc=-1 dur=-1",
          " pub:[1   http://site.test st=1 "}},

        {"info not xml", ConfInfoParser, "", 4001, "Invaild Response XML", {"[ kept"}},
        {"info without message", ConfInfoParser, "<r><return>0</return></r>", 4001, kUntouched,
         {"[ kept"}},
        {"info return 5", ConfInfoParser, Return(5), 4005, "site says 5", {"[ kept"}},
        {"info", ConfInfoParser,
         "<r><return>0</return><message><confId>9</confId><subject>S</subject>"
         "<password>pw</password><status>2</status><attendeeAmount>5</attendeeAmount></message></r>",
         0, "no error", {"[9 S pw  st=3 svc=0 dur=0 amount=5 login=1]"}},

        {"schedule not xml leaves the text", Schedule, "x", 4001, kUntouched,
         {"id=id0 url=url0"}},
        {"schedule ok", Schedule,
         "<r><return>0</return><message><confId>77</confId><attendeeJoinUrl>/j</attendeeJoinUrl>"
         "</message></r>",
         0, "no error", {"id=77 url=/j"}},
        {"schedule ok without message", Schedule, "<r><return>0</return></r>", 0, "no error",
         {"id=id0 url=url0"}},
        {"schedule -3", Schedule, Return(-3), 4007, "site says -3", {"id=id0"}},
        {"schedule -4", Schedule, Return(-4), 4015, "site says -4", {}},
        {"schedule -7", Schedule, Return(-7), 4011, "site says -7", {}},
        {"schedule -8", Schedule, Return(-8), 4012, "site says -8", {}},
        {"schedule -9", Schedule, Return(-9), 4016, "site says -9", {}},
        {"schedule -13", Schedule, Return(-13), 4018, "site says -13", {}},
        {"schedule -14", Schedule, Return(-14), 4019, "site says -14", {}},
        {"schedule -16", Schedule, Return(-16), 4023, "site says -16", {}},
        {"schedule -17", Schedule, Return(-17), 4022, "site says -17", {}},
        {"schedule -5", Schedule, Return(-5), 4005, "site says -5", {}},
        {"schedule without return", Schedule, "<r/>", 4005, "", {}},
    };
}

}  // namespace

TEST(WebReplyParsers, EveryFixtureGivesItsCodeLastErrorAndRecord) {
    // Fixes the time zone, so that no row depends on the machine's setting.
    setenv("TZ", "UTC", 1);
    for (const Row& row : Rows()) {
        // The last error outlives a parse, so it is reset for each row; otherwise a text from the
        // row before could pass for this one's.
        Error(kUntouched);
        std::string digest;
        EXPECT_EQ(row.code, row.parse(row.reply, digest)) << row.name;
        EXPECT_EQ(row.lastError, std::string(Web_GetLastError())) << row.name;
        for (const std::string& part : row.digestHas)
            EXPECT_NE(std::string::npos, digest.find(part)) << row.name << ": " << digest;
    }
}

// GetBOOL is 0 only for the exact texts false and 0, so FALSE, an empty element and a missing one
// all count as 1. GetDWORD reads the leading number, so 7ab gives 7. It returns 0 for text without
// a number but -1 for a missing element, which lets a caller tell the two apart.
TEST(WebReplyParsers, ElementReadersFollowTheirDefaults) {
    // The document owns the elements, so it has to outlive the root pointer taken from it.
    TiXmlDocument doc;
    TiXmlElement* root = LoadReplyRoot(
        doc, "<r><f>false</f><F>FALSE</F><z>0</z><e></e><n> 7ab</n><m>-3</m><s>t&amp;x</s></r>");
    ASSERT_NE(nullptr, root);
    const struct {
        const char* name;
        int boolean;
        int number;
        const char* text;
    } cases[] = {
        {"f", 0, 0, "false"}, {"F", 1, 0, "FALSE"}, {"z", 0, 0, "0"},       {"e", 1, 0, ""},
        {"n", 1, 7, "7ab"},  {"m", 1, -3, "-3"},   {"missing", 1, -1, ""}, {"s", 1, 0, "t&x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.boolean, GetBOOL(root, c.name)) << c.name;
        EXPECT_EQ(c.number, GetDWORD(root, c.name)) << c.name;
        EXPECT_EQ(c.text, std::string(GetText(root, c.name))) << c.name;
    }
    EXPECT_TRUE(CheckNode(root));
    EXPECT_FALSE(CheckNode(nullptr));
}

// The search goes on after the inserted text. In aa, with a replaced by aa, each of the two
// letters is replaced once, giving aaaa; searching the inserted text again would never end. An
// empty search text changes nothing. In the last row, 0x0D is four ordinary characters in the
// text, not a control byte.
TEST(WebReplyParsers, StrReplaceNeverSearchesInsertedText) {
    const struct {
        const char* text;
        const char* from;
        const char* to;
        const char* want;
    } cases[] = {
        {"a$$b$", "$", "", "ab"}, {"aa", "a", "aa", "aaaa"}, {"abc", "", "x", "abc"},
        {"line0x0Dnext", "0x0D", "\n", "line\nnext"},
    };
    for (const auto& c : cases) {
        CRtString text(c.text);
        StrReplace(text, c.from, c.to);
        EXPECT_EQ(c.want, std::string(text)) << c.text;
    }
}

// A text without a date is no error: ParseTime returns 0 and sets the seconds to 0. A time alone,
// such as T09:07:30, counts as having no date.
TEST(WebReplyParsers, ATimeTextWithoutADateAndAMissingTimeElementAreZero) {
    const char* zones[] = {"UTC-8", "EST5"};
    for (const char* zone : zones) {
        setenv("TZ", zone, 1);
        // Makes the C library take up the zone that was just set.
        tzset();
        for (const char* text : {"", "  ", "soon", "T09:07:30"}) {
            // Starts at 7, so the zero below must have been written by the call.
            unsigned int seconds = 7;
            EXPECT_EQ(0, ParseTime(text, seconds));
            EXPECT_EQ(0u, seconds) << zone << " '" << text << "'";
        }
        WAConfInfo info;
        // Both times start at 7. The reply has only a start time, so the end time must be set to 0
        // and not left at its old value.
        info.startTime = info.endTime = 7;
        ASSERT_EQ(0, ConferenceInfoHandle().Parse(
                         "<r><return>0</return><message><confId>9</confId>"
                         "<startTime>2014-03-05T09:07:30</startTime></message></r>",
                         &info));
        EXPECT_EQ(1394010450u, info.startTime) << zone;
        EXPECT_EQ(0u, info.endTime) << zone;
    }
    setenv("TZ", "UTC", 1);
    tzset();
}

// The day 2014-03-05 begins at 1393977600, and 09:07:30 adds 32850 seconds, which gives
// 1394010450. Both zones must give the same numbers, so the local offset may not enter the result.
TEST(WebReplyParsers, ParseTimeCountsTheWallClockAsUtcInEveryZone) {
    // In this notation the sign is the opposite of the usual one: a negative number lies east of
    // UTC.
    const char* zones[] = {"UTC-8", "EST5"};  // eight hours east, five hours west
    for (const char* zone : zones) {
        setenv("TZ", zone, 1);
        tzset();
        unsigned int seconds = 0;
        EXPECT_EQ(0, ParseTime("2014-03-05T09:07:30", seconds));
        EXPECT_EQ(1394010450u, seconds) << zone;
        EXPECT_EQ(0, ParseTime("2014-03-05", seconds));
        EXPECT_EQ(1393977600u, seconds) << zone;
    }
    setenv("TZ", "UTC-8", 1);
    // Eight hours east is -28800, as the value counts seconds west of UTC. The test does not call
    // tzset after changing the zone, so GetTimezone has to pick up the change itself.
    EXPECT_EQ(-28800, GetTimezone());
    // Leaves the process in UTC for the tests that follow.
    setenv("TZ", "UTC", 1);
    tzset();
}
