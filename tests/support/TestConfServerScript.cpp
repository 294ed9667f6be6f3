/*
 * Looks up what a test has set for a request type or a conference; a missing entry means the
 * default, so the maps hold the exceptions alone.
 */
#include "support/TestConfServerScript.h"

bool TestConfServerScript::CanRefuse(unsigned short aRequestType) {
    switch (aRequestType) {
        case 101:
        case 106:
        case 118:
        case 120:
        case 201:
        case 203:
        case 215:
        case 217:
        case 509:
            return true;
        default:
            return false;
    }
}

void TestConfServerScript::Set(unsigned short aRequestType, Behaviour aBehaviour, int aCode) {
    if (aBehaviour == ANSWER) {
        m_actions.erase(aRequestType);
        return;
    }
    // Scripting a type again replaces both its earlier behaviour and its code.
    m_actions[aRequestType] = Action{aBehaviour, aCode};
}

TestConfServerScript::Action TestConfServerScript::For(unsigned short aRequestType) const {
    // Uses find because operator[] would add an entry and cannot be called on a const map.
    auto it = m_actions.find(aRequestType);
    return it == m_actions.end() ? Action{ANSWER, 0} : it->second;
}

void TestConfServerScript::SetPassword(const CRtString& aConfID, const CRtString& aPassword) {
    if (aPassword.empty())
        m_passwords.erase(aConfID);
    else
        m_passwords[aConfID] = aPassword;
}

bool TestConfServerScript::PasswordMatches(const CRtString& aConfID,
                                           const CRtString& aGiven) const {
    auto it = m_passwords.find(aConfID);
    // A conference without an entry accepts whatever password is given.
    return it == m_passwords.end() || it->second == aGiven;
}
