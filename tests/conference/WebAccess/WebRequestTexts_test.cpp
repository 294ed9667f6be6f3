// Every request of both web-service clients, from the call to the exact object name the site
// records: prefix, request text, "&rtCallID=" and a new UUID.
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "conference/WebAccess/CWebBaseImp.h"
#include "conference/WebAccess/WebConfImp.h"
#include "conference/WebAccess/WebFieldUtil.h"
#include "support/LogCapture.h"
#include "support/TestConfSite.h"
#include "support/WebAccessSinks.h"

namespace {

// Puts a backslash before each regular-expression metacharacter, so that the dots, question marks
// and plus signs of a request text match only themselves. Braces are escaped too, which is why
// ObjectPattern looks for its placeholder in escaped form.
std::string Escape(const std::string& aText) {
    static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
    return std::regex_replace(aText, special, R"(\$&)");
}

// "{ENC}" in an expected text stands for one encrypted, encoded value.
std::regex ObjectPattern(const std::string& aExpected) {
    std::string pattern = Escape(aExpected);
    // The escaped placeholder is 7 characters long: the five of "{ENC}" and two backslashes. It
    // becomes "[^&]+", a non-empty value that ends at the next parameter. Only the first
    // placeholder in a text is replaced.
    size_t at = pattern.find("\\{ENC\\}");
    if (at != std::string::npos) pattern.replace(at, 7, "[^&]+");
    // The call identifier is appended after the escaping, so its character classes stay active.
    // They accept lower-case hexadecimal digits only.
    return std::regex(pattern +
                      "&rtCallID=[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
}

// The expected texts hold the digest in lower case, so the result of MD5Field is folded to that,
// whatever case it comes in.
std::string LowerMd5(const std::string& aText) {
    std::string digest = MD5Field(aText);
    for (char& c : digest) c = static_cast<char>(tolower(c));
    return digest;
}

WAInvitedUser Invitee(const char* aUser, const char* aSite, const char* aName,
                      const char* aEmail) {
    WAInvitedUser invitee;
    invitee.userId = aUser;
    invitee.siteId = aSite;
    invitee.name = aName;
    invitee.email = aEmail;
    return invitee;
}

}  // namespace

TEST(WebRequestTexts, EveryActionSendsItsExactObjectName) {
    // POSIX reverses the sign: "UTC-8" is eight hours ahead of UTC. The schedule rows rest on it,
    // both for timeZoneOffset=-480 and for the clock time in startTime, so it has to be set before
    // those requests are built.
    setenv("TZ", "UTC-8", 1);
    tzset();
    TestConfSite site;
    ASSERT_TRUE(site.Started());
    CWebBaseImp* base = static_cast<CWebBaseImp*>(IWebBase::Instance());
    RecordingBaseSink baseSink;
    base->Initialize(&baseSink);

    WebConfImp conf;
    RecordingConfSink confSink;
    conf.OpenWith(&confSink);
    // The user's site is 42 and the site information below says 3, so an expected text shows which
    // record a request reads: the list sends siteId=42, while join, start and schedule send
    // siteId=3.
    WAUserInfo user;
    user.id.siteId = 42;
    user.id.userId = 7;
    user.name.userName = "ann b";
    user.email = "a@b.c";
    user.token = "tok";
    user.scheduleToken = "st";
    WASiteInfo siteInfo;
    siteInfo.siteId = 3;
    // This client is given site information but no user, so its list requests are expected with
    // userId=65535 and an empty userName and token.
    WebConfImp guest;
    guest.OpenWith(&confSink);
    guest.SetSiteInfo(siteInfo);

    // The digest of the password given to Login below. The later account requests that carry a
    // token are expected to send this value.
    const std::string token = LowerMd5("pa ss&word");
    // Under the zone set above this is 8:53:20 local time. The reserved row expects that time, the
    // plain and H.323 rows expect 16:53:20, and all three write month and day without leading
    // zeros.
    const unsigned int start = 1709600000;  // 2024-03-05 00:53:20 UTC
    // The second invitee has nothing but an address. Its empty name, user id and site id must
    // still take a place in their lists, so each is sent as a blank: the user ids become "u1; ;",
    // encoded as u1%3B+%3B.
    std::vector<WAInvitedUser> invitees = {Invitee("u1", "s1", "Alice", "a@x.org"),
                                           Invitee("", "", "", "b@x.org")};
    // This part is the same in all three schedule rows. The token here is the user's
    // scheduleToken, "st", where start and list send the ordinary token, "tok".
    const std::string lists =
        "&attendees=Ali%3B+%3B&emails=a%40x%2Eorg%3Bb%40x%2Eorg%3B&attendeeUserIds=u1%3B+%3B"
        "&attendeeSiteIds=s1%3B+%3B&token=st&timeZoneOffset=-480&duration=60"
        "&ignoreCheckOptions=1";
    // The userName is the account name "ann b", although the display name has become "a b&c" by
    // the time these rows run.
    const std::string scheduleHead =
        "meeting/remoteServlet?funcName=getConf&userId=7&siteId=3&userName=ann+b&confType=302"
        "&serviceType=29&conferenceName=Team+1&confPassword=p%26w&openType=2";

    // The call is stored and runs only when the loop reaches its row, so it sees the state left by
    // the rows before it.
    struct Row {
        const char* name;
        std::function<int()> send;
        std::string object;
    };
    WASiteInfo info;
    WAUserInfo login;
    WAConfInfo confInfo;
    CRtString confId = "123456", reply;
    // The order of the rows matters. Change password, for example, sends siteId=42, userId=7 and
    // the token without being passed any of them, so the site information and login rows have to
    // come first. The conference rows likewise rely on the setup inside the first join row.
    const Row rows[] = {
        {"site info, box",
         [&] { return base->GetSiteInfo(info, site.Url("/conf"), "1.0", RT_CK_LANGUAGE_ZH_TW, 1, false); },
         "conf/meeting/remoteServlet?funcName=getSiteInfo&clientVersion=1%2E0"},
        {"site info, saas",
         [&] { return base->GetSiteInfo(info, site.Url("/conf"), "1.0", RT_CK_LANGUAGE_ZH_TW, 0, false); },
         "conf/?from=CK&clientVersion=1%2E0"},
        {"login", [&] { return base->Login(login, "ann", "pa ss&word"); },
         "cas/auth2?site=acme&userName=ann&password={ENC}&service=CK&client=ck"},
        {"change password", [&] { return base->ChangePassword("pa ss&word", "pa ss&word"); },
         "remoteServlet?funcName=changePass&siteId=42&userId=7&oldPass=pa+ss%26word"
         "&newPass=pa+ss%26word&token=" + token},
        {"service list", [&] { return base->GetServiceList(); },
         "remoteServlet?funcName=getServiceList&siteId=42&userId=7&token=" + token +
             "&i18n=zh_TW"},
        {"server list, any type", [&] { return base->GetServerList(7); },
         "remoteServlet?funcName=getServerList&siteId=42&userId=7&token=" + token},
        {"version update",
         [&] { return base->GetVersionUpdate("desk", RT_CK_OS_VISTA64, RT_CK_LANGUAGE_ZH_TW); },
         "remoteServlet?funcName=getCKUpdate&siteId=42&userId=7&os=Vista64&language=zh_TW"
         "&token=" + token},
        {"version update, other os",
         [&] { return base->GetVersionUpdate("desk", static_cast<RT_CK_OS>(0), RT_CK_LANGUAGE_EN_US); },
         "remoteServlet?funcName=getCKUpdate&siteId=42&userId=7&os=Win32&language=en_US"
         "&token=" + token},
        {"client update", [&] { return base->GetCKUpdateInfo("ignored", "2.0 b"); },
         "remoteServlet?funcName=getCKUpdate&siteId=42&clientVersion=2%2E0+b"},
        {"terminal update", [&] { return base->GetTerminalUpdateInfo(); },
         "remoteServlet?funcName=getCKTerminalUpdate"},
        {"join",
         [&] {
             // The user and site set here also serve the later rows that use conf, so this row
             // cannot be moved behind them or dropped alone.
             conf.SetUserInfo(user);
             conf.SetSiteInfo(siteInfo);
             conf.SetData(site.Url(), "User One");
             return conf.JoinConference(1000, "box", "123 456", 302, 29, "", RT_CK_OS_MAC);
         },
         "meeting/remoteServlet?funcName=joinConf&userId=7&siteId=3&userName=User+One"
         "&confId=123+456&confType=302&serviceType=29&confPassword=&os=17&siteName=box"},
        {"join, display name with a blank and an ampersand",
         [&] {
             // Replaces the display name, and the start row below still expects it as a+b%26c. The
             // blank and the ampersand must be encoded, or the name would break into a further
             // parameter.
             conf.SetData(site.Url(), "a b&c");
             return conf.JoinConference(1000, "box", "1&x=2", 302, 29, "p", RT_CK_OS_MAC);
         },
         "meeting/remoteServlet?funcName=joinConf&userId=7&siteId=3&userName=a+b%26c"
         "&confId=1%26x%3D2&confType=302&serviceType=29&confPassword=p&os=17&siteName=box"},
        {"start",
         [&] { return conf.StartConference(1000, "any site", "123456", 302, 29, "p&w", RT_CK_OS_MAC); },
         "meeting/remoteServlet?funcName=startConf&userId=7&siteId=3&userName=a+b%26c"
         "&email=a%40b%2Ec&confId=123456&confType=302&serviceType=29&confPassword=p%26w&os=17"
         "&token=tok"},
        {"list", [&] { return conf.GetConferenceList(1000, 302, 29, "box"); },
         "meeting/remoteServlet?funcName=getConfList&siteId=42&userId=7&userName=ann+b"
         "&token=tok&confType=302&serviceType=29"},
        {"information", [&] { return conf.GetConferenceInfo(1000, confId, 29, "box", reply, confInfo); },
         "meeting/remoteServlet?funcName=getConfInfo&confId=123456&siteName=box"},
        {"guest list on box",
         [&] {
             // On "box" the guest's list is expected with siteId=1; on "acme", in the next row,
             // with the 3 from its site information.
             guest.SetData(site.Url(), "Guest");
             return guest.GetConferenceList(1000, 302, 29, "box");
         },
         "meeting/remoteServlet?funcName=getConfList&siteId=1&userId=65535&userName="
         "&token=&confType=302&serviceType=29"},
        {"guest list on another site", [&] { return guest.GetConferenceList(1000, 302, 29, "acme"); },
         "meeting/remoteServlet?funcName=getConfList&siteId=3&userId=65535&userName="
         "&token=&confType=302&serviceType=29"},
        {"schedule, plain",
         [&] {
             return conf.ScheduleConference(1, "Team 1", "p&w", 1, 302, 29, invitees, 0, start, 1,
                                            10, 50);
         },
         scheduleHead + lists + "&startTime=2024%2D3%2D5+16%3A53%3A20&joinBeforeTime=10&maxAmount=50"},
        {"schedule, H.323",
         [&] {
             // The last two arguments are the audio and then the video encoding, 8 and 9. The
             // reserved call below takes them the other way round, so its 9, 8 gives the same two
             // values.
             return conf.ScheduleH323Conference(2, "Team 1", "p&w", 1, 302, 29, invitees, 0, start,
                                                1, 10, 50, 1, 4, 512, 8, 9);
         },
         scheduleHead + lists +
             "&startTime=2024%2D3%2D5+16%3A53%3A20&joinBeforeTime=10&maxAmount=50&useH323=true"
             "&hwResolution=4&hwBandWidth=512&hwAudioEncode=8&hwVideoEncode=9"},
        {"schedule, reserved",
         [&] {
             // The 6 between 302 and 29 comes out as conferencePattern=6. The 10 and the 1 after
             // the start time are swapped against the two calls above, yet joinBeforeTime=10 is
             // expected in all three.
             return conf.ScheduleReservedConf(3, "Team 1", "p&w", 1, 302, 6, 29, invitees, 0,
                                              start, 10, 1, 50, 1024, 2, 3, "tcp udp", 0, 4, 512,
                                              9, 8);
         },
         scheduleHead + lists +
             "&startTime=2024%2D3%2D5+8%3A53%3A20&joinBeforeTime=10&maxAmount=50"
             "&conferencePattern=6&bandWidth=1024&videoType=2&audioType=3"
             "&audioTransmission=tcp+udp&useH323=false&hwResolution=4&hwBandWidth=512"
             "&hwVideoEncode=9&hwAudioEncode=8"},
    };
    std::set<std::string> callIds;
    LogCapture log;
    for (const Row& row : rows) {
        // The count before the call is also the index of the request the call will cause. Waiting
        // for that request before the next row keeps rows and recorded requests in step.
        size_t before = site.Requests().size();
        EXPECT_EQ(0, row.send()) << row.name;
        ASSERT_TRUE(site.WaitForRequests(before + 1)) << row.name;
        std::string object = site.Object(before);
        EXPECT_TRUE(std::regex_match(object, ObjectPattern(row.object)))
            << row.name << "\n got: " << object << "\nwant: " << row.object;
        // Takes everything from the call identifier to the end of the text. Without an identifier
        // find returns npos and substr throws, which ends the test at that row.
        callIds.insert(object.substr(object.find("&rtCallID=")));
    }
    EXPECT_EQ(sizeof(rows) / sizeof(rows[0]), callIds.size()) << "a call identifier repeated";
    // Passwords, tokens and tickets never reach a log line.
    const std::string logged = log.Info() + log.Error();
    // Request values are looked for as a request would spell them: "p&w" as p%26w, and the blank
    // in the login password as a plus sign.
    for (const std::string& secret : {token, std::string("p%26w"), std::string("pa+ss"),
                                      std::string("token=tok"), std::string("TGT-77")})
        EXPECT_EQ(std::string::npos, logged.find(secret)) << secret;
    // A text that would not fit is refused and nothing goes out.
    size_t before = site.Requests().size();
    EXPECT_EQ(RT_ERROR_INVALID_ARG, conf.JoinConference(1, "box", std::string(3000, '9'), 302, 29,
                                                        "", RT_CK_OS_MAC));
    // The list request carries the account name, so an overlong name must be refused there just as
    // the overlong conference number was in the join.
    user.name.userName = std::string(3000, 'n');
    conf.SetUserInfo(user);
    EXPECT_EQ(RT_ERROR_INVALID_ARG, conf.GetConferenceList(1, 302, 29, "box"));
    EXPECT_EQ(before, site.Requests().size());
    EXPECT_EQ(2u, base->GetStatus());
    // The guest's record keeps the identity it was given last.
    EXPECT_EQ(3u, guest.GetUserInfo().id.siteId);
    EXPECT_EQ(65535u, guest.GetUserInfo().id.userId);
    CRtString guestConf = "9";
    // A call rewrites the guest's record: after the list on "acme" it held site 3 and user 65535,
    // and this request leaves site 1 and user 0.
    EXPECT_EQ(0, guest.GetConferenceInfo(1, guestConf, 0, "box", reply, confInfo));
    EXPECT_EQ(0u, guest.GetUserInfo().id.userId);
    EXPECT_EQ(1u, guest.GetUserInfo().id.siteId);

    // Let every asynchronous reply land before the sinks go.
    EXPECT_TRUE(baseSink.WaitFor(6));
    // Both conf and guest report to this sink, so the count covers the two. The sink is destroyed
    // before conf, which was declared earlier, and a late reply would reach a dead object.
    EXPECT_TRUE(confSink.WaitFor(2 + 2 + 3 + 2 + 3));
    base->LogOff();
    // The client comes from Instance and is not owned by the test, so it must let go of the local
    // sink before that goes out of scope.
    base->Initialize(nullptr);
    setenv("TZ", "UTC", 1);
}
