#ifndef TEST_CONF_SERVER_SESSIONS_H
#define TEST_CONF_SERVER_SESSIONS_H

#include "Common/BrenSessionCommon/CBrenSvrPduBase.h"
#include "support/TestConfServerContext.h"
#include "support/TestConfServerVoice.h"
#include "util/h/RtString.h"

// The test conference server's session, telephone and data-connection requests of enrolled
// participants, after TestConfServerHandlers has checked their order and source. A session
// request names its session by the session id in the index of its source (a session user
// identifier) or by its key.
//
// Not locked: used under the server's lock.
class TestConfServerSessions {
public:
    explicit TestConfServerSessions(TestConfServerContext& aContext)
        : m_context(aContext), m_audio(aContext) {}

    // A request on the command connection; false for a type not served here.
    bool ServeCommand(TestConfParticipant& aParticipant, unsigned short aType,
                      CBrenSvrPduBase& aPdu, const CRtString& aBytes, int aRefusal);
    // Anything on a data connection: the bind request, then compact audio.
    void ServeData(int aLink, TestConfLink& aLinkState, unsigned short aType, CBrenSvrPduBase& aPdu,
                   const CRtString& aBytes, int aRefusal);
    // Publishes the telephone server to the conference as a resource of type 32.
    void PublishTelephoneServer(const CRtString& aConfID);

private:
    void Create(TestConfParticipant& aParticipant, CBrenSvrPduBase& aPdu, int aRefusal);
    void Close(TestConfParticipant& aParticipant, CBrenSvrPduBase& aPdu);
    void Enroll(TestConfParticipant& aParticipant, const CRtString& aBytes, int aRefusal);
    // The session of the source's index that the participant is enrolled in, else null
    // (counted).
    TestConfSession* SessionOfSource(TestConfParticipant& aParticipant, CBrenSvrPduBase& aPdu);
    // Sends to every member of the session but `aExcept` (a packed node, 0: none).
    void ToMembers(const TestConfSession& aSession, const CRtString& aBytes,
                   unsigned int aExcept = 0);
    void Detach(TestConfParticipant& aParticipant, CBrenSvrPduBase& aPdu);
    void UpdateResources(TestConfParticipant& aParticipant, CBrenSvrPduBase& aPdu);
    void UpdateChannels(TestConfParticipant& aParticipant, CBrenSvrPduBase& aPdu);
    void ToDestinationMember(TestConfParticipant& aParticipant, CBrenSvrPduBase& aPdu,
                             const CRtString& aBytes);
    void SessionData(TestConfParticipant& aParticipant, CBrenSvrPduBase& aPdu,
                     const CRtString& aBytes);
    void QueryUserID(TestConfParticipant& aParticipant, CBrenSvrPduBase& aPdu);
    void InvitePhones(TestConfParticipant& aParticipant, CBrenSvrPduBase& aPdu, int aRefusal);
    void CancelPhone(TestConfParticipant& aParticipant, CBrenSvrPduBase& aPdu);
    void EchoTelephoneData(TestConfParticipant& aParticipant, CBrenSvrPduBase& aPdu);
    void Bind(int aLink, TestConfLink& aLinkState, CBrenSvrPduBase& aPdu, int aRefusal);
    void Audio(int aLink, TestConfLink& aLinkState, CBrenSvrPduBase& aPdu, const CRtString& aBytes);

    TestConfServerContext& m_context;
    TestConfServerVoice m_audio;
};

#endif
