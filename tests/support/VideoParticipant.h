/*
 * Runs one conference participant with video for a test: it creates a controller on a given task
 * thread, attaches its own sinks, joins from generated text and collects the video callbacks as
 * timed events. Set-up, joining and shutdown go through Run onto that thread, while callbacks lock
 * the sink's mutex, append an event and wake the waiting tests. The order is construction, Join,
 * waits on events, then Exit or destruction. The task thread is held by reference and must outlive
 * the participant.
 */
#ifndef VIDEO_PARTICIPANT_H
#define VIDEO_PARTICIPANT_H

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "conference/ConfClient/IConfClientComponent.h"
#include "conference/ConfController/IConfControllerComponent.h"
#include "conference/Video/IVideoComponent.h"
#include "support/NullConfClientSink.h"
#include "support/ThreadTestUtil.h"

// One participant with video as the library root makes it: its own component controller and
// components, joined from join-parameter text, the video component's sink recording what the
// application would see. Calls into the library run on the given thread, the library's main
// thread; the sink is called there and on decoder threads, and keeps its records under a
// mutex that waits can watch.
class VideoParticipant {
public:
    struct Event {
        // "new" and "resolution" occur too: "size" comes from OnChangeResolution, "resolution"
        // from OnResolutionChanged.
        std::string what;  // "size", "picture", "device", "open", "close", "enrolled"
        unsigned long channel = 0, user = 0;
        int a = 0, b = 0;  // width and height, a picture's length, a state
        // Stamped under the sink's mutex as the event is appended, so times never decrease along
        // the list.
        std::chrono::steady_clock::time_point at;
    };
    // Handed every picture on the decoder thread, before it is noted.
    using PictureTap = std::function<void(const unsigned char*, int, unsigned long)>;

    // The component set is copied after ConfInit, and both sinks are attached before the
    // constructor ends, hence before any Join.
    explicit VideoParticipant(threadtest::TaskThread& aMain) : m_main(aMain) {
        Run([&] {
            IConfControllerComponent::CreateInstance(&m_controller);
            m_controller->ConfInit(nullptr, 0);
            m_set = *m_controller->GetComponentSet();
            m_set.m_pConfClient->SetSink(&m_joinSink);
            m_set.m_pVideo->SetSink(&m_sink);
        });
    }
    // Exit runs here while the sinks, which are members, still exist.
    ~VideoParticipant() { Exit(); }

    void Exit() {
        if (!m_controller) return;
        // DestoryInstance gets the pointer's address; the check above counts on it being null
        // afterwards, because the destructor calls Exit again after an explicit one.
        Run([&] {
            // Detached before ConfExit, so that the shutdown has no video sink to report to.
            m_set.m_pVideo->SetSink(nullptr);
            m_controller->ConfExit(nullptr, 0);
            IConfControllerComponent::DestoryInstance(&m_controller);
        });
    }
    // Callers pass lambdas that refer to their locals and read the results straight afterwards, so
    // this relies on the task being finished when m_main.Run returns.
    void Run(std::function<void()> aFn) { m_main.Run(std::move(aFn)); }
    // The application's interface, which it calls on its own threads.
    IVideo& Video() { return *m_set.m_pVideo; }
    // Pictures hold the same mutex while the tap runs, so once this returns the previous tap is no
    // longer running. An empty function turns tapping off. A tap must not call SetPictureTap,
    // Events, Count or a wait, which would lock the mutex a second time on its thread.
    void SetPictureTap(PictureTap aTap) {
        std::lock_guard<std::mutex> lock(m_sink.mutex);
        m_sink.tap = std::move(aTap);
    }

    // Text goes in unescaped, so names and values must not contain markup characters such as < or
    // &.
    static std::string P(const std::string& aName, const std::string& aValue) {
        return "<p><n>" + aName + "</n><v>" + aValue + "</v></p>";
    }
    // Returns what JoinConference itself answers. aUser gives both the identifier and the name: 12
    // joins as UserID 12, named "U12".
    int Join(const std::string& aController, const std::string& aMeeting, unsigned aUser) {
        const std::string xml = "<reply><message><confId>91</confId><ps>" +
                                P("MeetingNo", aMeeting) + P("SiteID", "1") +
                                P("UserID", std::to_string(aUser)) + P("UserRole", "attendee") +
                                P("UserInfoName", "U" + std::to_string(aUser)) +
                                P("ControllerList", aController) + "</ps></message></reply>";
        int result = -1;
        Run([&] { result = m_set.m_pConfClient->JoinConference(xml.c_str(), int(xml.size())); });
        return result;
    }
    // Gives 0 if GetSelfID leaves the value untouched.
    unsigned int Self() {
        unsigned int id = 0;
        Run([&] { m_set.m_pConfClient->GetSelfID(&id); });
        return id;
    }

    std::vector<Event> Events() {
        std::lock_guard<std::mutex> lock(m_sink.mutex);
        return m_sink.events;
    }
    size_t Count(const std::string& aWhat) {
        std::lock_guard<std::mutex> lock(m_sink.mutex);
        return CountLocked(aWhat);
    }
    // Waits until `aCondition` over the events holds; false when the limit passes first.
    bool WaitFor(const std::function<bool(const std::vector<Event>&)>& aCondition,
                 std::chrono::milliseconds aLimit) {
        // The condition is tested before the first wait, so events already recorded count. It runs
        // with the mutex held and must look only at the list it is given, not call Count or
        // Events.
        std::unique_lock<std::mutex> lock(m_sink.mutex);
        return m_sink.changed.wait_for(lock, aLimit, [&] { return aCondition(m_sink.events); });
    }
    // Counts from the participant's start, as events are not cleared. To wait for one more picture
    // after 3 have come, ask for 4, that is Count("picture") + 1.
    bool WaitCount(const std::string& aWhat, size_t aCount, std::chrono::milliseconds aLimit) {
        return WaitFor(
            [&](const std::vector<Event>& aEvents) {
                size_t n = 0;
                for (const Event& e : aEvents) n += e.what == aWhat;
                return n >= aCount;
            },
            aLimit);
    }

private:
    // The caller must already hold m_sink.mutex, which cannot be locked twice by one thread.
    size_t CountLocked(const std::string& aWhat) {
        size_t n = 0;
        for (const Event& e : m_sink.events) n += e.what == aWhat;
        return n;
    }

    struct Sink : IVideoSink {
        void OnVideoData(const unsigned char* aFrame, int aLength, int aChannel) override {
            std::lock_guard<std::mutex> lock(mutex);
            // The tap finishes before the event is added, so a test woken by a "picture" event can
            // rely on the tap having handled that frame. The frame's bytes are not stored.
            if (tap) tap(aFrame, aLength, static_cast<uint32_t>(aChannel));
            // Going through uint32_t stops sign extension where unsigned long has 64 bits: -1
            // becomes 4294967295, comparable with the identifiers in other events.
            NoteLocked({"picture", static_cast<uint32_t>(aChannel), 0, aLength, 0, {}});
        }
        void OnOpenVideo(int aOpen) override { Note({"open", 0, 0, aOpen, 0, {}}); }
        void OnNewVideo(unsigned long aUser, unsigned long aChannel) override {
            Note({"new", aChannel, aUser, 0, 0, {}});
        }
        void OnVideoClose(unsigned long aChannel) override {
            Note({"close", aChannel, 0, 0, 0, {}});
        }
        void OnDeviceUpdate(unsigned long aUser, unsigned long aChannel, int aState) override {
            Note({"device", aChannel, aUser, aState, 0, {}});
        }
        void OnResolutionChanged(unsigned long aChannel, int aWidth, int aHeight) override {
            Note({"resolution", aChannel, 0, aWidth, aHeight, {}});
        }
        void OnChangeResolution(unsigned long aChannel, int aWidth, int aHeight) override {
            Note({"size", aChannel, 0, aWidth, aHeight, {}});
        }
        // This and the other empty callbacks leave no event, so a wait cannot see them.
        void OnChannelLiveUpdate(unsigned long, int) override {}
        void OnSendTo323Channel(unsigned long, int) override {}
        void OnSendMyVideoTo323(int) override {}
        void OnEnrollCompleted() override { Note({"enrolled", 0, 0, 0, 0, {}}); }
        void OnChannelPauseUpdate(unsigned long, int) override {}

        void Note(Event aEvent) {
            std::lock_guard<std::mutex> lock(mutex);
            NoteLocked(std::move(aEvent));
        }
        // For callers that hold the mutex, as OnVideoData does; Note takes it first. The time
        // passed in is overwritten.
        void NoteLocked(Event aEvent) {
            aEvent.at = std::chrono::steady_clock::now();
            events.push_back(std::move(aEvent));
            // Wakes all waiters, since each may be waiting for a different condition.
            changed.notify_all();
        }

        std::mutex mutex;
        std::condition_variable changed;
        std::vector<Event> events;
        PictureTap tap;
    };
    struct JoinSink : NullConfClientSink {
        void OnJoinConference(int aResult) override { joins.push_back(aResult); }
        std::vector<int> joins;
    };

    threadtest::TaskThread& m_main;
    IConfControllerComponent* m_controller = nullptr;
    tagComponentSet m_set;
    JoinSink m_joinSink;
    Sink m_sink;
};

#endif
