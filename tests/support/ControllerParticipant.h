#ifndef CONTROLLER_PARTICIPANT_H
#define CONTROLLER_PARTICIPANT_H

#include <chrono>
#include <string>
#include <vector>

#include "conference/Chat/IChatComponent.h"
#include "conference/ConfClient/IConfClientComponent.h"
#include "conference/ConfController/IConfControllerComponent.h"
#include "support/NullConfClientSink.h"
#include "support/ThreadTestUtil.h"

// One participant as the library root makes it: its own component controller and components,
// joined from join-parameter text, with a chat sink and a join sink. Every call runs on the
// given thread, the library's main thread, where the sinks are called too; the getters copy
// what the sinks saw from there.
class ControllerParticipant {
public:
    struct Received {
        unsigned int node;
        std::string sender, text;
        bool toAll;
        std::chrono::steady_clock::time_point at;
    };

    explicit ControllerParticipant(threadtest::TaskThread& aMain) : m_main(aMain) {
        Run([&] {
            IConfControllerComponent::CreateInstance(&m_controller);
            m_controller->ConfInit(nullptr, 0);
            m_set = *m_controller->GetComponentSet();
            m_set.m_pConfClient->SetSink(&m_joinSink);
            m_set.m_pChat->SetSink(&m_chatSink);
        });
    }
    ~ControllerParticipant() { Exit(); }

    void Exit() {
        if (!m_controller) return;
        Run([&] {
            m_controller->ConfExit(nullptr, 0);
            IConfControllerComponent::DestoryInstance(&m_controller);
        });
    }
    void Run(std::function<void()> aFn) { m_main.Run(std::move(aFn)); }
    // The components, for calls made through Run.
    const tagComponentSet& Components() const { return m_set; }

    static std::string P(const std::string& aName, const std::string& aValue) {
        return "<p><n>" + aName + "</n><v>" + aValue + "</v></p>";
    }
    int Join(const std::string& aController, const std::string& aMeeting, unsigned aUser,
             const std::string& aExtra = "", const std::string& aRole = "attendee") {
        std::string xml = "<reply><message><confId>91</confId><ps>" + P("MeetingNo", aMeeting) +
                          P("SiteID", "1") + P("UserID", std::to_string(aUser)) +
                          P("UserRole", aRole) + P("UserInfoName", "U" + std::to_string(aUser)) +
                          P("ControllerList", aController) + aExtra + "</ps></message></reply>";
        int result = -1;
        Run([&] { result = m_set.m_pConfClient->JoinConference(xml.c_str(), int(xml.size())); });
        return result;
    }
    bool Joined() {
        bool joined = false;
        Run([&] { joined = !m_joinSink.joins.empty() && m_joinSink.joins.back() == 0; });
        return joined;
    }
    unsigned int Self() {
        unsigned int id = 0;
        Run([&] { m_set.m_pConfClient->GetSelfID(&id); });
        return id;
    }
    int Send(unsigned int aTo, const std::string& aText, bool aToAll) {
        int result = -1;
        Run([&] { result = SendHere(aTo, aText, aToAll); });
        return result;
    }
    // On the main thread only.
    int SendHere(unsigned int aTo, const std::string& aText, bool aToAll) {
        return m_set.m_pChat->SendData(aTo, m_sender.data(), int(m_sender.size()), aText.data(),
                                       int(aText.size()), aToAll);
    }
    std::vector<Received> Messages() {
        std::vector<Received> copy;
        Run([&] { copy = m_chatSink.received; });
        return copy;
    }
    size_t MessageCount() {
        size_t count = 0;
        Run([&] { count = m_chatSink.received.size(); });
        return count;
    }
    const std::string& Sender() const { return m_sender; }

private:
    struct ChatSink : IChatSink {
        int OnReceiveData(unsigned int aNode, const char* aSender, int aSenderLength,
                          const char* aMessage, int aMessageLength, bool aToAll) override {
            received.push_back({aNode, std::string(aSender, aSenderLength),
                                std::string(aMessage, aMessageLength), aToAll,
                                std::chrono::steady_clock::now()});
            return 0;
        }
        void OnReceivePermission(int) override {}
        std::vector<Received> received;
    };
    struct JoinSink : NullConfClientSink {
        void OnJoinConference(int aResult) override { joins.push_back(aResult); }
        std::vector<int> joins;
    };

    threadtest::TaskThread& m_main;
    IConfControllerComponent* m_controller = nullptr;
    tagComponentSet m_set;
    JoinSink m_joinSink;
    ChatSink m_chatSink;
    // "Sender" in UTF-16, as the client program passes names.
    std::string m_sender = std::string("S\0e\0n\0d\0e\0r\0", 12);
};

#endif
