#ifndef LOOPBACK_SITE_REPLIES_H
#define LOOPBACK_SITE_REPLIES_H

#include <string>

#include "support/TestConfServer.h"
#include "support/TestConfSite.h"

// What the loopback site answers in the client's end-to-end tests: a join reply that sends the
// client to the test conference server, and the conference's information.
namespace loopbacksite {

inline std::string P(const std::string& aName, const std::string& aValue) {
    return "<p><n>" + aName + "</n><v>" + aValue + "</v></p>";
}

// A site whose joins go to the conference server at `aController` as user `aUser`.
inline TestConfSite::Config SiteFor(const std::string& aController,
                                    const std::string& aUser = "801") {
    TestConfSite::Config config;
    config.joinReply = "<result><return>0</return><message><confId>123456</confId><ps>" +
                       P("MeetingNo", "123456") + P("SiteID", "42") + P("UserID", aUser) +
                       P("UserRole", "attendee") + P("UserInfoName", "{userName}") +
                       P("ControllerList", aController) + "</ps></message></result>";
    return config;
}

inline TestConfSite::Config SiteFor(const TestConfServer& aServer) {
    return SiteFor(aServer.ControllerAddress());
}

// The conference information, with the conference password and whether a login is needed.
inline TestConfSite::Answer ConfInfo(const std::string& aPassword, bool aNeedLogin) {
    return TestConfSite::Body(
        "<r><return>0</return><message><confId>123456</confId><subject>Weekly</subject>"
        "<password>" +
        aPassword +
        "</password><hostName>host</hostName><status>0</status>"
        "<attendeeAmount>12</attendeeAmount><confType>302</confType><needLogin>" +
        std::string(aNeedLogin ? "true" : "false") + "</needLogin></message></r>");
}

}  // namespace loopbacksite

#endif
