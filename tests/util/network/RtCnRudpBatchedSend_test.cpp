// Messages the user sends on the network thread from inside the connection's callbacks wait for
// the callback's end and then leave together, so that the UDP transport can hand them to the
// socket in a few system calls; what the transport does not take goes first on the next pass.
// Over the in-memory wire, on the network thread.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/RtRudpTestPair.h"

using namespace rudptest;
using nettest::OnNetwork;

namespace {

// Sends its replies on the connection from inside the callback and notes what the wire held
// meanwhile.
class ReplyingSink : public Sink {
public:
    ReplyingSink(Conn*& aConn, WireTransport& aWire) : m_Conn(aConn), m_Wire(aWire) {}
    void OnReceive(CRtMessageBlock& aData, IRtTransport* aTrpt,
                   CRtTransportParameter* aPara) override {
        Sink::OnReceive(aData, aTrpt, aPara);
        if (onReceive) Reply();
    }
    void OnSend(IRtTransport* aTrpt, CRtTransportParameter* aPara) override {
        Sink::OnSend(aTrpt, aPara);
        if (!onReceive) Reply();
    }

    bool onReceive = true;
    std::vector<std::string> replies;
    std::vector<size_t> payloadsOnWireInside;  // data packets on the wire after each reply

private:
    void Reply() {
        std::vector<std::string> replying;
        replying.swap(replies);
        for (const std::string& reply : replying) {
            EXPECT_EQ(RT_OK, Send(m_Conn, reply));
            payloadsOnWireInside.push_back(Payloads(m_Wire.sent).size());
        }
    }

    Conn*& m_Conn;
    WireTransport& m_Wire;
};

// Messages "reply-00", "reply-01", ... padded to aSize bytes, each one datagram.
std::vector<std::string> Messages(size_t aCount, size_t aSize) {
    std::vector<std::string> messages;
    for (size_t i = 0; i < aCount; ++i) {
        std::string message = "reply-" + std::to_string(100 + i).substr(1);
        message.resize(aSize, '.');
        messages.push_back(message);
    }
    return messages;
}

// The messages by their names, for readable comparisons.
std::vector<std::string> Names(const std::vector<std::string>& aMessages) {
    std::vector<std::string> names;
    for (const std::string& message : aMessages)
        if (message.compare(0, 6, "reply-") == 0) names.push_back(message.substr(0, 8));
    return names;
}

// What a sent, handed to b; b's answers stay on its wire.
void CrossToB(Pair& aPair) {
    std::deque<std::string> datagrams;
    datagrams.swap(aPair.wireA->sent);
    for (const std::string& datagram : datagrams) Pair::Inject(aPair.b, datagram);
}

struct CallbackCase {
    const char* name;
    bool onReceive;  // replies from OnReceive; otherwise from OnSend after a full buffer
};

class BatchedSend : public testing::TestWithParam<CallbackCase> {};

TEST_P(BatchedSend, RepliesFromInsideACallbackLeaveWhenItEndsOnceEachInTheOrderSent) {
    Pair pair;
    ReplyingSink sink(pair.b, *pair.wireB.Get());
    sink.onReceive = GetParam().onReceive;
    const std::vector<std::string> replies = Messages(12, 900);
    OnNetwork([&] {
        pair.b->OpenWithSink(&sink);
        uint32_t room = 1 << 20;
        pair.b->SetOption(RT_OPT_TRANSPORT_MAX_SEND_BUFFER, &room);
        if (!sink.onReceive) {
            // A full send buffer makes the next send cycle after the acknowledgement call OnSend.
            uint32_t max = 1000;
            pair.b->SetOption(RT_OPT_TRANSPORT_MAX_SEND_BUFFER, &max);
            ASSERT_EQ(RT_OK, Send(pair.b, Bytes(1000, 99)));
            ASSERT_EQ(RT_ERROR_PARTIAL_DATA, Send(pair.b, "refused"));
            pair.b->SetOption(RT_OPT_TRANSPORT_MAX_SEND_BUFFER, &room);
            pair.Deliver();
            pair.wireB->sent.clear();
        }
        sink.replies = replies;
        ASSERT_EQ(RT_OK, Send(pair.a, "ping"));
        CrossToB(pair);
    });
    OnNetwork([&] {
        // Nothing left while the callback ran; all of it right after, before any tick.
        ASSERT_EQ(replies.size(), sink.payloadsOnWireInside.size());
        for (size_t onWire : sink.payloadsOnWireInside) EXPECT_EQ(0u, onWire);
        EXPECT_EQ(Names(replies), Names(Payloads(pair.wireB->sent)));
        pair.Settle();
        EXPECT_EQ(Names(replies), Names(pair.sinkA.messages));
    });
}

INSTANTIATE_TEST_SUITE_P(Callbacks, BatchedSend,
                         testing::Values(CallbackCase{"OnReceive", true},
                                         CallbackCase{"OnSend", false}),
                         [](const testing::TestParamInfo<CallbackCase>& aInfo) {
                             return std::string(aInfo.param.name);
                         });

TEST(BatchedSendPartlyTaken, WhatTheTransportDidNotTakeGoesFirstNextPassNothingLostOrRepeated) {
    Pair pair;
    ReplyingSink sink(pair.b, *pair.wireB.Get());
    const std::vector<std::string> replies = Messages(20, 1000);
    OnNetwork([&] {
        pair.b->OpenWithSink(&sink);
        uint32_t room = 1 << 20;
        pair.b->SetOption(RT_OPT_TRANSPORT_MAX_SEND_BUFFER, &room);
        sink.replies = replies;
        // The socket takes 7 of the batch, then is full.
        pair.wireB->takeBeforeFull = 7;
        ASSERT_EQ(RT_OK, Send(pair.a, "ping"));
        CrossToB(pair);
    });
    OnNetwork([&] {
        EXPECT_EQ(Names(std::vector<std::string>(replies.begin(), replies.begin() + 7)),
                  Names(Payloads(pair.wireB->sent)));
        // The socket has room again: the next pass sends the rest after them, and only the rest.
        pair.wireB->takeBeforeFull = -1;
        pair.b->UpdateSending(pair.Now(), 0);
        EXPECT_EQ(Names(replies), Names(Payloads(pair.wireB->sent)));
        pair.Settle();
        EXPECT_EQ(Names(replies), Names(pair.sinkA.messages));
    });
}

}  // namespace
