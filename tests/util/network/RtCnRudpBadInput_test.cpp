// Everything in a datagram is the peer's word: these feed a connection what a broken or hostile
// peer could send and check that it is dropped or ends the connection, and never more.
#include <gtest/gtest.h>

#include "support/LogCapture.h"
#include "support/RtRudpTestPair.h"

using namespace rudptest;
using nettest::OnNetwork;

namespace {

// Builds one piece of a split message, with the split fields set by hand so that tests can make
// them contradict each other. The caller owns the packet; reliability 2 is a reliable kind, 0 an
// unreliable one.
RtRudpPacket* Fragment(unsigned short aNumber, unsigned short aId, unsigned short aIndex,
                       unsigned short aCount, const std::string& aPayload, int aReliability = 2) {
    RtRudpPacket* packet = MakePacket(7, aReliability, aNumber, 0, aPayload);
    packet->m_splitPacketId = aId;
    packet->m_splitPacketIndex = aIndex;
    packet->m_splitPacketCount = aCount;
    return packet;
}

// Takes ownership of the packet and frees it once it is encoded, so a Fragment() can be passed in
// directly.
std::string Datagram(RtRudpPacket* aPacket) {
    std::unique_ptr<RtRudpPacket> owned(aPacket);
    return Encode({aPacket});
}

}  // namespace

// Feeds b each proper prefix of a good datagram from three bytes up, so the cut falls in turn
// inside the acknowledgements, the whole packet and the fragment.
TEST(RtRudpConnBadInput, EveryCutOfAValidDatagramIsDroppedWithoutHarm) {
    Pair pair;
    OnNetwork([&] {
        uint32_t big = 1 << 20;
        pair.a->SetOption(RT_OPT_TRANSPORT_MAX_SEND_BUFFER, &big);
        // A datagram with acknowledgements, a whole packet and a fragment.
        std::unique_ptr<RtRudpPacket> whole(MakePacket(7, 4, 0, 0, "whole"));
        std::unique_ptr<RtRudpPacket> part(Fragment(1, 9, 0, 2, std::string(300, 'f')));
        BitStream out;
        // The leading bit says that an acknowledgement section comes before the packets.
        out.Write1();
        RangeList<unsigned short> acks;
        acks.Insert(0);
        acks.Insert(1);
        acks.Serialize(&out, 1000, false);
        CRtRudpPacketCoder coder(nullptr);
        coder.WriteToBitStreamFromInternalPacket(&out, whole.get());
        coder.WriteToBitStreamFromInternalPacket(&out, part.get());
        const std::string datagram(reinterpret_cast<const char*>(out.GetData()),
                                   out.GetNumberOfBytesUsed());
        for (size_t cut = 3; cut < datagram.size(); ++cut)
            Pair::Inject(pair.b, datagram.substr(0, cut));
        EXPECT_EQ(CRtRudpConn::CS_HANDSHAKE_OK, pair.b->GetStatus());
        // A cut behind the first packet may still deliver it, so "whole" is allowed; a shortened
        // text, or anything made from the fragment, is not.
        for (const std::string& message : pair.sinkB.messages) EXPECT_EQ("whole", message);
    });
}

TEST(RtRudpConnBadInput, MalformedDatagramsAreDroppedAndTheConnectionStaysOpen) {
    struct Case {
        const char* what;
        std::string datagram;
    };
    std::vector<Case> cases;
    // A range whose highest is below its lowest, in front of a packet: nothing of it is taken.
    {
        // Written by hand because the range goes from 5 down to 3. The packet behind it is well
        // formed, so an empty sink shows that the bad range costs the entire datagram.
        BitStream out;
        out.Write1();
        out.WriteCompressed(static_cast<unsigned short>(1));
        out.Write(false);
        out.Write(static_cast<unsigned short>(5));
        out.Write(static_cast<unsigned short>(3));
        std::unique_ptr<RtRudpPacket> packet(MakePacket(7, 2, 0, 0, "behind a bad range"));
        CRtRudpPacketCoder(nullptr).WriteToBitStreamFromInternalPacket(&out, packet.get());
        cases.push_back({"backward range", std::string(reinterpret_cast<const char*>(out.GetData()),
                                                       out.GetNumberOfBytesUsed())});
    }
    // A section claiming more ranges than follow.
    cases.push_back({"range count beyond the data", std::string("\xE5\x05\x00", 3)});
    // Kinds 5 to 7 do not exist: type 7, kind bits 101 / 110 / 111, then length 0.
    cases.push_back({"kind 5", std::string("\x03\xD4\x00", 3)});
    // The length is given explicitly because the literal contains a zero byte, at which a string
    // built from the bare pointer would end.
    cases.push_back({"kind 7", std::string("\x03\xDC\x00", 3)});
    // A payload length of 1500.
    {
        BitStream out;
        out.Write0();
        out.Write(static_cast<unsigned char>(7));
        const unsigned char kind = 0;
        out.WriteBits(&kind, 3, true);
        out.Write(false);
        // The header announces 1500 bytes and the datagram ends right after it.
        out.WriteCompressed(static_cast<unsigned short>(1500));
        cases.push_back({"length 1500", std::string(reinterpret_cast<const char*>(out.GetData()),
                                                    out.GetNumberOfBytesUsed())});
    }
    // All cases go to the same connection, so damage left behind by one of them would also show in
    // those after it.
    Pair pair;
    OnNetwork([&] {
        for (const Case& c : cases) {
            // A new capture for each case keeps an earlier case's log line from satisfying the
            // check.
            LogCapture log;
            Pair::Inject(pair.b, c.datagram);
            EXPECT_EQ(CRtRudpConn::CS_HANDSHAKE_OK, pair.b->GetStatus()) << c.what;
            EXPECT_TRUE(pair.sinkB.messages.empty()) << c.what;
            EXPECT_TRUE(log.InfoHas("[RUDP] ")) << c.what << ": a log line";
        }
    });
}

TEST(RtRudpConnBadInput, AcknowledgementsOfNumbersNeverSentChangeNothing) {
    Pair pair;
    OnNetwork([&] {
        ASSERT_EQ(0, Send(pair.a, "pending"));
        // The range covers every 16-bit number except 0, the one in use, so the 7 bytes of
        // "pending" must stay in the buffer. The exact acknowledgement that follows shows that the
        // bad one did not spoil the bookkeeping.
        Pair::Inject(pair.a, EncodeAcks({{1, 65535}}));
        EXPECT_EQ(7u, pair.a->GetSendBufferInUse()) << "number 0 is still outstanding";
        Pair::Inject(pair.a, EncodeAcks({{0, 0}}));
        EXPECT_EQ(0u, pair.a->GetSendBufferInUse());
    });
}

TEST(RtRudpConnBadInput, FragmentsThatDisagreeWithTheirMessageAreDropped) {
    Pair pair;
    OnNetwork([&] {
        LogCapture log;
        // Sets the terms for message 4: three fragments, reliable, index 0 held. The next three
        // each break one of them, under message numbers of their own so that none can pass for a
        // repeated packet.
        Pair::Inject(pair.b, Datagram(Fragment(0, 4, 0, 3, "a")));
        Pair::Inject(pair.b, Datagram(Fragment(1, 4, 1, 2, "b")));     // another count
        Pair::Inject(pair.b, Datagram(Fragment(2, 4, 1, 3, "b", 0)));  // another kind
        Pair::Inject(pair.b, Datagram(Fragment(3, 4, 0, 3, "A")));     // an index held already
        EXPECT_TRUE(pair.sinkB.messages.empty());
        EXPECT_TRUE(log.InfoHas("CRtRudpSplitReassembly::Store, fragment does not fit!"));
        // The missing pieces come in reverse order and are joined by index. The result is "abc"
        // and not "Abc", so the first fragment stored at an index stays.
        Pair::Inject(pair.b, Datagram(Fragment(4, 4, 2, 3, "c")));
        Pair::Inject(pair.b, Datagram(Fragment(5, 4, 1, 3, "b")));
        EXPECT_EQ(std::vector<std::string>{"abc"}, pair.sinkB.messages);
        EXPECT_EQ(CRtRudpConn::CS_HANDSHAKE_OK, pair.b->GetStatus());
    });
}

TEST(RtRudpConnBadInput, UnreliableFragmentsExpireAfterTenSecondsAndReliableOnesAfterTheIdleTime) {
    Pair pair;
    OnNetwork([&] {
        // Both halves carry number 0. The unreliable one must not use it up, or "r" would be
        // dropped as a repeat and "rR" could never be completed.
        Pair::Inject(pair.b, Datagram(Fragment(0, 1, 0, 2, "u", 0)));
        Pair::Inject(pair.b, Datagram(Fragment(0, 2, 0, 2, "r", 2)));
        // One microsecond past the ten seconds, still short of what a reliable fragment is given.
        pair.Advance(10000001);
        pair.b->UpdateSending(pair.Now(), 0);  // the receive side's clock
        Pair::Inject(pair.b, Datagram(Fragment(1, 1, 1, 2, "U", 0)));
        Pair::Inject(pair.b, Datagram(Fragment(1, 2, 1, 2, "R", 2)));
        EXPECT_EQ(std::vector<std::string>{"rR"}, pair.sinkB.messages)
            << "the unreliable message lost its first half to the clean-up";
        Pair::Inject(pair.b, Datagram(Fragment(2, 3, 0, 2, "x", 2)));
        pair.Advance(CRtRudpConn::kIdleTimeoutUs + 1);
        pair.b->UpdateSending(pair.Now(), 0);
        // With "x" expired, "y" has nothing to join, so the count stays at the one message
        // delivered before.
        Pair::Inject(pair.b, Datagram(Fragment(3, 3, 1, 2, "y", 2)));
        EXPECT_EQ(1u, pair.sinkB.messages.size()) << "a reliable message stalled that long expires";
    });
}

TEST(RtRudpConnBadInput, MoreFragmentsThanTheCapEndTheConnectionWith20021) {
    Pair pair;
    OnNetwork([&] {
        LogCapture log;
        const std::string payload(1400, 'p');
        // Each message waits forever for its second fragment.
        for (unsigned short id = 0; id < 13000 && pair.b->GetStatus() != CRtConnBase::STATUS_CLOSED;
             ++id)
            Pair::Inject(pair.b, Datagram(Fragment(id, id, 0, 2, payload)));
        // Comparing the whole list also checks that the connection closed once and not again for
        // later fragments.
        EXPECT_EQ(std::vector<int>{20021}, pair.b->closedWith);
        EXPECT_TRUE(log.InfoHas("peer makes us hold too many fragments!"));
    });
}

TEST(RtRudpConnBadInput, MoreOutOfOrderMessagesThanTheCapEndTheConnectionWith20021) {
    Pair pair;
    OnNetwork([&] {
        const std::string payload(1400, 'o');
        // Index 0 never comes, so everything after it waits.
        for (unsigned short n = 1; n < 13000 && pair.b->GetStatus() != CRtConnBase::STATUS_CLOSED;
             ++n) {
            // These messages are complete, unlike the fragments above; they are held only because
            // kind 4 is delivered in order and the count starts at 1. Encode does not free the
            // packet, so the test owns it.
            std::unique_ptr<RtRudpPacket> packet(MakePacket(7, 4, n, n, payload));
            Pair::Inject(pair.b, Encode({packet.get()}));
        }
        EXPECT_EQ(std::vector<int>{20021}, pair.b->closedWith);
    });
}

TEST(RtRudpConnBadInput, AnOrderedMessageOlderThanTheOneAwaitedIsLoggedAndDropped) {
    Pair pair;
    OnNetwork([&] {
        for (unsigned short n = 0; n < 3; ++n) {
            std::unique_ptr<RtRudpPacket> packet(MakePacket(7, 4, n, n, std::to_string(n)));
            Pair::Inject(pair.b, Encode({packet.get()}));
        }
        LogCapture log;
        // The message number 3 is new but the order index 1 was already delivered, so only the
        // ordering check can catch it, not the one for repeated numbers.
        std::unique_ptr<RtRudpPacket> stale(MakePacket(7, 4, 3, 1, "stale"));
        Pair::Inject(pair.b, Encode({stale.get()}));
        EXPECT_TRUE(log.ErrorHas("CRtRudpConn::OnReceive_i, waitingOrderId 3 while getting 1"));
        // Index 3 is the one awaited. Its delivery shows that the stale message did not move the
        // expected index.
        std::unique_ptr<RtRudpPacket> next(MakePacket(7, 4, 4, 3, "3"));
        Pair::Inject(pair.b, Encode({next.get()}));
        EXPECT_EQ((std::vector<std::string>{"0", "1", "2", "3"}), pair.sinkB.messages);
    });
}

TEST(RtRudpConnBadInput, AnUndefinedPduTypeIsDroppedWhenOpenAndEndsAHandshakeWith20021) {
    Pair pair;
    OnNetwork([&] {
        LogCapture log;
        std::unique_ptr<RtRudpPacket> odd(MakePacket(9, 2, 0, 0, "?"));
        Pair::Inject(pair.b, Encode({odd.get()}));
        EXPECT_TRUE(log.InfoHas("CRtRudpConn::HandleReceivedPacket, unknown pdu! type=9 state=5"));
        EXPECT_EQ(CRtRudpConn::CS_HANDSHAKE_OK, pair.b->GetStatus());
        // Puts the open connection back into a handshake state, where the same unknown type is
        // fatal. The second packet takes number 1 so that it cannot be mistaken for a repeat of
        // the first.
        pair.b->SetStatusForTest(CRtRudpConn::STATUS_SYNC_ECHOED);
        std::unique_ptr<RtRudpPacket> again(MakePacket(9, 2, 1, 0, "?"));
        Pair::Inject(pair.b, Encode({again.get()}));
        EXPECT_EQ(std::vector<int>{20021}, pair.b->closedWith);
    });
}

TEST(RtRudpConnBadInput, AMessageTooLongToCarryIsRefusedWith10008) {
    Pair pair;
    OnNetwork([&] {
        // One byte over the limit. The message is refused as a whole, so none of it may be left in
        // the send buffer.
        EXPECT_EQ(10008, Send(pair.a, std::string(CRtRudpConn::kMaxMessageBytes + 1, 'l')));
        EXPECT_EQ(0u, pair.a->GetSendBufferInUse());
        int tiny = 64;
        EXPECT_EQ(10008, pair.a->SetOption(RT_OPT_TRANSPORT_MAX_DATAGRAM_SIZE, &tiny))
            << "a size that leaves no room for fragments";
    });
}

TEST(RtRudpConnBadInput, AChainedDatagramIsRefused) {
    Pair pair;
    OnNetwork([&] {
        LogCapture log;
        // Three bytes in the top block and two in the one appended give the lengths 5 and 3 in the
        // log line. The connection takes a datagram only in one contiguous block.
        CRtMessageBlock* chain = Block("\x03\x86\x40");
        chain->Append(Block("hi"));
        pair.b->OnReceive(*chain, nullptr, nullptr);
        // OnReceive leaves the blocks to its caller, and this frees the appended one along with
        // the first.
        chain->DestroyChained();
        EXPECT_TRUE(log.ErrorHas("CRtRudpConn::OnReceive_i, unexpected! chainlen=5 topLen=3"));
        EXPECT_TRUE(pair.sinkB.messages.empty());
    });
}
