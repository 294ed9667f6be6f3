/*
 * Checks how the flow control keeps its list of connections, when its timer is scheduled and whom
 * it serves at a tick. Registry owns a flow control of its own with matching lists of connections
 * and wires. A test adds a connection, registers it with InsertConn, may make a resend due, ticks,
 * then looks at that connection's wire. All of this runs inside OnNetwork, and the tests move the
 * clock only through Tick.
 */
#include "util/network/RtRudpFlowControl.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/LogCapture.h"
#include "support/RtRudpTestPair.h"

using namespace rudptest;
using nettest::OnNetwork;

namespace {

// Open connections with distinct addresses, each on a wire of its own; the clock stands still,
// so the flow control's own timer never fires and the test ticks it by hand.
class Registry {
public:
    Registry() {
        OnNetwork([this] { flowControl.reset(new CRtRudpFlowControl); });
    }
    ~Registry() {
        // The connections are closed and their references given back while the flow control that
        // may still list them exists; it is deleted last.
        OnNetwork([this] {
            for (Conn* conn : conns) {
                conn->Disconnect(0);
                conn->ReleaseReference();
            }
            flowControl.reset();
        });
    }

    // Opens a connection but leaves registration to the caller, so two with equal addresses can
    // coexist until InsertConn sees them. The reference taken here is the one the destructor gives
    // back.
    Conn* Add(unsigned short aPeerPort, unsigned short aLocalPort = 5000) {
        CRtAutoPtr<WireTransport> wire(new WireTransport);
        Conn* conn = new Conn(wire.Get(), ("127.0.0.1:" + std::to_string(aLocalPort)).c_str(),
                              ("127.0.0.1:" + std::to_string(aPeerPort)).c_str());
        conn->AddReference();
        conn->Open();
        conn->OpenWithSink(&sink);
        conns.push_back(conn);
        wires.push_back(wire);
        return conn;
    }
    // A message the peer never acknowledges, due for a resend at the next tick.
    void MakeDue(size_t aIndex) {
        Send(conns[aIndex], "due");
        // Whatever the send itself put on the wire is wiped, so that what Served finds later was
        // sent by the tick.
        wires[aIndex]->sent.clear();
    }
    void Tick() {
        clock.Advance(CRtTimeValue(1L, 0));
        flowControl->OnTimeout(clock.Now(), nullptr);
    }
    // Asking clears the record, so a second call reports only what was sent since the first.
    bool Served(size_t aIndex) {
        const bool sent = !wires[aIndex]->sent.empty();
        wires[aIndex]->sent.clear();
        return sent;
    }

    FakeClock clock;
    // One sink hears all connections, so its disconnects also reveal a connection closed by
    // mistake.
    Sink sink;
    std::unique_ptr<CRtRudpFlowControl> flowControl;
    // Entry i here and entry i of wires come from the same Add call; MakeDue and Served rely on
    // it.
    std::vector<Conn*> conns;
    std::vector<CRtAutoPtr<WireTransport> > wires;
};

}  // namespace

TEST(RtRudpFlowControl, TheTimerRunsExactlyWhileAConnectionIsRegistered) {
    Registry registry;
    OnNetwork([&] {
        CRtRudpFlowControl& flow = *registry.flowControl;
        EXPECT_FALSE(flow.IsTimerScheduled());
        flow.InsertConn(registry.Add(6001));
        EXPECT_TRUE(flow.IsTimerScheduled());
        flow.InsertConn(registry.Add(6002));
        EXPECT_TRUE(flow.IsTimerScheduled());
        EXPECT_EQ(2u, flow.GetConnCount());
        for (Conn* conn : registry.conns) conn->Disconnect(0);
        registry.Tick();
        EXPECT_EQ(0u, flow.GetConnCount());
        EXPECT_FALSE(flow.IsTimerScheduled());
    });
}

TEST(RtRudpFlowControl, EveryRegisteredConnectionIsServedOncePerTick) {
    Registry registry;
    OnNetwork([&] {
        for (unsigned short port = 6001; port <= 6003; ++port)
            registry.flowControl->InsertConn(registry.Add(port));
        for (size_t i = 0; i < 3; ++i) registry.MakeDue(i);
        registry.Tick();
        for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(registry.Served(i)) << i;
    });
}

TEST(RtRudpFlowControl, AClosedConnectionIsDroppedAndTheOneMovedIntoItsPlaceIsServedInTheSameTick) {
    Registry registry;
    OnNetwork([&] {
        Conn* closed = registry.Add(6001);
        registry.flowControl->InsertConn(closed);
        // The live connection stands behind the closed one, so a loop that stepped on after
        // refilling the vacated slot would skip it.
        registry.flowControl->InsertConn(registry.Add(6002));
        registry.MakeDue(1);
        closed->Disconnect(0);
        registry.Tick();
        EXPECT_EQ(1u, registry.flowControl->GetConnCount());
        EXPECT_TRUE(registry.Served(1));
    });
}

TEST(RtRudpFlowControl, ANewerConnectionWithTheSameAddressesReplacesTheOlderWith20024) {
    Registry registry;
    OnNetwork([&] {
        Conn* older = registry.Add(6001);
        Conn* newer = registry.Add(6001);
        registry.flowControl->InsertConn(older);
        LogCapture log;
        registry.flowControl->InsertConn(newer);
        EXPECT_TRUE(log.InfoHas("CRtRudpFlowControl::InsertConn, duplicated connection! conn1="));
        EXPECT_EQ(std::vector<int>{20024}, older->closedWith);
        EXPECT_EQ(std::vector<int>{20024}, registry.sink.disconnects);
        EXPECT_EQ(1u, registry.flowControl->GetConnCount());
        // Index 1 is the newer connection, the second one added.
        registry.MakeDue(1);
        registry.Tick();
        EXPECT_TRUE(registry.Served(1));
    });
}

TEST(RtRudpFlowControl, MoreThan1024ConnectionsAreAllKeptAndServed) {
    Registry registry;
    const size_t count = 1100;
    OnNetwork([&] {
        // Ports 10000 to 11099 keep the addresses distinct, so no insertion replaces another. Only
        // index 1099, well past 1024, is made due.
        for (size_t i = 0; i < count; ++i)
            registry.flowControl->InsertConn(registry.Add(static_cast<unsigned short>(10000 + i)));
        EXPECT_EQ(count, registry.flowControl->GetConnCount());
        registry.MakeDue(count - 1);
        registry.Tick();
        EXPECT_TRUE(registry.Served(count - 1));
    });
}
