// The flow control's pool goes when the flow control does, at the end of the process; every
// connection holding it must have given its packets back by then, registered or not. Its own
// executable, since releasing the process's flow control leaves no pool for later tests.
#include <gtest/gtest.h>

#include "support/RtRudpTestPair.h"
#include "util/network/RtRudpFlowControl.h"

using namespace rudptest;
using nettest::OnNetwork;

// A connection still in its handshake (or closed but referenced) is in no list of the flow
// control, yet holds packets from its pool: under AddressSanitizer a release that missed it is
// a use after free when the connection goes later.
TEST(RtRudpFlowControlRelease, ReleasesConnectionsThatHoldThePoolWithoutBeingRegistered) {
    CRtAutoPtr<WireTransport> wire(new WireTransport);
    Conn* conn = nullptr;
    OnNetwork([&] {
        conn = new Conn(wire.Get(), "127.0.0.1:5001", "127.0.0.1:5002");
        conn->AddReference();
        conn->Open();
        CRtMessageBlock data(5, "queue", 0, 5);
        ASSERT_EQ(0, conn->SendPdu(7, data, RT_RUDP_RELIABLE_ORDERED, 2, 0, -1, 1));
        ASSERT_FALSE(conn->IsReleased());
        ASSERT_EQ(0u, CRtRudpFlowControl::Instance()->GetConnCount());

        CRtRudpFlowControl::Instance()->Release();
        EXPECT_TRUE(conn->IsReleased());
        conn->Disconnect(0);
        conn->ReleaseReference();
    });
    OnNetwork([] {});
}
