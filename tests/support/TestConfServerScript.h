#ifndef TEST_CONF_SERVER_SCRIPT_H
#define TEST_CONF_SERVER_SCRIPT_H

#include <map>

#include "util/h/RtString.h"

// How the test conference server treats each type of client request, and the switches a test
// sets on it. Every request type is answered until scripted otherwise.
//
// Not locked: the server reads and writes it under its own lock.
class TestConfServerScript {
public:
    enum Behaviour {
        ANSWER,   // served as the protocol says
        REFUSE,   // answered with the scripted nonzero code (requests that have an answer only)
        SILENCE,  // kept in the log and otherwise dropped
        HOLD,     // kept until the test releases it, then served
        CLOSE,    // the connection it came on is closed instead
    };

    struct Action {
        Behaviour behaviour;
        int code;  // for REFUSE
    };

    // Whether requests of this type have an answer carrying a result that a refusal can set:
    // 101, 106, 120, 201, 203, 215, 217, 509 and 118.
    static bool CanRefuse(unsigned short aRequestType);

    void Set(unsigned short aRequestType, Behaviour aBehaviour, int aCode = 0);
    Action For(unsigned short aRequestType) const;

    // A conference whose join requests must carry this password; an empty one lifts it.
    void SetPassword(const CRtString& aConfID, const CRtString& aPassword);
    bool PasswordMatches(const CRtString& aConfID, const CRtString& aGiven) const;

    // The host role is needed for privilege, role, status and eject requests unless this is off.
    bool checkAuthority = true;
    // Audio reaches the other bound participants as mixed audio instead of compact audio.
    bool mixAudio = false;

private:
    std::map<unsigned short, Action> m_actions;
    std::map<CRtString, CRtString> m_passwords;  // never logged
};

#endif
