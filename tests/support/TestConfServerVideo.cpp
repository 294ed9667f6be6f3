/*
 * Routes subscriptions and camera data of video sessions, and drops a chosen share of video
 * packets. Channel updates pass through TakeSubscriptions, which records the subscribing nodes per
 * channel, tells the channel's owner and hands the other updates back to the caller. Session data
 * then passes through ToSubscribers, which reads the same record and reports whether the caller
 * still has to relay it. The two server methods take the lock because the video object has none of
 * its own.
 */
#include "support/TestConfServerVideo.h"

#include "Common/BrenSessionCommon/CBrenSvrUpdateSessChannelIndicationPdu.h"
#include "Common/BrenSessionCommon/CSessionKey.h"
#include "support/TestConfServer.h"
#include "support/TestConfServerContext.h"
#include "support/TestConfServerPdu.h"
#include "support/TestConfServerState.h"

namespace {

constexpr unsigned char kVideoDataPdu = 14;

bool IsVideo(const TestConfSession& aSession) { return aSession.key.m_wType == RT_SESS_TYPE_VIDEO; }

// The pointer leads into the session's own channel list, so it holds only while that list is
// unchanged.
const CBrenChannel* ChannelOf(const TestConfSession& aSession, const CBrenSID& aChannel) {
    for (const CBrenChannel& channel : aSession.channels)
        if (channel.m_channelId == aChannel) return &channel;
    return nullptr;
}

}  // namespace

void TestConfServer::SetVideoLoss(double aLoss, unsigned aSeed) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_context.video.SetLoss(aLoss, aSeed);
}

size_t TestConfServer::VideoLost() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_context.video.Lost();
}

// Seeding restarts the sequence, so the same packets in the same order lose the same ones. The
// count of lost packets carries on.
void TestConfServerVideo::SetLoss(double aLoss, unsigned aSeed) {
    m_loss = aLoss;
    m_rng.seed(aSeed);
}

void TestConfServerVideo::TakeSubscriptions(TestConfServerContext& aContext,
                                            const TestConfSession& aSession,
                                            const CBrenSID& aRequester,
                                            std::vector<CUpdateChannel>& aUpdates) {
    if (!IsVideo(aSession)) return;
    std::vector<CUpdateChannel> rest;
    for (CUpdateChannel& update : aUpdates) {
        const unsigned int channelId = update.m_channel.m_channelId.GetBuffer();
        // A deletion is noted here and still goes on to the caller with the remaining updates.
        // Without an entry, the channel's data goes to every member again.
        if (update.m_action == UPDATE_TYPE_DELETE) m_subscribers.erase(channelId);
        if (update.m_action != UPDATE_TYPE_SUBSCRIBE &&
            update.m_action != UPDATE_TYPE_UNSUBSCRIBE) {
            rest.push_back(update);
            continue;
        }
        const CBrenChannel* channel = ChannelOf(aSession, update.m_channel.m_channelId);
        TestConfParticipant* owner =
            channel ? aContext.state.Participant(channel->m_ownerId.GetNodeId().GetBuffer())
                    : nullptr;
        // The owner has to be in the conference and still a member of this session, or there is
        // nobody to start or stop the camera for.
        if (!owner || !aSession.members.count(owner->node.GetBuffer())) {
            aContext.Bad(aRequester.GetNodeId().GetBuffer(), TestConfServerLog::NO_SUCH, 213,
                         "subscription of no video channel");
            continue;
        }
        // An unsubscribe creates the entry too, and it stays when the last subscriber goes. An
        // empty entry means nobody gets the data, a missing one means everybody does.
        std::multiset<unsigned int>& subscribers = m_subscribers[channelId];
        const unsigned int subscriber = aRequester.GetNodeId().GetBuffer();
        if (update.m_action == UPDATE_TYPE_SUBSCRIBE) {
            subscribers.insert(subscriber);
        } else {
            // Erasing through the iterator takes away one subscription. A node that subscribed
            // twice still receives after one unsubscribe; erasing by value would remove both.
            auto it = subscribers.find(subscriber);
            if (it != subscribers.end()) subscribers.erase(it);
        }
        update.m_channel = *channel;
        update.m_requester = aRequester;
        aContext.SendTo(
            *owner,
            TestConfServerPdu::Encode(CBrenSvrUpdateSessChannelIndicationPdu(
                aContext.state.ServerID(),
                TestConfServerState::SessionUserID(owner->node, aSession.key.m_wID), 1, &update)));
    }
    // The caller is left with the updates it still has to apply, in their order.
    aUpdates.swap(rest);
}

bool TestConfServerVideo::ToSubscribers(TestConfServerContext& aContext,
                                        const TestConfSession& aSession, const CBrenSID& aChannel,
                                        const CRtString& aBytes) {
    if (!IsVideo(aSession)) return false;
    // A channel nobody subscribed to yet goes to every member, as in the other sessions.
    auto found = m_subscribers.find(aChannel.GetBuffer());
    if (found == m_subscribers.end()) return false;
    if (found->second.empty()) return true;
    // One draw decides for all subscribers. It comes after the check for an empty entry, so data
    // that goes to nobody is not counted as lost.
    if (Lose(aBytes)) return true;
    const std::set<unsigned int> each(found->second.begin(), found->second.end());
    for (unsigned int node : each) {
        TestConfParticipant* participant = aContext.state.Participant(node);
        if (participant && aSession.members.count(node)) aContext.SendTo(*participant, aBytes);
    }
    return true;
}

bool TestConfServerVideo::Lose(const CRtString& aBytes) {
    if (m_loss <= 0) return false;
    CBrenSID source, destination;
    unsigned int flag = 0;
    CRtString payload;
    if (!TestConfServerPdu::ParseApplicationData(aBytes, source, destination, flag, payload) ||
        payload.empty() || static_cast<unsigned char>(payload[0]) != kVideoDataPdu)
        return false;
    // The draw lies from 0 up to but not including 1. With a loss of 0.25, a draw of 0.1 loses the
    // packet and 0.25 keeps it; a loss of 1 loses each video packet. Other data returns earlier
    // and does not advance the sequence.
    if (std::uniform_real_distribution<double>(0, 1)(m_rng) >= m_loss) return false;
    ++m_lost;
    return true;
}
