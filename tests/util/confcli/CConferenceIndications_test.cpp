/*
 * Feeds a conference encoded server messages and option calls, then compares what it passes to its
 * sink, keeps in its own roster entry or returns. A test joins a ConferenceHarness as far as it
 * needs, encodes a message as the server would, hands the bytes to Deliver and reads the sink's
 * event strings. The message tests show that indications count once the conference is enrolled,
 * and change its own entry when the node matches. The option tests set switches and the key text,
 * and compare the data cipher with OpenSSL's result.
 */
#include <gtest/gtest.h>

#include "Common/BrenSessionCommon/CBrenSvrConfApplicationData.h"
#include "Common/BrenSessionCommon/CBrenSvrDelayTimeIndicationPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrInviteH323UserRspnPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrLeaveNotifyPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrNotifyUserDisconnectPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateConfChannelIndicationPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateConfResourceIndicationPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateConfStatusPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateConfUserStatusPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdatePriviledgePdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateRolePdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateSubConferenceIndicationPdu.h"
#include "support/ConferenceHarness.h"
#include "support/LogCapture.h"
#include "support/FakeSDService.h"
#include "support/AesReference.h"
#include "util/security/RtAesIv.h"

namespace {

using H = ConferenceHarness;
const CBrenSID kOther = H::Node(11);

CUpdatePriviledge Priviledge(const CBrenSID& aNode, unsigned aNew) {
    CUpdatePriviledge p;
    p.m_userNodeId = aNode;
    p.m_newPriviledge = aNew;
    return p;
}

CRtString Encoded(const CBrenSvrPduBase& aPdu) { return TestConfServerPdu::Encode(aPdu); }

// The raw MD5 digest, from OpenSSL rather than the code under test.
std::string Md5Bytes(const std::string& aText) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    // MD5 yields 16 bytes, and length carries that count into the string, so a digest containing
    // zero bytes is not cut short. Two such digests joined make the 32 bytes an AES-256 key needs.
    EVP_Digest(aText.data(), aText.size(), digest, &length, EVP_md5(), nullptr);
    return std::string(reinterpret_cast<char*>(digest), length);
}

// Each indication the server sends reaches its slot of the sink.
TEST(ConferenceIndications, EachIndicationReachesItsSinkSlot) {
    CUpdateResource resources[2];
    CUpdateChannel channels[1];
    CUpdateSubConference subs[3];
    CUpdatePriviledge privs[] = {Priviledge(kOther, 5)};
    CRtMessageBlock payload(5, "hello", CRtMessageBlock::COPY_DATA, 5);
    CBrenRosterInfo gone(kOther, CCmUserID(8, 1), "bob", 0x10000000u, 0, "");
    struct Row {
        CRtString bytes;
        std::string event;
    };
    // A row pairs the bytes with the exact text the sink must record. Numbers appear there in
    // decimal, so the 0x10000000 sent with the disconnect reads 268435456.
    const Row rows[] = {
        {Encoded(CBrenSvrLeaveNotifyPdu(H::Server(), H::Node(), kOther, 40500)),
         "Leave(40500," + std::to_string(kOther.GetBuffer()) + ")"},
        {Encoded(CBrenSvrUpdatePriviledgePdu(H::Server(), H::Node(), 1, privs)), "Priviledge(1)"},
        {Encoded(CBrenSvrUpdateRolePdu(H::Server(), H::Node(), kOther, 1, 2)),
         "Role(" + std::to_string(kOther.GetBuffer()) + ",1,2)"},
        {Encoded(CBrenSvrUpdateConfStatusPdu(H::Server(), H::Node(), CONF_STATUS_TYPE(4))),
         "ConfStatus(4)"},
        {Encoded(CBrenSvrConfApplicationData(kOther, H::Node(), DP_NORMAL, 1, payload)),
         "Data(1,hello)"},
        {Encoded(CBrenSvrDelayTimeIndicationPdu(H::Server(), H::Node(), 3, 60)), "Delay(3,60)"},
        {Encoded(CBrenSvrInviteH323UserRspnPdu(H::Server(), H::Node(), "gw", "mcu", "ann", 7)),
         "H323(gw,ann,7)"},
        {Encoded(CBrenSvrUpdateConfResourceIndicationPdu(H::Server(), H::Node(), 2, resources)),
         "Resource(2)"},
        {Encoded(CBrenSvrUpdateConfChannelIndicationPdu(H::Server(), H::Node(), 1, channels)),
         "Channel(1)"},
        {Encoded(CBrenSvrUpdateConfUserStatusPdu(H::Server(), H::Node(), kOther, 1, 9)),
         "Status(" + std::to_string(kOther.GetBuffer()) + ",1,9)"},
        {Encoded(CBrenSvrUpdateSubConferenceIndicationPdu(H::Server(), H::Node(), 3, subs)),
         "SubConference(3)"},
        {Encoded(CBrenSvrNotifyUserDisconnectPdu(H::Server(), H::Node(), gone, 0x10000000u)),
         "Disconnected(" + std::to_string(kOther.GetBuffer()) + ",268435456)"},
    };
    for (const Row& row : rows) {
        // A new harness for every row keeps one message's effect from deciding how the next is
        // handled.
        H h;
        h.JoinToEnrolled();
        // Joining may record events of its own, so the count is taken afterwards. Exactly one more
        // event must follow the delivery, which also catches a message reported twice.
        size_t before = h.sink.Events().size();
        h.Deliver(row.bytes);
        std::vector<std::string> events = h.sink.Events();
        ASSERT_EQ(events.size(), before + 1) << row.event;
        EXPECT_EQ(events.back(), row.event);
        EXPECT_EQ(h.Status(), CONF_STATUS_ENROLL_SUCCESS) << row.event;
    }
}

// Ping answer, command connection and join response have happened, but no enrolment response, so
// the status is still CONF_STATUS_ENROLL_REQUEST. Messages arriving in that gap must neither reach
// the sink nor move the join on.
TEST(ConferenceIndications, IndicationsBeforeEnrolmentAreDropped) {
    H h;
    h.Join();
    h.AnswerPing({H::Tcp("127.0.0.1", 9100)});
    h.AcceptCommand();
    h.JoinResponse(0);
    size_t before = h.sink.Events().size();
    h.Deliver(Encoded(CBrenSvrDelayTimeIndicationPdu(H::Server(), H::Node(), 3, 60)));
    h.Deliver(Encoded(CBrenSvrUpdateRolePdu(H::Server(), H::Node(), H::Node(), 1, 2)));
    EXPECT_EQ(h.sink.Events().size(), before);
    EXPECT_EQ(h.Status(), CONF_STATUS_ENROLL_REQUEST);
}

TEST(ConferenceIndications, OwnRolePriviledgeAndStatusFollowTheServer) {
    H h;
    h.JoinToEnrolled();
    // Three entries test the search for the own node: the first belongs to someone else and is
    // passed over, the second sets 0x31, and the later 0x99 for the same node must not replace it.
    // The first match counts.
    CUpdatePriviledge privs[] = {Priviledge(kOther, 1), Priviledge(H::Node(), 0x31),
                                 Priviledge(H::Node(), 0x99)};
    h.Deliver(Encoded(CBrenSvrUpdatePriviledgePdu(H::Server(), H::Node(), 3, privs)));
    h.Deliver(Encoded(CBrenSvrUpdateRolePdu(H::Server(), H::Node(), H::Node(), 0, 0x10000000u)));
    h.Deliver(Encoded(CBrenSvrUpdateConfUserStatusPdu(H::Server(), H::Node(), H::Node(), 0, 6)));
    // Sent after the own updates on purpose: if the node were not compared, the role would end as
    // 0x80000000 and the status as 8 instead of 0x10000000 and 6.
    h.Deliver(Encoded(CBrenSvrUpdateRolePdu(H::Server(), H::Node(), kOther, 0, 0x80000000u)));
    h.Deliver(Encoded(CBrenSvrUpdateConfUserStatusPdu(H::Server(), H::Node(), kOther, 0, 8)));
    h.Run([&] {
        EXPECT_EQ(h.conf->GetRosterInfo().GetPri(), 0x31u);
        EXPECT_EQ(h.conf->GetRosterInfo().GetRole(), 0x10000000u);
        EXPECT_EQ(h.conf->GetRosterInfo().GetStatus(), 6u);
        // Peer-to-peer stays on because 0x10000000 is not among the roles that end it, and the
        // 0x80000000 that would end it went to kOther.
        EXPECT_TRUE(h.conf->GetFlags() & CConference::FLAG_P2P);
    });
}

TEST(ConferenceIndications, AHostPresenterOrAssistantRoleStopsPeerToPeerFirst) {
    for (unsigned role : {0x80000000u, 0x40000000u, 0x20000000u}) {
        // Declared before the harness so that it is destroyed after it and outlives the
        // conference. Setting p2pRunning gives the role change something to stop.
        FakeSDService service;
        service.p2pRunning = 1;
        H h;
        h.JoinToEnrolled();
        h.Deliver(Encoded(CBrenSvrUpdateRolePdu(H::Server(), H::Node(), H::Node(), 0, role)));
        EXPECT_EQ(service.p2pStops, 1) << role;
        h.Run([&] { EXPECT_FALSE(h.conf->GetFlags() & CConference::FLAG_P2P) << role; });
    }
    FakeSDService service;
    service.p2pRunning = 1;
    H h;
    // The role is given with the join here, with no role message to follow. 0xD0000000 is
    // 0x80000000 + 0x40000000 + 0x10000000, so it holds two of the roles above, yet must lead to a
    // single stop.
    h.Join({"127.0.0.1:7001"}, CBrenRosterInfo(CBrenSID(), CCmUserID(), "", 0xD0000000u, 0, ""));
    EXPECT_EQ(service.p2pStops, 1);
}

TEST(ConferenceIndications, UnknownTypesAndUndecodableBytesChangeNothing) {
    H h;
    h.JoinToEnrolled();
    size_t before = h.sink.Events().size();
    h.Deliver(CRtString("\x01\x02\x03", 3));
    CRtMessageBlock none(1, "x", CRtMessageBlock::COPY_DATA, 1);
    h.Deliver(Encoded(CBrenSvrConfApplicationData(H::Server(), H::Node(), DP_NORMAL, 1, none))
                  .substr(0, 20));
    EXPECT_EQ(h.sink.Events().size(), before);
    EXPECT_EQ(h.Status(), CONF_STATUS_ENROLL_SUCCESS);
}

TEST(ConferenceOptions, OptionsBehaveAsTabled) {
    H h;
    h.JoinToEnrolled();
    h.Run([&] {
        int one = 1, two = 2, zero = 0;
        EXPECT_EQ(h.conf->SetOption(4098, &two), RT_ERROR_INVALID_ARG);
        EXPECT_EQ(h.conf->SetOption(4098, &one), 0);
        int value = -1;
        EXPECT_EQ(h.conf->GetOption(4098, &value), 0);
        EXPECT_EQ(value, 1);
        EXPECT_EQ(h.conf->SetOption(4102, &zero), 0);
        EXPECT_FALSE(h.conf->GetFlags() & CConference::FLAG_P2P);
        EXPECT_EQ(h.conf->SetOption(4104, &one), 0);
        EXPECT_TRUE(h.conf->GetFlags() & CConference::FLAG_SD_GROUP_AT_PING);
        EXPECT_EQ(h.conf->GetOption(4103, &value), 0);
        EXPECT_EQ(value, 0);
        // No data connection: the bit changes and nothing is connected.
        EXPECT_EQ(h.conf->SetOption(4103, &one), 0);
        EXPECT_EQ(h.conf->GetOption(4103, &value), 0);
        EXPECT_EQ(value, 1);
        TransportAddress cmd;
        EXPECT_EQ(h.conf->GetOption(4097, &cmd), 0);
        EXPECT_EQ(cmd, H::Tcp("127.0.0.1", 9100));
        // GetOption knows 4353 but cannot answer it at this point, hence a different error from
        // the numbers it does not handle. 4099 and 4097 work one way: 4099 can be set and not
        // read, 4097 read and not set.
        EXPECT_EQ(h.conf->GetOption(4353, &value), RT_ERROR_INVALID_STATE);
        EXPECT_EQ(h.conf->GetOption(4099, &value), RT_ERROR_NOT_IMPLEMENTED);
        EXPECT_EQ(h.conf->SetOption(4097, &value), RT_ERROR_NOT_IMPLEMENTED);
        EXPECT_EQ(h.conf->SetOption(9999, &value), RT_ERROR_NOT_IMPLEMENTED);
    });
    EXPECT_EQ(h.provider.DataRequests(), 0u);
}

// The data key is MD5(key text) followed by MD5(conference id and password): the cipher
// with it must be what OpenSSL's AES-256-OFB makes of the bytes under the library's vector.
TEST(ConferenceOptions, DataKeyIsTheTwoDigestsAndCiphersAsAes256Ofb) {
    H h;
    LogCapture log;  // after the harness, whose clock names the log file
    h.JoinToEnrolled();
    // Conference id and password are joined without a separator before hashing, conf-1 and
    // s3cret-pass giving conf-1s3cret-pass. Another order or a delimiter would change the second
    // half of the key.
    std::string key = Md5Bytes("key words") + Md5Bytes("conf-1s3cret-pass");
    h.Run([&] {
        int one = 1;
        unsigned char plain[64], out[64], back[64];
        for (int i = 0; i < 64; ++i) plain[i] = static_cast<unsigned char>(i * 7);
        unsigned outLength = sizeof(out);
        // Ciphering needs both the switch 4098 and a key from 4099. The three calls run with
        // neither, with the switch alone and with both; the first two must be refused.
        EXPECT_EQ(h.conf->EncryptData(plain, 64, out, outLength), RT_ERROR_NOT_IMPLEMENTED);
        EXPECT_EQ(h.conf->SetOption(4098, &one), 0);
        EXPECT_EQ(h.conf->EncryptData(plain, 64, out, outLength), RT_ERROR_NOT_IMPLEMENTED);
        EXPECT_EQ(h.conf->SetOption(4099, const_cast<char*>("key words")), 0);
        EXPECT_EQ(h.conf->EncryptData(plain, 64, out, outLength), 0);
        // OFB is a stream mode without padding, so the output is as long as the input.
        EXPECT_EQ(outLength, 64u);
        std::string expected =
            ReferenceAes(EVP_aes_256_ofb(), key,
                         std::string(reinterpret_cast<const char*>(RtAesIv()), RT_AES_IV_SIZE),
                         std::string(reinterpret_cast<char*>(plain), 64), true);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 64), expected);
        unsigned backLength = sizeof(back);
        // Decryption has to start again from the same vector; carrying on where encryption left
        // the key stream would not return plain.
        EXPECT_EQ(h.conf->DecryptData(out, 64, back, backLength), 0);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(back), 64),
                  std::string(reinterpret_cast<char*>(plain), 64));
    });
    // Waiting for a line known to be written comes first, because searching a log that is still
    // empty would find no key text and prove nothing.
    EXPECT_TRUE(
        threadtest::WaitUntil([&] { return log.InfoHas("conference support security"); }));
    EXPECT_EQ(log.Info().find("key words"), std::string::npos);
    // Gone with the teardown: a rejoined conference ciphers nothing until keyed again.
    h.Run([&] { h.conf->ResetConference(0); });
    h.JoinToEnrolled();
    h.Run([&] {
        unsigned char in[8] = {}, out[8];
        unsigned outLength = 8;
        EXPECT_EQ(h.conf->EncryptData(in, 8, out, outLength), RT_ERROR_NOT_IMPLEMENTED);
    });
}

TEST(ConferenceOptions, SubConferenceDataKeyUsesItsMainConferenceIdAndPassword) {
    H main;
    main.JoinToEnrolled();
    // Borrows main's clock, so main is declared first and outlives it.
    H sub("conf-1_sub", 7, &main.clock);
    sub.mainConfID = "conf-1";
    // Deliberately not the password in the expected key. Using sub-pass, or the id conf-1_sub,
    // would give a different second digest and so different cipher bytes; mainConfID names the
    // conference whose id and password count.
    sub.confPassword = "sub-pass";
    sub.JoinToEnrolled();
    std::string key = Md5Bytes("kw") + Md5Bytes("conf-1s3cret-pass");
    std::string plain(48, 'p');
    std::string expected =
        ReferenceAes(EVP_aes_256_ofb(), key,
                     std::string(reinterpret_cast<const char*>(RtAesIv()), RT_AES_IV_SIZE), plain,
                     true);
    sub.Run([&] {
        int one = 1;
        sub.conf->SetOption(4098, &one);
        sub.conf->SetOption(4099, const_cast<char*>("kw"));
        std::string out(48, '\0');
        unsigned outLength = 48;
        EXPECT_EQ(sub.conf->EncryptData(reinterpret_cast<unsigned char*>(&plain[0]), 48,
                                        reinterpret_cast<unsigned char*>(&out[0]), outLength),
                  0);
        EXPECT_EQ(out, expected);
    });
}

}  // namespace
