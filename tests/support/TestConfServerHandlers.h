#ifndef TEST_CONF_SERVER_HANDLERS_H
#define TEST_CONF_SERVER_HANDLERS_H

#include "Common/BrenSessionCommon/CBrenSvrPduBase.h"
#include "support/TestConfServerContext.h"
#include "support/TestConfServerSessions.h"
#include "util/h/RtString.h"
#include "util/h/RtUtilTemplates.h"

// The test conference server's reading of its connections: it tells command from data
// connections by their first PDU, applies the script, checks order, source and authority, and
// serves the join and the conference-level requests; session, data and telephone requests go
// to TestConfServerSessions. Every client PDU is untrusted: what does not fit is logged,
// counted and dropped.
//
// Not locked: used under the server's lock.
class TestConfServerHandlers {
public:
    explicit TestConfServerHandlers(TestConfServerContext& aContext);

    void Receive(int aLink, const CRtString& aBytes);
    // The connection is gone, closed by either side.
    void Lost(int aLink);
    // Serves the held requests of the type, in the order they came.
    void ReleaseHeld(unsigned short aType);
    void PublishTelephoneServer(const CRtString& aConfID) {
        m_sessions.PublishTelephoneServer(aConfID);
    }

private:
    void Serve(int aLink, unsigned short aType, const CRtString& aBytes, int aRefusal);
    void ServeCommand(int aLink, TestConfLink& aLinkState, unsigned short aType,
                      CBrenSvrPduBase& aPdu, const CRtString& aBytes, int aRefusal);
    void Join(int aLink, TestConfLink& aLinkState, CBrenSvrPduBase& aPdu, const CRtString& aBytes,
              int aRefusal);
    void Enroll(TestConfParticipant& aParticipant, const CRtString& aBytes, int aRefusal);
    void Leave(TestConfParticipant& aParticipant, CBrenSvrPduBase& aPdu);
    // Conference requests of an enrolled participant; false for a type not served here.
    bool ServeConference(TestConfParticipant& aParticipant, unsigned short aType,
                         CBrenSvrPduBase& aPdu, const CRtString& aBytes, int aRefusal);
    void UpdateRoster(TestConfParticipant& aParticipant, CBrenSvrPduBase& aPdu,
                      const CRtString& aBytes);
    void RecordUserStatus(TestConfParticipant& aParticipant, CBrenSvrPduBase& aPdu);
    void UpdateRole(TestConfParticipant& aParticipant, CBrenSvrPduBase& aPdu,
                    const CRtString& aBytes);
    void Eject(TestConfParticipant& aParticipant, CBrenSvrPduBase& aPdu);
    void UpdateResources(TestConfParticipant& aParticipant, CBrenSvrPduBase& aPdu);
    void UpdateChannels(TestConfParticipant& aParticipant, CBrenSvrPduBase& aPdu);
    void UpdateSubConferences(TestConfParticipant& aParticipant, CBrenSvrPduBase& aPdu);
    void ConferenceData(TestConfParticipant& aParticipant, CBrenSvrPduBase& aPdu,
                        const CRtString& aBytes);
    void InviteH323(TestConfParticipant& aParticipant, CBrenSvrPduBase& aPdu, int aRefusal);
    // Tells the others that the participant is gone, after its PDUs were sent.
    void Depart(const CRtString& aConfID, const CBrenRosterInfo& aRoster, bool aCut);

    TestConfServerContext& m_context;
    TestConfServerSessions m_sessions;
};

#endif
