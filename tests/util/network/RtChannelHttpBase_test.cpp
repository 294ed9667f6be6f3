// The channel base over a scripted transport: the queue of bytes the transport did not take,
// the blocked flag and its one OnSend, what the parser's answers do to the user, the options,
// and the client channel's deferred deletion.
#include <gtest/gtest.h>

#include <deque>

#include "support/HttpTimerQueueScope.h"
#include "support/LogCapture.h"
#include "support/NetworkTestUtil.h"
#include "util/network/RtChannelHttpBase.h"
#include "util/network/RtChannelHttpClient.h"
#include "util/network/RtChannelInterface.h"
#include "util/network/RtChannelManager.h"
#include "util/network/RtHttpAtomList.h"
#include "util/h/RtMessageBlock.h"

using nettest::RecordingSink;

namespace {

// Takes at most `room` bytes per send (all when negative) and answers RT_ERROR_PARTIAL_DATA when it
// took less than it was given; records what it took, its disconnects and the options it was asked.
class ScriptedTransport : public IRtTransport {
public:
    uint32_t AddReference() override { return ++references; }
    uint32_t ReleaseReference() override { return --references; }
    RtResult OpenWithSink(IRtTransportSink*) override { return RT_OK; }
    IRtTransportSink* GetSink() override { return nullptr; }
    using IRtTransport::SendData;
    RtResult SendData(CRtMessageBlock& aData, int, int, DataPriority aPriority, int) override {
        priorities.push_back(aPriority);
        unsigned length = aData.GetChainedLength();
        unsigned take = room < 0 ? length : std::min(length, static_cast<unsigned>(room));
        std::string bytes(take, '\0');
        aData.Read(&bytes[0], take);
        wire += bytes;
        return take == length ? RT_OK : RT_ERROR_PARTIAL_DATA;
    }
    RtResult SetOption(unsigned int aCommand, void*) override {
        options.push_back(aCommand);
        return RT_OK;
    }
    RtResult GetOption(unsigned int aCommand, void* aArg) override {
        options.push_back(aCommand);
        *static_cast<int*>(aArg) = 77;
        return RT_OK;
    }
    RtResult Disconnect(int aReason) override {
        disconnects.push_back(aReason);
        return RT_OK;
    }

    int room = -1;
    int references = 0;
    std::string wire;
    std::vector<DataPriority> priorities;
    std::vector<unsigned> options;
    std::vector<int> disconnects;
};

// The base with a parser whose answers the test scripts: each received block is consumed by
// `consume` bytes and answered with the next scripted code.
class ScriptedChannel : public CRtChannelHttpBase {
public:
    explicit ScriptedChannel(IRtTransport* aFace) : CRtChannelHttpBase(aFace) {}

    void Attach(ScriptedTransport* aTransport, IRtTransportSink* aSink) {
        m_pTransport = aTransport;
        m_pSink = aSink;
    }
    IRtTransport* Transport() { return m_pTransport.Get(); }
    IRtTransportSink* Sink() { return m_pSink; }
    using CRtChannelHttpBase::GetOption_i;
    using CRtChannelHttpBase::SendData_i;
    using CRtChannelHttpBase::SetContentLength_i;
    using CRtChannelHttpBase::SetOption_i;
    int NeedHead() const { return m_bNeedHead; }

    std::deque<RtResult> answers;
    unsigned consume = 0;
    int closes = 0;

protected:
    RtResult ParserHttpProtocol_t(CRtMessageBlock& aData) override {
        aData.AdvanceChainedReadPtr(std::min(consume, aData.GetChainedLength()));
        RtResult rv = answers.empty() ? RT_OK : answers.front();
        if (!answers.empty()) answers.pop_front();
        return rv;
    }
    RtResult Close_t(int aReason) override {
        ++closes;
        return CRtChannelHttpBase::Close_t(aReason);
    }
};

class ChannelBase : public testing::Test {
protected:
    ChannelBase() : channel(&face) { channel.Attach(&transport, &sink); }

    RtResult Send(const std::string& aText) {
        CRtMessageBlock block(static_cast<unsigned>(aText.size()), aText.data(), 0,
                              static_cast<unsigned>(aText.size()));
        return channel.SendData_i(block);
    }
    void Receive(const std::string& aText) {
        CRtMessageBlock block(static_cast<unsigned>(aText.size()), aText.data(), 0,
                              static_cast<unsigned>(aText.size()));
        channel.OnReceive(block, &transport, nullptr);
    }
    void SetPendingLimit(unsigned aLimit) {
        ASSERT_EQ(channel.SetOption_i(RT_OPT_TRANSPORT_MAX_SEND_BUFFER, &aLimit), RT_OK);
    }

    ScriptedTransport transport;  // outlives the channel's reference
    ScriptedTransport face;       // only named in the callbacks to the user
    RecordingSink sink;
    ScriptedChannel channel;
};

TEST_F(ChannelBase, WhatTheTransportLeavesIsQueuedAndGoesOutInOrderOnOnSend) {
    transport.room = 3;
    EXPECT_EQ(Send("abcdef"), RT_OK);
    transport.room = 0;
    // While something waits, later data queues behind it without reaching the transport.
    EXPECT_EQ(Send("ghi"), RT_OK);
    EXPECT_EQ(transport.wire, "abc");
    transport.room = 4;
    channel.OnSend(&transport, nullptr);
    EXPECT_EQ(transport.wire, "abcdefg");
    transport.room = -1;
    channel.OnSend(&transport, nullptr);
    EXPECT_EQ(transport.wire, "abcdefghi");
    EXPECT_EQ(Send("jk"), RT_OK);
    EXPECT_EQ(transport.wire, "abcdefghijk");
    for (IRtTransport::DataPriority priority : transport.priorities)
        EXPECT_EQ(priority, IRtTransport::DP_MEDIUM);
    // Nobody was blocked, so nobody is owed an OnSend.
    EXPECT_EQ(sink.Sends(), 0);
}

TEST_F(ChannelBase, AFullQueueBlocksEverySendUntilOneOnSendAfterItDrainedBelowTheLimit) {
    SetPendingLimit(4);
    transport.room = 0;
    EXPECT_EQ(Send("ab"), RT_OK);
    // Below the limit any amount is still taken, so the queue may pass it by one send.
    EXPECT_EQ(Send(std::string(100, 'x')), RT_OK);
    EXPECT_EQ(Send("y"), RT_ERROR_PARTIAL_DATA);

    transport.room = 50;
    channel.OnSend(&transport, nullptr);
    EXPECT_EQ(sink.Sends(), 0);
    EXPECT_EQ(Send("y"), RT_ERROR_PARTIAL_DATA);

    transport.room = 49;
    channel.OnSend(&transport, nullptr);
    EXPECT_EQ(sink.Sends(), 1);
    EXPECT_EQ(Send("y"), RT_OK);
    EXPECT_EQ(transport.wire, "ab" + std::string(97, 'x'));
    transport.room = -1;
    channel.OnSend(&transport, nullptr);
    EXPECT_EQ(transport.wire, "ab" + std::string(100, 'x') + "y");
    EXPECT_EQ(sink.Sends(), 1);
}

TEST_F(ChannelBase, WithoutASinkTheBlockedFlagStaysAndSendsStayRefused) {
    SetPendingLimit(1);
    transport.room = 0;
    EXPECT_EQ(Send("ab"), RT_OK);
    EXPECT_EQ(Send("c"), RT_ERROR_PARTIAL_DATA);
    channel.Attach(&transport, nullptr);
    transport.room = -1;
    channel.OnSend(&transport, nullptr);
    EXPECT_EQ(transport.wire, "ab");
    EXPECT_EQ(Send("c"), RT_ERROR_PARTIAL_DATA);
}

TEST_F(ChannelBase, SendingWithoutTransportIsRefusedWithTheAssertion) {
    LogCapture log;
    ScriptedChannel detached(&face);
    CRtMessageBlock block(1, "x", 0, 1);
    EXPECT_EQ(detached.SendData_i(block), RT_ERROR_NOT_INITIALIZED);
    EXPECT_TRUE(log.ErrorHas("Assert failed: m_pTransport"));
}

TEST_F(ChannelBase, ParserAnswersDecideWhatTheUserGets) {
    // A complete message with bytes behind it: the rest reaches the user unparsed.
    channel.consume = 4;
    channel.answers = {RT_OK};
    Receive("headrest");
    EXPECT_EQ(sink.Received(), "rest");
    // All of it understood: nothing more for the user.
    Receive("head");
    EXPECT_EQ(sink.Receives(), 1);
    // Not complete yet: nothing at all.
    channel.answers = {RT_ERROR_PARTIAL_DATA};
    Receive("headmore");
    EXPECT_EQ(sink.Receives(), 1);
    EXPECT_TRUE(sink.Reasons().empty());
}

TEST_F(ChannelBase, AFailedParseClosesTheChannelAndReportsTheParsersCodeOnce) {
    transport.AddReference();
    channel.Attach(&transport, &sink);
    ASSERT_EQ(transport.references, 2);
    channel.answers = {RT_ERROR_FAILURE};
    Receive("garbage");
    EXPECT_EQ(sink.Reasons(), std::vector<int>{RT_ERROR_FAILURE});
    EXPECT_EQ(transport.disconnects, std::vector<int>{RT_ERROR_FAILURE});
    EXPECT_EQ(transport.references, 1);
    EXPECT_FALSE(channel.Sink());
    Receive("more");
    EXPECT_EQ(sink.Reasons().size(), 1u);
    EXPECT_EQ(sink.Receives(), 0);
}

TEST_F(ChannelBase, ALostConnectionIsLoggedClosedAndReportedWithItsReason) {
    LogCapture log;
    channel.OnDisconnect(RT_ERROR_NETWORK_CONNECTION_RESET, &transport);
    EXPECT_EQ(sink.Reasons(), std::vector<int>{RT_ERROR_NETWORK_CONNECTION_RESET});
    EXPECT_EQ(channel.closes, 1);
    EXPECT_FALSE(channel.Transport());
    EXPECT_TRUE(log.InfoHas("CRtChannelHttpBase::OnDisconnect, rv=20002 trpt="));
    // Closed: the close of the transport below is not repeated.
    EXPECT_EQ(transport.disconnects, std::vector<int>{RT_ERROR_NETWORK_CONNECTION_RESET});
}

TEST_F(ChannelBase, OptionsAreAnsweredByTheChannelOrForwardedToTheTransport) {
    uint32_t type = 0;
    EXPECT_EQ(channel.GetOption_i(RT_OPT_TRANSPORT_TYPE, &type), RT_OK);
    EXPECT_EQ(type, RT_CONNECTION_TYPE_HTTP);
    unsigned limit = 0;
    EXPECT_EQ(channel.GetOption_i(RT_OPT_TRANSPORT_MAX_SEND_BUFFER, &limit), RT_OK);
    EXPECT_EQ(limit, CRtChannelHttpBase::kDefaultPendingLimit);
    for (unsigned option : {RT_OPT_CHANNEL_HTTP_NO_CONTENT_LENGTH, RT_OPT_CHANNEL_HTTP_HEAD_ONCE,
                            RT_OPT_TRANSPORT_MAX_SEND_BUFFER}) {
        SCOPED_TRACE(option);
        int value = 5, got = 0;
        EXPECT_EQ(channel.SetOption_i(option, &value), RT_OK);
        EXPECT_EQ(channel.GetOption_i(option, &got), RT_OK);
        EXPECT_EQ(got, 5);
    }
    EXPECT_EQ(channel.NeedHead(), 1);

    int value = 0;
    EXPECT_EQ(channel.GetOption_i(RT_OPT_TRANSPORT_RCVBUF, &value), RT_OK);
    EXPECT_EQ(value, 77);
    EXPECT_EQ(channel.SetOption_i(RT_OPT_TRANSPORT_TYPE, &value), RT_OK);
    EXPECT_EQ(transport.options,
              (std::vector<unsigned>{RT_OPT_TRANSPORT_RCVBUF, RT_OPT_TRANSPORT_TYPE}));

    ScriptedChannel detached(&face);
    EXPECT_EQ(detached.GetOption_i(RT_OPT_TRANSPORT_RCVBUF, &value), RT_ERROR_NULL_POINTER);
    EXPECT_EQ(detached.SetOption_i(RT_OPT_TRANSPORT_RCVBUF, &value), RT_ERROR_NULL_POINTER);
}

TEST_F(ChannelBase, ContentLengthFollowsTheBodyAndAnEmptyBodyRemovesIt) {
    CRtHttpHeaderArray headers;
    CRtMessageBlock body(5, "12345", 0, 5);
    channel.SetContentLength_i(headers, &body);
    CRtString value;
    EXPECT_TRUE(headers.GetHeader(CRtHttpAtomList::Content_Length, value));
    EXPECT_EQ(value, "5");
    CRtMessageBlock empty(0u);
    channel.SetContentLength_i(headers, &empty);
    EXPECT_FALSE(headers.PeekHeader(CRtHttpAtomList::Content_Length));
    channel.SetContentLength_i(headers, &body);
    channel.SetContentLength_i(headers, nullptr);
    EXPECT_FALSE(headers.PeekHeader(CRtHttpAtomList::Content_Length));
}

// The last release inside a call leaves the channel alive until the thread's next timer turn.
TEST(RtHttpChannelDeletion, TheLastReleaseDeletesTheChannelOnlyAtTheNextTimerTurn) {
    HttpTimerQueueScope timers;
    CRtHttpUrl* url = nullptr;
    ASSERT_EQ(CRtChannelManager::Instance()->CreateUrl(url, "http://127.0.0.1:9/"), RT_OK);
    IRtChannelHttpClient* channel = nullptr;
    ASSERT_EQ(CRtChannelManager::Instance()->CreateChannelHttpClient(channel, url, 0), RT_OK);
    EXPECT_EQ(url->GetReference(), 2u);

    EXPECT_EQ(channel->ReleaseReference(), 0u);
    // Still usable within the call that released it.
    CRtString method;
    EXPECT_EQ(channel->GetRequestMethod(method), RT_OK);
    EXPECT_EQ(url->GetReference(), 2u);
    timers.Flush();
    EXPECT_EQ(url->GetReference(), 1u);
    url->ReleaseReference();
}

}  // namespace
