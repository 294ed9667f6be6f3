/*
 * Drives a conference port over two fake connections, one for commands and one for data, and
 * checks what reaches each of them. A test attaches the fakes with SetConnection, sends through
 * the Send helper and then reads back what the fake recorded: the bytes and the transport
 * arguments. Refusals are scripted through the fake's sendResult, and CanSendAgain plays the
 * transport's notice that sending may resume. Calls on the port run on the conference's thread
 * through the harness.
 */
#include "util/confcli/CConfPort.h"

#include <gtest/gtest.h>

#include "support/ConferenceHarness.h"
#include "support/LogCapture.h"
#include "util/h/RtObserver.h"

namespace {

using conftest::FakeConfConnection;
using H = ConferenceHarness;

const uint32_t kStreamType = 1;    // bit 0 set: a stream transport
const uint32_t kDatagramType = 0;  // bit 0 clear: datagrams

// A port of a real conference on the conference's thread, with fake connections below it.
class ConfPortTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.Run([&] { port = new CConfPort(*h.conf); });
    }
    // Members are destroyed in reverse order, so the fakes go before the port and the harness. The
    // port has to let go of them here, while they still exist, and on the conference's thread.
    void TearDown() override {
        h.Run([&] {
            port->Destory();
            port = nullptr;
        });
    }
    int OnThread(std::function<int()> aFn) { return h.Get<int>(std::move(aFn)); }
    // The fill letter lets a test tell blocks apart when they leave in another order than they
    // were sent.
    int Send(unsigned aFlag, DATA_Priority aPriority = DP_HIGH, unsigned aLength = 40,
             char aFill = 'x') {
        return OnThread([&] {
            std::string bytes(aLength, aFill);
            CRtMessageBlock block(aLength, bytes.data(), 0, aLength);
            return port->SendData(block, aPriority, aFlag);
        });
    }

    H h;
    CRtAutoPtr<CConfPort> port;
    FakeConfConnection command{H::Tcp("127.0.0.1", 9100), kStreamType};
    FakeConfConnection data{H::Tcp("127.0.0.1", 9300), kStreamType};
};

// The second argument of SetConnection picks the slot: 1 for the command connection, 0 for the
// data connection. An occupied slot is not replaced.
TEST_F(ConfPortTest, SlotsRefuseASecondConnectionAndNullCommandRemovesBoth) {
    FakeConfConnection second;
    EXPECT_EQ(OnThread([&] { return port->SetConnection(&command, 1); }), 0);
    EXPECT_EQ(OnThread([&] { return port->SetConnection(&second, 1); }), RT_ERROR_INVALID_STATE);
    EXPECT_EQ(OnThread([&] { return port->SetConnection(&data, 0); }), 0);
    EXPECT_EQ(OnThread([&] { return port->SetConnection(&second, 0); }), RT_ERROR_INVALID_STATE);
    EXPECT_EQ(second.refs, 0);
    EXPECT_EQ(Send(1), 0);
    EXPECT_EQ(command.Sent().size(), 1u);
    EXPECT_EQ(OnThread([&] { return port->SetConnection(nullptr, 1); }), 0);
    EXPECT_EQ(command.refs, 0);
    EXPECT_EQ(data.refs, 0);
    // The two empty slots answer differently: flag 1 without a command connection is a bad
    // argument, flag 3 without a data connection a bad state.
    EXPECT_EQ(Send(1), RT_ERROR_INVALID_ARG);
    EXPECT_EQ(Send(3), RT_ERROR_INVALID_STATE);
}

TEST_F(ConfPortTest, DataFlagThreeTakesTheDataConnectionAndTheRestTheCommandOne) {
    EXPECT_EQ(Send(3), RT_ERROR_INVALID_STATE);
    EXPECT_EQ(Send(1), RT_ERROR_INVALID_ARG);
    h.Run([&] {
        port->SetConnection(&command, 1);
        port->SetConnection(&data, 0);
    });
    struct Row {
        unsigned flag;
        FakeConfConnection* expected;
    };
    for (Row row : {Row{1, &command}, Row{2, &command}, Row{3, &data}, Row{13, &command}}) {
        // The fake's record keeps growing and command serves three of the four rows, so each row
        // compares with the count just before its own send.
        size_t before = row.expected->Sent().size();
        EXPECT_EQ(Send(row.flag), 0) << row.flag;
        EXPECT_EQ(row.expected->Sent().size(), before + 1) << row.flag;
    }
}

TEST_F(ConfPortTest, TransportArgumentsFollowTheConnectionKindAndThePath) {
    FakeConfConnection udpData{TransportAddress("127.0.0.1", 9301, NET_PROTOCOL_UDP),
                               kDatagramType};
    struct Row {
        const char* name;
        FakeConfConnection* conn;
        int reliable;
        unsigned flag;
        int sendNow;
        RtRudpReliability reliability;
        unsigned char channel;
        int lifetime;
    };
    // Of the queued rows only stream data is handed over with sendNow 1. Only the datagram row
    // gives up ordering and has lifetime 0 instead of -1. Flag 13 goes out with sendNow 1 on the
    // same command connection that flag 1 uses with 0.
    const Row rows[] = {
        {"command, queued", &command, 1, 1, 0, RT_RUDP_RELIABLE_ORDERED, 0, -1},
        {"stream data, queued", &data, 0, 3, 1, RT_RUDP_RELIABLE_ORDERED, 0, -1},
        {"datagram data, queued", &udpData, 0, 3, 0, RT_RUDP_RELIABLE, 0, 0},
        {"command, direct", &command, 1, 13, 1, RT_RUDP_RELIABLE_ORDERED, 0, -1},
    };
    for (const Row& row : rows) {
        // Each row starts from empty slots, since an occupied one would refuse the new connection.
        // The last row attaches only command, so udpData is already detached when this local goes
        // out of scope, which happens before TearDown runs.
        h.Run([&] {
            port->Destory();
            port->SetConnection(row.reliable ? row.conn : &command, 1);
            if (!row.reliable) port->SetConnection(row.conn, 0);
        });
        EXPECT_EQ(Send(row.flag), 0) << row.name;
        std::vector<conftest::SentBlock> sent = row.conn->Sent();
        ASSERT_FALSE(sent.empty()) << row.name;
        EXPECT_EQ(sent.back().sendNow, row.sendNow) << row.name;
        EXPECT_EQ(sent.back().reliability, row.reliability) << row.name;
        EXPECT_EQ(sent.back().channel, row.channel) << row.name;
        EXPECT_EQ(sent.back().lifetime, row.lifetime) << row.name;
    }
}

TEST_F(ConfPortTest, BlockedConnectionQueuesByPriorityAndRefusesTheDirectPath) {
    h.Run([&] { port->SetConnection(&command, 1); });
    command.sendResult = RT_ERROR_PARTIAL_DATA;
    EXPECT_EQ(Send(1, DP_LOW, 10, 'd'), 0);  // refused: back at the head, blocked
    EXPECT_EQ(Send(1, DP_NORMAL, 10, 'c'), 0);
    EXPECT_EQ(Send(1, DP_HIGH, 10, 'b'), 0);
    EXPECT_EQ(Send(1, DP_HIGHEST, 10, 'a'), 0);
    // The direct path does not queue: a blocked connection makes it fail at once, and the block
    // never shows up among those sent later.
    EXPECT_EQ(Send(13), RT_ERROR_INVALID_STATE);
    EXPECT_TRUE(command.Sent().empty());
    EXPECT_EQ(OnThread([&] { return (int)port->GetCommandConnection()->QueuedBlocks(3); }), 1);

    // The next refusal stops the drain with that block back at the head of its queue.
    h.Run([&] {
        command.sendResult = RT_OK;
        command.CanSendAgain();
    });
    // The blocks arrived as d, c, b, a and leave as a, b, c, d: priority decides, even over the
    // refused block that went back to the head of its own queue.
    std::vector<conftest::SentBlock> sent = command.Sent();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0].bytes[0], 'a');
    EXPECT_EQ(sent[1].bytes[0], 'b');
    EXPECT_EQ(sent[2].bytes[0], 'c');
    EXPECT_EQ(sent[3].bytes[0], 'd');

    command.sendResult = RT_ERROR_PARTIAL_DATA;
    EXPECT_EQ(Send(13), RT_ERROR_INVALID_STATE);  // refused: now blocked
    EXPECT_EQ(Send(1, DP_NORMAL, 10, 'e'), 0);
    EXPECT_EQ(Send(1, DP_NORMAL, 10, 'f'), 0);
    // The drain tries e, is refused and puts it back, so both blocks are still queued and the
    // connection stays blocked.
    h.Run([&] { command.CanSendAgain(); });  // still refusing
    EXPECT_EQ(OnThread([&] { return (int)port->GetCommandConnection()->QueuedBlocks(2); }), 2);
    EXPECT_EQ(OnThread([&] { return port->GetCommandConnection()->CanSend(); }), 0);
}

TEST_F(ConfPortTest, OnSendWhileSendingSendsNothingMore) {
    h.Run([&] { port->SetConnection(&command, 1); });
    EXPECT_EQ(Send(1), 0);
    h.Run([&] { command.CanSendAgain(); });
    EXPECT_EQ(command.Sent().size(), 1u);
}

// The limit is 10 * 1024 = 10240 bytes, which still passes quietly; one byte more draws the
// warning.
TEST_F(ConfPortTest, OnlyBlocksAboveTenKilobytesAreWarnedAboutAndAllAreSent) {
    h.Run([&] { port->SetConnection(&command, 1); });
    LogCapture log;
    EXPECT_EQ(Send(1, DP_HIGH, 10240), 0);
    EXPECT_FALSE(log.InfoHas("Send So Large Data"));
    EXPECT_EQ(Send(1, DP_HIGH, 10241), 0);
    EXPECT_TRUE(threadtest::WaitUntil([&] { return log.InfoHas("Send So Large Data"); }));
    EXPECT_EQ(command.Sent().size(), 2u);
}

TEST_F(ConfPortTest, ConnectionsAreSetUpForTheirRole) {
    FakeConfConnection udpData{TransportAddress("127.0.0.1", 9301, NET_PROTOCOL_UDP),
                               kDatagramType};
    h.Run([&] {
        port->SetConnection(&command, 1);
        port->SetConnection(&udpData, 0);
    });
    ASSERT_TRUE(command.HasOption(RT_OPT_TRANSPORT_MAX_SEND_BUFFER));
    // The data connection is moved onto its own transport, which reports loss to the
    // conference.
    EXPECT_EQ(udpData.Option(RT_OPT_LOWER_TRANSPORT), static_cast<void*>(&udpData.lower));
    // The option holds a void pointer, so the expected value is converted to IRtObserver first: a
    // base class's address can differ from that of the whole conference object.
    EXPECT_EQ(udpData.lower.Option(RT_OPT_TRANSPORT_OBSERVER),
              static_cast<void*>(static_cast<IRtObserver*>(h.conf)));
    h.Run([&] { port->Destory(); });  // before the local connection goes
}

TEST_F(ConfPortTest, ALostDataConnectionIsStillRemovedAndResetsTheDataStatus) {
    h.Run([&] {
        port->SetConnection(&command, 1);
        port->SetConnection(&data, 0);
    });
    // The close is raised on the network thread; Poke then lets the conference's thread handle it
    // before the reference count is read.
    nettest::OnNetwork([&] { data.PeerClose(); });
    h.Poke();
    EXPECT_EQ(data.refs, 0);
    size_t sentBefore = data.Sent().size();
    EXPECT_EQ(Send(3), 0);  // queued behind a connection that sends nothing more
    EXPECT_EQ(data.Sent().size(), sentBefore);
    h.Run([&] {
        // Losing the link drops the reference to the transport but leaves the slot filled, which
        // is why the send above was accepted. Only DestroyDataTransport empties the slot.
        EXPECT_TRUE(port->GetDataConnection().Get());
        port->DestroyDataTransport();
        EXPECT_FALSE(port->GetDataConnection().Get());
        EXPECT_EQ(h.conf->GetDataTransportStatus(), 0);
    });
}

}  // namespace
