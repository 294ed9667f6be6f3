/*
 * Tests the chat from both ends: what it gives the session when asked to send, and what it gives
 * its sink when the session reports events. The fixture attaches one CChat to a recording session,
 * and its helpers then play the session by calling the sink that Attach stored there. State builds
 * up in order, since the enrolment, the channel announcement and the roster entries each change
 * where later messages go. PDUs are put together here byte by byte, so outgoing ones can be
 * compared exactly and incoming ones can be damaged on purpose.
 */
#include "conference/Chat/CChat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conference/Chat/IChatComponent.h"
#include "h/SDKInterfaces/tagComponetNode.h"
#include "support/LogCapture.h"
#include "support/RecordingSessionClient.h"

namespace {

// The index sits in the low byte of the packed value, so Node(20, 7) and Node(20, 9) are the same
// node with different buffers. Several tests rely on that difference.
CBrenSID Node(unsigned aSeq, unsigned aIndex = 0, long long aVirtualIP = 0) {
    return CBrenSID(CBrenSID::IType(2), 5, aSeq, aIndex, aVirtualIP);
}

// Lengths in these tests are in bytes, two per unit, so u"Ann" becomes 6 bytes. ASCII letters
// leave zero bytes inside the string, which is why sizes are always passed along.
std::string Utf16(const std::u16string& aText) {
    return std::string(reinterpret_cast<const char*>(aText.data()), aText.size() * 2);
}

// Low byte first: 900 is 0x0384 and becomes 84 03.
std::string Le16(size_t aValue) {
    return std::string{static_cast<char>(aValue & 0xFF), static_cast<char>(aValue >> 8)};
}

// A chat PDU as it travels: flag byte, sender, message, permission byte, a third text.
std::string Pdu(unsigned char aFlag, const std::string& aSender, const std::string& aMessage,
                unsigned char aPermission = 0) {
    // The message length therefore starts at offset 3 + aSender.size(), which the bad-length case
    // below overwrites.
    return std::string(1, static_cast<char>(aFlag)) + Le16(aSender.size()) + aSender +
           Le16(aMessage.size()) + aMessage + std::string(1, static_cast<char>(aPermission)) +
           Le16(0);
}

struct RecordingChatSink : IChatSink {
    int OnReceiveData(unsigned int aSenderNodeId, const char* aSender, int aSenderLength,
                      const char* aMessage, int aMessageLength, bool aToAll) override {
        // Copied by explicit length, because UTF-16 text holds zero bytes and the record must
        // outlast the call.
        messages.push_back({aSenderNodeId, std::string(aSender, aSenderLength),
                            std::string(aMessage, aMessageLength), aToAll});
        return 0;
    }
    void OnReceivePermission(int aPermission) override { permissions.push_back(aPermission); }

    struct Message {
        unsigned int node;
        std::string sender, text;
        bool toAll;
    };
    std::vector<Message> messages;
    std::vector<int> permissions;
};

struct OneRecordStore : IConfData {
    void ClearAllRosterInfo() override {}
    void GetRosterInfo(unsigned long aUserId, CBrenRosterInfo& aInfo) override {
        // The mask drops the index, so a record stored for Node(30, 1) also answers for Node(30,
        // 2). For other nodes aInfo is left as it came, which is how the chat sees an unknown
        // sender.
        if ((aUserId & ~0xFFul) == record.GetUserId().GetNodeId().GetBuffer()) aInfo = record;
    }
    void UpdateCBrenRosterInfo(const CBrenRosterInfo&, UpdateRosterInfoType) override {}
    const char* GetUserInfoXml() override { return ""; }
    bool GetHostInfo(CBrenRosterInfo&) override { return false; }
    CBrenRosterInfo record;
};

// The only identifier here with a virtual IP, so finding that IP in a destination shows it was
// taken from the own identifier.
const CBrenSID kOwn = Node(10, 3, 0x1122334455667788ll);
const CBrenSID kAllUsers = Node(40, 1);
const CBrenSID kAll = Node(41, 1);

class ChatTest : public ::testing::Test {
protected:
    void SetUp() override {
        chat.SetSink(&sink);
        ASSERT_EQ(0, chat.Attach(&session));
    }
    void Enrolled() { session.sink->OnEnrollConfirm(0, kOwn, Node(1), Node(2)); }
    void Channels() {
        CUpdateChannel updates[3];
        // The wanted name stands between two near misses that are both prefixes of it. A prefix
        // comparison, or simply taking the first or last entry, would pick the wrong channel.
        updates[0].m_channel.m_data = "def_channel_al";
        updates[0].m_channel.m_channelId = Node(39, 1);
        updates[1].m_channel.m_data = "def_channel_alluser";
        updates[1].m_channel.m_channelId = kAllUsers;
        updates[1].m_action = UPDATE_TYPE_DELETE;  // the action is not looked at
        updates[2].m_channel.m_data = "def_channel_all";
        updates[2].m_channel.m_channelId = kAll;
        session.sink->OnChannelUpdate(3, updates);
    }
    void Roster(const CBrenSID& aId, CUpdateType aAction) {
        CUpdateSessRoster update(aAction, CSessRosterInfo(aId, 0, ""));
        session.sink->OnRosterUpdate(1, &update);
    }
    void Receive(const CBrenSID& aSource, const std::string& aBytes) {
        // The sink takes a non-const pointer, hence the copy. For an empty string &copy[0] is
        // still valid and goes out with size 0.
        std::string copy = aBytes;
        session.sink->OnReceiveData(aSource, kAllUsers, DP_NORMAL, 2,
                                    static_cast<unsigned>(copy.size()),
                                    reinterpret_cast<unsigned char*>(&copy[0]));
    }

    // Members are destroyed in reverse order, so the chat goes first and can still release the
    // session and reach the sink.
    RecordingSessionClient session;
    RecordingChatSink sink;
    CChat chat;
};

TEST(ChatAttach, NullSessionIsRefusedAndASessionIsOpenedEnrolledAndReleasedAtTheEnd) {
    RecordingSessionClient session;
    session.enrollResult = 10015;  // Attach answers 0 whatever the enrolment said
    {
        // The inner scope ends the chat while the session is still alive, so the reference count
        // can be read after the destructor has run.
        CChat chat;
        EXPECT_EQ(10005, chat.Attach(nullptr));
        EXPECT_EQ(0, chat.SendData(1, "a", 1, "b", 1, true));  // no session: nothing sent
        EXPECT_EQ(0, chat.Attach(&session));
        EXPECT_EQ(static_cast<ISessionClientSink*>(&chat), session.sink);
        ASSERT_EQ(1u, session.enrolments.size());
        EXPECT_EQ(0u, session.enrolments[0].resources);
        EXPECT_EQ(0u, session.enrolments[0].id.GetBuffer());
        EXPECT_EQ(17u, session.enrolments[0].flag);
        EXPECT_EQ(1u, session.references);
    }
    EXPECT_EQ(0u, session.references);
    // Also shows that the message sent before attaching was dropped, not kept for later.
    EXPECT_TRUE(session.sent.empty());
}

TEST_F(ChatTest, EnrolmentSetsTheOwnIdentifierAndCopiesTheConferenceSecurity) {
    struct Case {
        int result;
        int confSecurity;
        bool chatSecuritySet;
    };
    // The middle row tells a copied 0 from nothing copied; the last one shows that a failed
    // enrolment changes neither the security option nor the own identifier.
    const Case cases[] = {{0, 1, true}, {0, 0, false}, {10001, 1, false}};
    for (const Case& c : cases) {
        RecordingSessionClient fresh;
        CChat other;
        other.Attach(&fresh);
        // Set before the confirmation, because option 4354 is read and copied to 4355 during that
        // call.
        fresh.options[4354] = c.confSecurity;
        fresh.sink->OnEnrollConfirm(c.result, kOwn, Node(1), Node(2));
        EXPECT_EQ(c.chatSecuritySet, fresh.options.count(4355) == 1) << c.result;
        if (c.chatSecuritySet) {
            EXPECT_EQ(c.confSecurity, fresh.options[4355]);
        }
        // The own identifier is not readable directly, so a private message reveals it: its
        // destination carries the own virtual IP, or 0 when enrolment failed.
        other.SendData(Node(20).GetBuffer(), "", 0, "", 0, false);
        ASSERT_EQ(1u, fresh.sent.size());
        EXPECT_EQ(c.result == 0 ? kOwn.GetVirtualIP() : 0,
                  fresh.sent[0].destination.GetVirtualIP());
    }
}

TEST_F(ChatTest, MessagesGoOutAsExactPdusToTheirDestinations) {
    // Three units make the 6 bytes and four units the 8 bytes passed to SendData below.
    const std::string sender = Utf16(u"Ann"), text = Utf16(u"hi \u4E16");
    // Before the channels are announced everybody means the all-zero destination.
    ASSERT_EQ(0, chat.SendData(0, sender.data(), 6, text.data(), 8, true));
    Enrolled();
    Channels();
    Roster(Node(20, 7), UPDATE_TYPE_ADD);
    Roster(Node(20, 9), UPDATE_TYPE_ADD);  // same node: the first stays
    struct Case {
        const char* what;
        unsigned int userId;
        bool toAll;
        unsigned int destination;
        unsigned char flag;
    };
    // The first row's user id belongs to nobody and must be ignored, since toAll decides alone.
    // The second row passes index 0 and expects the stored index 7.
    const Case cases[] = {
        {"to everybody", 12345, true, kAllUsers.GetBuffer(), 1},
        {"to a participant in the map", Node(20).GetBuffer(), false, Node(20, 7).GetBuffer(), 0},
        {"to a participant not in the map", Node(21, 4).GetBuffer(), false, Node(21, 4).GetBuffer(),
         0},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(0, chat.SendData(c.userId, sender.data(), 6, text.data(), 8, c.toAll));
    }
    ASSERT_EQ(4u, session.sent.size());
    EXPECT_EQ(0u, session.sent[0].destination.GetBuffer());
    for (size_t i = 0; i < 3; ++i) {
        // Shifted by one because sent[0] is the message from before the channels were announced.
        const RecordingSessionClient::Sent& sent = session.sent[i + 1];
        EXPECT_EQ(cases[i].destination, sent.destination.GetBuffer()) << cases[i].what;
        EXPECT_EQ(cases[i].toAll ? 0 : kOwn.GetVirtualIP(), sent.destination.GetVirtualIP())
            << cases[i].what;
        EXPECT_EQ(DP_HIGH, sent.priority) << cases[i].what;
        EXPECT_EQ(2u, sent.flag) << cases[i].what;
        EXPECT_EQ(Pdu(cases[i].flag, sender, text), sent.bytes) << cases[i].what;
    }

    // A removed participant is reached by the given value again; an absent remove is harmless.
    Roster(Node(20, 1), UPDATE_TYPE_DELETE);
    // The remove above carries index 1 while the entry was stored with 7, so entries are found by
    // node and not by full identifier.
    Roster(Node(22), UPDATE_TYPE_DELETE);
    chat.SendData(Node(20).GetBuffer(), "", 0, "", 0, false);
    EXPECT_EQ(Node(20).GetBuffer(), session.sent.back().destination.GetBuffer());
}

TEST_F(ChatTest, RefusalsAndBadLengthsReachTheCaller) {
    session.sendResult = 10015;
    EXPECT_EQ(10015, chat.SendData(0, "a", 1, "b", 1, true));
    session.sendResult = 0;
    // A negative length and a null text with a length above zero get the same code.
    EXPECT_EQ(10008, chat.SendData(0, "a", -1, "b", 1, true));
    EXPECT_EQ(10008, chat.SendData(0, nullptr, 2, "b", 1, true));
    std::string huge(70000, 'x');
    EXPECT_NE(0, chat.SendData(0, "a", 1, huge.data(), static_cast<int>(huge.size()), true));
    // The one entry is the message the session itself refused; the three bad calls never got that
    // far.
    EXPECT_EQ(1u, session.sent.size());
}

// The client's chat box holds 16,383 UTF-16 units because that is the most a message carries.
TEST_F(ChatTest, TheLongestMessageGoesOutAndOneUnitMoreIsRefused) {
    // That is 32766 bytes against 32768. The sender length 2 covers "a" and its terminating zero.
    const std::string longest(2 * 16383, 'x'), tooLong(2 * 16384, 'x');
    EXPECT_EQ(0, chat.SendData(0, "a", 2, longest.data(), static_cast<int>(longest.size()), true));
    EXPECT_NE(0, chat.SendData(0, "a", 2, tooLong.data(), static_cast<int>(tooLong.size()), true));
    ASSERT_EQ(1u, session.sent.size());
}

TEST_F(ChatTest, ReceivedPdusReachTheSinkAsTheirBytesSay) {
    // Six units, 12 bytes. Text from the marker on is cut off before delivery, and only a complete
    // marker counts, so its first 11 bytes stay in the text.
    const std::string marker = Utf16(u"~%){;<");
    const std::string text = Utf16(u"hello");
    const std::string name = Utf16(u"Bob");
    struct Case {
        const char* what;
        std::string bytes;
        bool delivered;
        std::string text;
        bool toAll;
        std::vector<int> permissions;
    };
    // 24 bytes in all. Cutting the last 4 removes the third length, the permission and one byte of
    // text, leaving 9 bytes where 10 are declared.
    const std::string whole = Pdu(1, name, text);
    const Case cases[] = {
        {"no marker", whole, true, text, true, {}},
        {"marker inside", Pdu(0, name, text + marker + Utf16(u"tail")), true, text, false, {}},
        {"marker at the start", Pdu(1, name, marker + text), true, "", true, {}},
        {"marker cut by the end",
         Pdu(1, name, text + marker.substr(0, 11)),
         true,
         text + marker.substr(0, 11),
         true,
         {}},
        {"flag 2 is to everybody", Pdu(2, name, text), true, text, true, {}},
        {"permission before an empty message", Pdu(0, name, "", 5), true, "", false, {5}},
        {"odd byte count passes as it is", Pdu(1, name, "abc"), true, "abc", true, {}},
        {"length beyond the data", whole.substr(0, whole.size() - 4), false, "", false, {}},
        {"message length past the end",
         Pdu(1, name, "").replace(3 + name.size(), 2, Le16(900)),
         false,
         "",
         false,
         {}},
        {"nothing at all", "", false, "", false, {}},
    };
    for (const Case& c : cases) {
        sink.messages.clear();
        sink.permissions.clear();
        Receive(Node(30, 2), c.bytes);
        // A permission byte of 0 is not reported; the 5 is, and the empty message after it is
        // still delivered.
        EXPECT_EQ(c.permissions, sink.permissions) << c.what;
        ASSERT_EQ(c.delivered ? 1u : 0u, sink.messages.size()) << c.what;
        if (!c.delivered) continue;
        // The source had index 2, but the sink gets the node with index 0.
        EXPECT_EQ(Node(30).GetBuffer(), sink.messages[0].node) << c.what;
        EXPECT_EQ(name, sink.messages[0].sender) << c.what;
        EXPECT_EQ(c.text, sink.messages[0].text) << c.what;
        EXPECT_EQ(c.toAll, sink.messages[0].toAll) << c.what;
    }
}

TEST_F(ChatTest, SenderNameComesFromTheRosterWhenItKnowsTheSource) {
    OneRecordStore store;
    // Stored with index 1 while the message comes from index 2, so the name has to be found by
    // node.
    store.record = CBrenRosterInfo(Node(30, 1), CCmUserID(1, 1), Utf16(u"Real"), 0, 0, "");
    chat.SetConfData(&store);
    Receive(Node(30, 2), Pdu(1, Utf16(u"Fake"), Utf16(u"x")));
    Receive(Node(31, 2), Pdu(1, Utf16(u"Stranger"), Utf16(u"y")));
    ASSERT_EQ(2u, sink.messages.size());
    EXPECT_EQ(Utf16(u"Real"), sink.messages[0].sender);
    EXPECT_EQ(Utf16(u"Stranger"), sink.messages[1].sender);
}

TEST_F(ChatTest, MessageTextsStayOutOfTheLog) {
    Enrolled();
    LogCapture log;
    chat.SendData(Node(20).GetBuffer(), "who", 3, "outgoing-secret", 15, false);
    Receive(Node(30, 2), Pdu(1, "who", "incoming-secret"));
    ASSERT_EQ(1u, sink.messages.size());
    const std::string all = log.Info() + log.Error();
    // Both secrets are 15 bytes long. Finding the length proves that the log was captured, without
    // which the two absence checks would mean nothing.
    EXPECT_NE(std::string::npos, all.find("pdu.m_cMessage:15"));
    EXPECT_EQ(std::string::npos, all.find("outgoing-secret"));
    EXPECT_EQ(std::string::npos, all.find("incoming-secret"));
}

TEST(ChatComponent, WrapperReachesItsChatThroughItsComponentPart) {
    IChatComponent* component = nullptr;
    // The macro takes component by reference and compares after the call, so this checks that the
    // returned pointer equals the stored one.
    ASSERT_EQ(component, IChatComponent::CreateInstance(&component));
    IComponentBase* base = static_cast<IComponentBaseEx*>(component);
    EXPECT_EQ(COMPONENT_TYPE_CHAT, base->GetComponentType());
    // Goes back up from the plain base, as a caller does that holds components only by that type.
    IComponentBaseEx* ex = dynamic_cast<IComponentBaseEx*>(base);
    ASSERT_NE(nullptr, ex);
    RecordingSessionClient session;
    EXPECT_EQ(10005, ex->Attach(nullptr));
    EXPECT_EQ(0, ex->Attach(&session));
    EXPECT_EQ(1u, session.enrolments.size());
    IChatComponent::DestoryInstance(&component);
    EXPECT_EQ(nullptr, component);
    // Destroying the wrapper must also end its chat, since that is what gives the session
    // reference back.
    EXPECT_EQ(0u, session.references);
}

}  // namespace
