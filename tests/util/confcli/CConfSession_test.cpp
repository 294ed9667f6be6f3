/*
 * Drives one conference's chat sessions through a harness that records the PDUs the conference
 * sends (a.command) and hands it PDUs built as the server's (a.Deliver). A test joins the
 * conference, announces a session and mostly enrols it, then checks what reaches the conference's
 * sink, the session's sink or the command connection. The order matters: a session exists once its
 * create indication has been delivered, and it gets its user id with the enrol response. Data
 * addressed to a channel reaches the session after a channel indication has named that channel.
 * Calls on the conference and its sessions go through a.Run, apart from the send made from a
 * worker thread.
 */
#include "util/confcli/CConfSession.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "Common/BrenSessionCommon/CBrenSvrEnrollSessionRqstPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrSessionClosedIndicatePdu.h"
#include "Common/BrenSessionCommon/CBrenSvrSessionCreateIndicatePdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateConfUserStatusPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateRosterPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateSessChannelIndicationPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateSessRosterPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateSessUserStatusPdu.h"
#include "support/ConferenceHarness.h"
#include "support/LogCapture.h"

namespace {

using H = ConferenceHarness;
const CSessionKey kChat(RT_SESS_TYPE_CHAT, 3);
const CBrenSID kOther = H::Node(11);
// The session user ids the server hands out.
const CBrenSID kUserA(CBrenSID::IType(2), 5, 10, 3, 0);
const CBrenSID kUserB(CBrenSID::IType(2), 5, 11, 3, 0);
const CBrenSID kChannel(CBrenSID::IType(2), 5, 200, 1, 0);

// The creator decides how the conference reports the session: its own node gives a SessionConfirm,
// another user's node a SessionIndication.
CRtString Indication(const CSessionKey& aKey, const CBrenSID& aCreator, const char* aUserData) {
    return TestConfServerPdu::Encode(CBrenSvrSessionCreateIndicatePdu(
        H::Server(), H::Node(), H::TopServer(), aCreator, aKey, aUserData, CBrenSID(), CBrenSID(),
        CBrenSID()));
}

// An enrolled conference whose chat session the test creates (or another user does).
class ConfSessionTest : public ::testing::Test {
protected:
    // Returns the newest session the sink has been given, or null when there is none. If the
    // indication made no session, an earlier one would come back, so a test that announces several
    // keys must not take the result for the last key's.
    ISessionClient* Announce(H& aH, bool aOwn, const CSessionKey& aKey = kChat) {
        if (aOwn) {
            aH.Run([&] { aH.conf->CreateSession(aKey, 0, nullptr, "chat"); });
            aH.Deliver(TestConfServerPdu::BuildSessionCreateResponse(H::Server(), H::Node(), aKey, 0));
        }
        // Both paths need this indication: a successful create response by itself puts no session
        // in the sink.
        aH.Deliver(Indication(aKey, aOwn ? H::Node() : kOther, "ud"));
        return aH.sink.sessions.empty() ? nullptr : aH.sink.sessions.back();
    }
    // Takes an announced session to enrolled. The response is built for kChat whatever session is
    // passed, so a session announced under another key would not be answered here. Tests that want
    // no roster among the events pass flags of 0 or 0x01 instead of the default.
    void Enroll(H& aH, ISessionClient* aSession, conftest::RecordingSessionSink& aSink,
                const CBrenSID& aUser, unsigned aFlags = 0x11) {
        aH.Run([&] {
            // The sink goes in before the enrolment, so that it is there to record the Enroll
            // event when the response arrives.
            aSession->OpenWith(&aSink);
            EXPECT_EQ(aSession->Enroll(0, nullptr, CSessRosterInfo(CBrenSID(), 0, "me"), aFlags), 0);
        });
        // aUser becomes the session's user id: it is reported in the Enroll event, is the source
        // of the data the session sends, and is an address under which it receives.
        aH.Deliver(TestConfServerPdu::BuildSessionEnrollResponse(H::Server(), H::Node(), kChat,
                                                                 aUser, 0));
    }
    CRtString Roster(std::vector<CBrenRosterInfo> aUsers) {
        return TestConfServerPdu::BuildRosterUpdate(H::Server(), H::Node(), aUsers, UPDATE_TYPE_ADD);
    }

    // Before the conference: its teardown still tells the session's sink.
    conftest::RecordingSessionSink sinkA;
    H a;
};

TEST_F(ConfSessionTest, OwnSessionIsConfirmedAndAnotherUsersIsIndicated) {
    a.JoinToEnrolled();
    a.Run([&] { EXPECT_EQ(a.conf->CreateSession(kChat, 0, nullptr, "chat"), 0); });
    EXPECT_EQ(a.command.CountOfType(120), 1u);
    a.Deliver(TestConfServerPdu::BuildSessionCreateResponse(H::Server(), H::Node(), kChat, 0));
    // The successful response reports nothing yet; the confirmation waits for the indication,
    // which brings the session object and the user data.
    EXPECT_TRUE(a.sink.Events().back().find("Session") == std::string::npos);
    a.Deliver(Indication(kChat, H::Node(), "ud"));
    EXPECT_EQ(a.sink.Events().back(), "SessionConfirm(0,4,ud,session)");
    CSessionKey video(RT_SESS_TYPE_VIDEO, 4);
    a.Deliver(Indication(video, kOther, "v"));
    EXPECT_EQ(a.sink.Events().back(),
              "SessionIndication(" + std::to_string(kOther.GetBuffer()) + ",32,v)");
    // A refused creation is confirmed straight from the response, with the server's result 40001,
    // empty user data and a null session.
    a.Deliver(TestConfServerPdu::BuildSessionCreateResponse(H::Server(), H::Node(),
                                                            CSessionKey(8, 5), 40001));
    EXPECT_EQ(a.sink.Events().back(), "SessionConfirm(40001,8,,null)");
    // The chat and the video session; the refused key 8 added none.
    EXPECT_EQ(a.sink.sessions.size(), 2u);
}

// Ids 256 and 300 do not fit in a byte: cut to one they would become 0 and 44 and could be taken
// for another session's. One comes in a successful response and the other in an indication, and
// neither may cause an event.
TEST_F(ConfSessionTest, SessionIdsAboveTheIndexByteMakeNoSession) {
    a.JoinToEnrolled();
    size_t before = a.sink.Events().size();
    a.Deliver(TestConfServerPdu::BuildSessionCreateResponse(H::Server(), H::Node(),
                                                            CSessionKey(4, 256), 0));
    a.Deliver(Indication(CSessionKey(4, 300), kOther, "x"));
    EXPECT_EQ(a.sink.Events().size(), before);
    // The lookup has to refuse the id as well, rather than find an entry under its low byte.
    a.Run([&] { EXPECT_EQ(a.conf->GetSession(CSessionKey(4, 300), 0), nullptr); });
}

TEST_F(ConfSessionTest, EnrolmentSendsTheRequestThenDeliversOneRosterSnapshot) {
    a.JoinToEnrolled();
    CBrenRosterInfo bob(kOther, CCmUserID(8, 1), "bob", 0, 0, "");
    bob.SetStatus(2);
    // Bob is in the conference before the session exists, so he can reach the session only through
    // the snapshot made at enrolment.
    a.Deliver(Roster({bob}));
    ISessionClient* session = Announce(a, true);
    ASSERT_NE(session, nullptr);
    Enroll(a, session, sinkA, kUserA);
    CRtAutoPtr<CBrenSvrPduBase> pdu = TestConfServerPdu::Decode(a.command.LastOfType(201));
    ASSERT_TRUE(pdu.Get());
    auto* enroll = static_cast<CBrenSvrEnrollSessionRqstPdu*>(pdu.Get());
    EXPECT_EQ(enroll->GetdstID(), H::Server());
    EXPECT_EQ(enroll->GetsrcID(), H::Node());
    EXPECT_TRUE(enroll->GetSessionKey() == kChat);
    EXPECT_EQ(enroll->GetEnrollFlag(), 0x11u);
    std::vector<std::string> events = sinkA.Events();
    // The Enroll event must come first, as it tells the sink which user it is before the roster
    // arrives.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], "Enroll(0," + std::to_string(kUserA.GetBuffer()) + ")");
    EXPECT_EQ(events[1], "Roster(1)");
    const CUpdateSessRoster& entry = sinkA.rosterCalls[0][0];
    EXPECT_EQ(entry.m_action, UPDATE_TYPE_ADD);
    // The snapshot does not carry Bob's conference node id: it is turned into an id for this
    // session from the node and the session id 3. His status 2 is taken over unchanged.
    EXPECT_EQ(entry.m_record.GetUserId(), CConference::GetSessRosterID(kOther, kChat.m_wID));
    EXPECT_EQ(entry.m_record.GetStatus(), 2u);
    // A second enrolment is refused while the session is enrolled.
    a.Run([&] {
        EXPECT_EQ(session->Enroll(0, nullptr, CSessRosterInfo(), 0), RT_ERROR_INVALID_STATE);
    });
    // Later roster changes follow with session identifiers.
    CBrenRosterInfo carol(H::Node(12), CCmUserID(9, 1), "carol", 0, 0, "");
    // Carol joins the conference after the enrolment; her entry comes in a roster call of its own,
    // its id converted in the same way as Bob's.
    a.Deliver(Roster({carol}));
    ASSERT_EQ(sinkA.rosterCalls.size(), 2u);
    EXPECT_EQ(sinkA.rosterCalls[1][0].m_record.GetUserId(),
              CConference::GetSessRosterID(H::Node(12), kChat.m_wID));
}

// Bob opens his microphone while this participant's session is still joining: his update in
// the session passes before the session knows its channel, so only the conference's status
// update, which came first, can tell the session that enrols afterwards.
TEST_F(ConfSessionTest, AStatusChangedWhileTheSessionJoinsReachesItsRosterSnapshot) {
    // Two separate bits: 0x40000000 is bit 30 and 0x8000000, with seven digits, is bit 27.
    // Together they make 0x48000000, so a snapshot that missed the change would show 0x40000000.
    const unsigned kDevice = 0x40000000u, kOpen = 0x8000000u;
    a.JoinToEnrolled();
    CBrenRosterInfo bob(kOther, CCmUserID(8, 1), "bob", 0, 0, "");
    bob.SetStatus(kDevice);
    a.Deliver(Roster({bob}));
    ISessionClient* session = Announce(a, false);
    ASSERT_NE(session, nullptr);
    a.Run([&] { session->OpenWith(&sinkA); });
    a.Deliver(TestConfServerPdu::Encode(
        CBrenSvrUpdateConfUserStatusPdu(H::Server(), H::Node(), kOther, kDevice, kDevice | kOpen)));
    a.Deliver(TestConfServerPdu::Encode(
        CBrenSvrUpdateSessUserStatusPdu(kUserB, kChannel, kOther, kDevice, kDevice | kOpen)));
    // Nobody else's status makes a roster entry.
    a.Deliver(TestConfServerPdu::Encode(
        CBrenSvrUpdateConfUserStatusPdu(H::Server(), H::Node(), H::Node(13), 0, kDevice)));
    // The sink is already open, so this shows that none of the three updates was passed to a
    // session that has not enrolled.
    EXPECT_TRUE(sinkA.Events().empty());

    // The session is opened a second time here with the same sink. The snapshot must hold Bob
    // alone: node 13 sent a status but was never in a roster update.
    Enroll(a, session, sinkA, kUserA);
    ASSERT_EQ(sinkA.rosterCalls.size(), 1u);
    ASSERT_EQ(sinkA.rosterCalls[0].size(), 1u);
    const CUpdateSessRoster& entry = sinkA.rosterCalls[0][0];
    EXPECT_EQ(entry.m_record.GetUserId(), CConference::GetSessRosterID(kOther, kChat.m_wID));
    EXPECT_EQ(entry.m_record.GetStatus(), kDevice | kOpen);

    // Once the session knows the channel, the next change arrives in the session itself.
    CUpdateChannel add(CBrenChannel(kChannel, kUserB, 1, "def_channel_all", 0), UPDATE_TYPE_ADD);
    a.Deliver(TestConfServerPdu::Encode(
        CBrenSvrUpdateSessChannelIndicationPdu(H::Server(), kUserA, 1, &add)));
    a.Deliver(TestConfServerPdu::Encode(
        CBrenSvrUpdateSessUserStatusPdu(kUserB, kChannel, kOther, kDevice | kOpen, kDevice)));
    // The sink is told the old status first and the new one second, the order in which the PDU
    // carries them.
    EXPECT_EQ(sinkA.Events().back(),
              "Status(" + std::to_string(kDevice | kOpen) + "," + std::to_string(kDevice) + ")");
}

TEST_F(ConfSessionTest, EnrolmentWithoutRosterFlagsGetsNoRoster) {
    a.JoinToEnrolled();
    ISessionClient* session = Announce(a, false);
    Enroll(a, session, sinkA, kUserA, 0x01);
    // The single event is Enroll; no roster call follows it.
    EXPECT_EQ(sinkA.Events().size(), 1u);
}

TEST_F(ConfSessionTest, DataIsRoutedByUserAndByChannelAndUnknownDestinationsAreNot) {
    a.JoinToEnrolled();
    ISessionClient* session = Announce(a, false);
    Enroll(a, session, sinkA, kUserA, 0);
    CUpdateChannel add(CBrenChannel(kChannel, kUserA, 1, "def_channel_alluser", 0),
                       UPDATE_TYPE_ADD);
    // Before this indication the session does not know kChannel, and the data sent to the channel
    // below would find no receiver.
    a.Deliver(TestConfServerPdu::Encode(
        CBrenSvrUpdateSessChannelIndicationPdu(H::Server(), kUserA, 1, &add)));
    a.Deliver(TestConfServerPdu::BuildSessionData(kOther, kUserA, 1, "to-user"));
    a.Deliver(TestConfServerPdu::BuildSessionData(kOther, kChannel, 1, "to-channel"));
    // kUserB is neither this session's user nor a channel it was told of, so the bytes must not
    // reach the sink.
    a.Deliver(TestConfServerPdu::BuildSessionData(kOther, kUserB, 1, "to-nobody"));
    EXPECT_EQ(sinkA.Received(), (std::vector<std::string>{"to-user", "to-channel"}));
}

// SendData may be called off the conference thread, and the caller may reuse its buffer as soon as
// the call returns.
TEST_F(ConfSessionTest, SendFromAnotherThreadCarriesTheBytesOfTheCall) {
    a.JoinToEnrolled();
    ISessionClient* session = Announce(a, false);
    Enroll(a, session, sinkA, kUserA, 0);
    char buffer[] = "hello from a worker";
    std::thread worker([&] {
        EXPECT_EQ(session->SendData(kUserB, DP_NORMAL, 1, sizeof(buffer),
                                    reinterpret_cast<unsigned char*>(buffer)),
                  0);
        // Overwrites the buffer right after the call. Had the session kept the pointer instead of
        // the bytes, the PDU could carry X characters.
        memset(buffer, 'X', sizeof(buffer));
    });
    // The join comes before the poke, so that the worker's call has been made by the time the
    // conference is given its turn.
    worker.join();
    a.Poke();
    CBrenSID src, dst;
    unsigned flag = 0;
    CRtString payload;
    ASSERT_TRUE(TestConfServerPdu::ParseApplicationData(a.command.LastOfType(209), src, dst, flag,
                                                        payload));
    EXPECT_EQ(src, kUserA);
    EXPECT_EQ(dst, kUserB);
    // sizeof counts the terminating null, so 20 bytes are sent for 19 letters and spaces. The
    // expected string is built with that length, since building it from the literal alone would
    // stop at the null and compare 19.
    EXPECT_EQ(payload, CRtString("hello from a worker", sizeof(buffer)));
    a.Run([&] {
        EXPECT_EQ(session->SendData(kUserB, DP_NORMAL, 1, 0, nullptr), RT_ERROR_INVALID_ARG);
    });
}

// Two separate conferences stand for the two ends. Nothing connects them: the test takes the bytes
// from the sender's command connection and delivers them to the receiver itself.
TEST_F(ConfSessionTest, CipheredDataDiffersOnTheWireAndReadsBackAsPlaintext) {
    conftest::RecordingSessionSink sinkB;
    H b("conf-1", 8, &a.clock);
    a.JoinToEnrolled();
    b.JoinToEnrolled();
    ISessionClient* sa = Announce(a, true);
    ISessionClient* sb = Announce(b, false);
    Enroll(a, sa, sinkA, kUserA, 0);
    Enroll(b, sb, sinkB, kUserB, 0);
    // Both ends get the same key text, without which b could not turn the bytes back into a's
    // text. The options on the conference are set before the one on the session.
    for (H* h : {&a, &b})
        h->Run([&] {
            int one = 1;
            h->conf->SetOption(4098, &one);
            h->conf->SetOption(4099, const_cast<char*>("same key text"));
        });
    a.Run([&] {
        int one = 1;
        sa->SetOption(4355, &one);
    });
    b.Run([&] {
        int one = 1;
        sb->SetOption(4355, &one);
    });
    std::string plain = "meet at noon, bring the slides";
    a.Run([&] {
        EXPECT_EQ(sa->SendData(kUserB, DP_NORMAL, 1, static_cast<unsigned>(plain.size()),
                               reinterpret_cast<unsigned char*>(&plain[0])),
                  0);
    });
    CBrenSID src, dst;
    unsigned flag = 0;
    CRtString wire;
    ASSERT_TRUE(TestConfServerPdu::ParseApplicationData(a.command.LastOfType(209), src, dst, flag,
                                                        wire));
    // Ciphering keeps the length: 30 bytes go in and 30 go out, so a comparison of sizes alone
    // would not tell whether the data was ciphered.
    EXPECT_EQ(wire.size(), plain.size());
    EXPECT_NE(std::string(wire), plain);
    b.Deliver(TestConfServerPdu::BuildSessionData(kUserA, kUserB, 1, wire));
    EXPECT_EQ(sinkB.Received(), std::vector<std::string>{plain});
}

TEST_F(ConfSessionTest, ClosingIndicationDetachesTellsAndForgetsTheSession) {
    a.JoinToEnrolled();
    ISessionClient* session = Announce(a, false);
    Enroll(a, session, sinkA, kUserA, 0);
    // The result 40901 has to travel unchanged to the session's sink as Detach and to the
    // conference's sink as SessionClose, where 4 is the session type.
    CRtString closed = TestConfServerPdu::Encode(
        CBrenSvrSessionClosedIndicatePdu(H::Server(), H::Node(), kChat, 40901));
    a.Deliver(closed);
    EXPECT_EQ(sinkA.Events().back(), "Detach(40901)");
    EXPECT_EQ(a.sink.Events().back(), "SessionClose(40901,4)");
    a.Run([&] { EXPECT_EQ(a.conf->GetSession(kChat, 0), nullptr); });
    size_t before = a.sink.Events().size();
    // The key is no longer known, so the same indication delivered again must not report a second
    // close.
    a.Deliver(closed);
    EXPECT_EQ(a.sink.Events().size(), before);
}

// The server sends to a session's user and its channels until it hears of the detach: what
// comes after it is dropped quietly, while the same PDUs for an id the conference never had
// still tell of a fault.
TEST_F(ConfSessionTest, WhatTheServerStillSendsADetachedSessionIsDroppedWithoutAnAssertion) {
    a.JoinToEnrolled();
    ISessionClient* session = Announce(a, false);
    Enroll(a, session, sinkA, kUserA, 0);
    CUpdateChannel add(CBrenChannel(kChannel, kUserA, 1, "def_channel_alluser", 0),
                       UPDATE_TYPE_ADD);
    a.Deliver(TestConfServerPdu::Encode(
        CBrenSvrUpdateSessChannelIndicationPdu(H::Server(), kUserA, 1, &add)));
    // The participant leaves by its own call here, with no closing indication from the server, so
    // the conference itself has to remember which ids belonged to the session.
    a.Run([&] { EXPECT_EQ(session->Detach(0), 0); });
    // One PDU of each kind the server addresses to a session: user status, roster, channel
    // indication and data. The destination is a parameter because a session is reached by its user
    // id as well as by its channels.
    auto addressedTo = [&](const CBrenSID& aDst) {
        return std::vector<CRtString>{
            TestConfServerPdu::Encode(CBrenSvrUpdateSessUserStatusPdu(kOther, aDst, kOther, 0, 1)),
            TestConfServerPdu::Encode(
                CBrenSvrUpdateSessRosterPdu(H::Server(), aDst, kChat, 0, nullptr)),
            TestConfServerPdu::Encode(
                CBrenSvrUpdateSessChannelIndicationPdu(H::Server(), aDst, 1, &add)),
            TestConfServerPdu::BuildSessionData(kOther, aDst, 1, "late")};
    };
    // The capture is made anew for each id, so a line logged for the user id cannot be mistaken
    // for one about the channel.
    for (const CBrenSID& gone : {kUserA, kChannel}) {
        LogCapture log;
        for (const CRtString& pdu : addressedTo(gone)) a.Deliver(pdu);
        EXPECT_EQ(log.Error(), "");
        EXPECT_FALSE(log.InfoHas("CConference::HandleSessApplicationData, m_conf_status="))
            << log.Info();
    }
    EXPECT_TRUE(sinkA.Received().empty());
    LogCapture log;
    // kUserB was never an id of this conference, so the lookup still asserts. This keeps the quiet
    // path from widening to every unknown destination.
    for (const CRtString& pdu : addressedTo(kUserB)) a.Deliver(pdu);
    EXPECT_TRUE(log.ErrorHas("Assert failed: session.Get()"));
}

// A reference held by the caller keeps the session alive after its conference is gone. Its calls
// must then end in the session itself, and not touch the released conference or a later one.
TEST_F(ConfSessionTest, ASessionOutlivingItsConferenceNoLongerReachesIt) {
    a.JoinToEnrolled();
    ISessionClient* session = Announce(a, false);
    Enroll(a, session, sinkA, kUserA, 0);
    a.Run([&] { session->AddReference(); });
    a.Release();
    // A second conference is running while the old session is called, so a detach that reached the
    // wrong conference would show up as a 205 PDU on its connection.
    H next("conf-3", 7, &a.clock);
    next.JoinToEnrolled();
    a.Run([&] {
        // Detaching still succeeds without a conference, while sending is refused as an invalid
        // state.
        EXPECT_EQ(session->Detach(0), 0);
        EXPECT_EQ(session->SendData(kUserB, DP_NORMAL, 1, 1,
                                    reinterpret_cast<unsigned char*>(const_cast<char*>("x"))),
                  RT_ERROR_INVALID_STATE);
        // Starts at -1 so that the 0 read back shows the call wrote the value and did not merely
        // return success.
        int security = -1;
        EXPECT_EQ(session->GetOption(4354, &security), 0);
        EXPECT_EQ(security, 0);
        // Gives back the reference taken before the release; the session must not be used after
        // this.
        session->ReleaseReference();
    });
    EXPECT_EQ(next.command.CountOfType(205), 0u);
}

// The shared-data calls exist in the session interface, but a chat session answers them with an
// error code instead of ignoring them. The session is announced and not enrolled here.
TEST_F(ConfSessionTest, PlainSessionsRefuseSharedDataOperations) {
    a.JoinToEnrolled();
    ISessionClient* session = Announce(a, false);
    a.Run([&] {
        unsigned handle = 0;
        EXPECT_EQ(session->AllocFileHandle(handle, "f", 0, 1), RT_ERROR_NOT_IMPLEMENTED);
        EXPECT_EQ(session->OpenWithShareSink(nullptr), RT_ERROR_NOT_IMPLEMENTED);
        EXPECT_EQ(session->CancelAllShareData(1), RT_ERROR_NOT_IMPLEMENTED);
        int value = 0;
        EXPECT_EQ(session->GetOption(4353, &value), RT_ERROR_INVALID_STATE);
        // Option 4354 can be read, as the test above does, but not set.
        EXPECT_EQ(session->SetOption(4354, &value), RT_ERROR_NOT_IMPLEMENTED);
    });
}

}  // namespace
