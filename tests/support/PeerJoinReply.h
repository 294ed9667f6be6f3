#ifndef PEER_JOIN_REPLY_H
#define PEER_JOIN_REPLY_H

#include <string>

// The join reply a participant program hands the library: what a conference site answers for
// the attendee `aUser` (shown as "U<aUser>") of the meeting `aMeeting` whose conference server
// is `aController`; a non-empty `aKeyWord` makes it a secured conference under that key word.
inline std::string PeerJoinReply(const std::string& aMeeting, const std::string& aUser,
                                 const std::string& aController, const std::string& aKeyWord = "") {
    auto p = [](const std::string& aName, const std::string& aValue) {
        return "<p><n>" + aName + "</n><v>" + aValue + "</v></p>";
    };
    return "<reply><message><confId>91</confId><ps>" + p("MeetingNo", aMeeting) + p("SiteID", "1") +
           p("UserID", aUser) + p("UserRole", "attendee") + p("UserInfoName", "U" + aUser) +
           p("ControllerList", aController) +
           (aKeyWord.empty() ? "" : p("SecurityFlag", "1") + p("KeyWord", aKeyWord)) +
           "</ps></message></reply>";
}

#endif
