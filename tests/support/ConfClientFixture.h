#ifndef CONF_CLIENT_FIXTURE_H
#define CONF_CLIENT_FIXTURE_H

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "support/ConfClientDoubles.h"
#include "support/FakeClock.h"
#include "support/ThreadTestUtil.h"

// One conference client on a task thread of its own, as on the library's main thread, with
// a recording conference, roster store, sink and one component of each session-taking type.
// The test's fake clock drives the client's timers; every call into the client runs on its
// thread.
class ConfClientFixture : public ::testing::Test {
protected:
    static CBrenSID Node(unsigned aSeq, unsigned aIndex = 0) {
        return CBrenSID(CBrenSID::IType(2), 5, aSeq, aIndex, 0);
    }
    static CBrenSID Own() { return Node(10, 1); }

    static std::string P(const std::string& aName, const std::string& aValue) {
        return "<p><n>" + aName + "</n><v>" + aValue + "</v></p>";
    }
    static std::string JoinXml(const std::string& aParams) {
        return "<r><message><confId>66</confId><ps>" + P("MeetingNo", "660001") +
               P("SiteID", "1") + P("UserID", "4242") + P("ControllerList", "127.0.0.1:9") +
               P("MeetingPassword", "secret-pw") + aParams + "</ps></message></r>";
    }

    void SetUp() override {
        Run([&] {
            client.reset(new confclienttest::TestConfClient(conference));
            client->SetSink(&sink);
            client->SetConfdata(&confData);
            const int kTypes[] = {COMPONENT_TYPE_AS,    COMPONENT_TYPE_DS,    COMPONENT_TYPE_CHAT,
                                  COMPONENT_TYPE_FT,    COMPONENT_TYPE_VIDEO, COMPONENT_TYPE_AUDIO};
            for (int type : kTypes) {
                components[type].reset(new confclienttest::RecordingComponent(type, trace));
                nodes[type].m_pComponent = components[type].get();
                nodes[type].m_nType = type;
                list[type] = &nodes[type];
            }
            client->SetComponents(list, 16);
        });
    }
    void TearDown() override {
        Run([&] { client.reset(); });
    }

    void Run(std::function<void()> aFn) { ASSERT_EQ(0, thread.Run(std::move(aFn))); }

    // Lets the time pass and every timer that became due fire.
    void Advance(const CRtTimeValue& aDelta) {
        clock.Advance(aDelta);
        Run([] {});
        Run([] {});
    }

    int Join(const std::string& aParams = "") {
        std::string xml = JoinXml(aParams);
        int result = -1;
        Run([&] { result = client->JoinConference(xml.c_str(), static_cast<int>(xml.size())); });
        return result;
    }
    void Confirm(int aResult, unsigned aIndication = 0, const CBrenSID& aNode = Own()) {
        Run([&] {
            client->OnConferenceJoinConfirm(aResult, aNode, CBrenSID(), CBrenSID(), aIndication,
                                            "", "", "");
        });
    }
    // Joined as a later joiner, with the conversation so far forgotten.
    void Joined(const std::string& aParams = "") {
        Join(aParams);
        Confirm(0);
        Forget();
    }
    void Forget() {
        conference.calls.clear();
        sink.calls.clear();
        confData.calls.clear();
        trace.clear();
    }
    size_t Joins() const { return conference.Only("Join ").size(); }

    FakeClock clock;
    threadtest::TaskThread thread;
    confclienttest::RecordingConference conference;
    confclienttest::FakeConfData confData;
    confclienttest::RecordingSink sink;
    confclienttest::Lines trace;
    std::unique_ptr<confclienttest::RecordingComponent> components[16];
    tagComponetNode nodes[16];
    tagComponetNode* list[16] = {};
    std::unique_ptr<confclienttest::TestConfClient> client;
};

#endif
