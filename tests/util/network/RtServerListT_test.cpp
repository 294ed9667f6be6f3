// The server list of a framing acceptor: channel numbers from 1 to 65535 and round again,
// entries found and emptied by channel, and the servers still listed told when it goes.
#include "util/network/RtServerListT.h"

#include <gtest/gtest.h>

#include <vector>

#include "util/h/RtReferenceControl.h"

namespace {

std::vector<int>* s_pEnded = nullptr;

struct FakeServer {
    uint32_t AddReference() { return ++refs; }
    uint32_t ReleaseReference() { return --refs; }
    IRtTransport* GetLowerTransport() const { return nullptr; }
    void OnDisconnect(int aReason, IRtTransport*) { s_pEnded->push_back(aReason); }
    int refs = 0;
};

TEST(ServerList, ChannelsCountFromOneToTheTopAndRoundAgainWithoutZero) {
    ServerListT<FakeServer> list;
    EXPECT_EQ(list.ChannelCalculator(), 1);
    for (int i = 2; i < 65535; ++i) list.ChannelCalculator();
    EXPECT_EQ(list.ChannelCalculator(), 65535);
    EXPECT_EQ(list.ChannelCalculator(), 1);
}

TEST(ServerList, ServersAreFoundByChannelAndRemovedAndTheRestToldWhenTheListGoes) {
    std::vector<int> ended;
    s_pEnded = &ended;
    FakeServer a, b;
    {
        ServerListT<FakeServer> list;
        unsigned short channelA = list.AddServer(&a);
        unsigned short channelB = list.AddServer(&b);
        EXPECT_EQ(channelA, 1);
        EXPECT_EQ(channelB, 2);
        EXPECT_EQ(list.GetServer(channelB).Get(), &b);
        EXPECT_EQ(list.GetServer(3).Get(), nullptr);
        list.RemoveServer(channelA);
        list.RemoveServer(0);
        EXPECT_EQ(list.GetServer(channelA).Get(), nullptr);
        EXPECT_EQ(a.refs, 0);
        EXPECT_EQ(b.refs, 1);
    }
    EXPECT_EQ(ended, std::vector<int>{RT_ERROR_NETWORK_CONNECTION_CLOSED});
    EXPECT_EQ(b.refs, 0);
}

// The top channel has a slot of its own, and a taken channel is skipped.
TEST(ServerList, TopChannelIsUsableAndTakenChannelsAreSkipped) {
    std::vector<int> ended;
    s_pEnded = &ended;
    FakeServer low, top, next;
    ServerListT<FakeServer> list;
    EXPECT_EQ(list.AddServer(&low), 1);
    for (int i = 2; i < 65535; ++i) list.ChannelCalculator();
    EXPECT_EQ(list.AddServer(&top), 65535);
    EXPECT_EQ(list.GetServer(65535).Get(), &top);
    EXPECT_EQ(list.AddServer(&next), 2);
    list.RemoveServer(1);
    list.RemoveServer(2);
    list.RemoveServer(65535);
}

}  // namespace
