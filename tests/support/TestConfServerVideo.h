#ifndef TEST_CONF_SERVER_VIDEO_H
#define TEST_CONF_SERVER_VIDEO_H

#include <map>
#include <random>
#include <set>
#include <vector>

#include "Common/BrenSessionCommon/CBrenSID.h"
#include "Common/BrenSessionCommon/CUpdateChannel.h"
#include "util/h/RtString.h"

class TestConfServerContext;
struct TestConfSession;

// What the test conference server does with video sessions (type 32): a subscribe or
// unsubscribe update goes to the channel's owner alone, with the subscriber as its requester,
// and the server notes who subscribed; session data for a camera channel (the video packets,
// PDU 14, and whatever else names the channel) goes to that channel's subscribers, each once,
// and to every member while nobody has subscribed to it yet.
// Channel ids come from the server's channel sequence with index byte 0, as every add of the
// session has them. A chosen share of the relayed video packets can be lost, drawn from a
// seeded generator so that a run repeats.
//
// Not locked: used under the server's lock.
class TestConfServerVideo {
public:
    TestConfServerVideo() : m_rng(1) {}

    void SetLoss(double aLoss, unsigned aSeed);
    // Video packets the loss took so far.
    size_t Lost() const { return m_lost; }

    // Takes the subscriptions of a video session out of `aUpdates` and delivers them; forgets
    // the subscribers of a channel the updates remove. `aRequester` is the session user that
    // sent them, as the server knows it.
    void TakeSubscriptions(TestConfServerContext& aContext, const TestConfSession& aSession,
                           const CBrenSID& aRequester, std::vector<CUpdateChannel>& aUpdates);
    // True when the data was for a subscribed channel of a video session and was handled here.
    bool ToSubscribers(TestConfServerContext& aContext, const TestConfSession& aSession,
                       const CBrenSID& aChannel, const CRtString& aBytes);

private:
    bool Lose(const CRtString& aBytes);

    std::map<unsigned int, std::multiset<unsigned int>> m_subscribers;  // channel -> nodes
    double m_loss = 0;
    std::mt19937 m_rng;
    size_t m_lost = 0;
};

#endif
