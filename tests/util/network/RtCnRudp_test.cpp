/*
 * Drives a RUDP connection against a second one in memory. Each case builds a Pair of ends, a and
 * b, whose wires hold what was sent until the test delivers, decodes or discards it, so a loss is
 * simply a cleared wire. All calls on the ends run inside OnNetwork, and the pair's clock moves
 * only when a case advances it, in microseconds. Timer work is run by hand through RunSendCycle,
 * UpdateSending and OnTimer, except where a case waits for the connection's own cycle. Results are
 * read from the two sinks, the decoded packets and the captured log.
 */
#include "util/network/RtCnRudp.h"

#include <gtest/gtest.h>

#include <chrono>

#include "support/LogCapture.h"
#include "support/RtRudpTestPair.h"
#include "util/h/RtObserver.h"

using namespace rudptest;
using nettest::OnNetwork;
using nettest::WaitUntil;

namespace {

// Every packet the end sent since the last look, decoded.
std::vector<std::unique_ptr<Decoded>> TakeSent(WireTransport& aWire) {
    std::vector<std::unique_ptr<Decoded>> out;
    for (const std::string& datagram : aWire.sent) {
        out.emplace_back(new Decoded);
        Decode(datagram, *out.back());
    }
    // Taking the datagrams also removes them from the wire, so a later Deliver does not carry
    // them; a case that still wants the peer to have them must inject them itself.
    aWire.sent.clear();
    return out;
}

// Flattens the packets in the order they were sent, copying only the pointers. The packets stay
// with the decoded datagrams, so callers keep that list in a variable for as long as they use the
// result.
std::vector<RtRudpPacket*> Packets(const std::vector<std::unique_ptr<Decoded>>& aDatagrams) {
    std::vector<RtRudpPacket*> packets;
    for (const auto& datagram : aDatagrams)
        packets.insert(packets.end(), datagram->packets.begin(), datagram->packets.end());
    return packets;
}

}  // namespace

TEST(RtRudpConn, SendDataBeforeOpeningIsRefusedAndAnEmptyMessageSendsNothing) {
    Pair pair;
    OnNetwork([&] {
        // Puts the end back into a state before the open, where a send is refused with 10009 and
        // not queued for later.
        pair.a->SetStatusForTest(CRtRudpConn::STATUS_CONNREQ_SENT);
        EXPECT_EQ(10009, Send(pair.a, "abc"));
        pair.a->Open();
        LogCapture log;
        // An empty message returns 0 like a successful send; only the error in the log and the
        // unchanged buffer count tell that nothing was queued.
        EXPECT_EQ(0, Send(pair.a, ""));
        EXPECT_TRUE(log.ErrorHas("[RUDP] CRtRudpConn::SendBuffered, dataLen should not be 0!"));
        EXPECT_TRUE(pair.wireA->sent.empty());
        EXPECT_EQ(0u, pair.a->GetSendBufferInUse());
    });
}

TEST(RtRudpConn, OneMessageMayPassTheSendBufferThenSendsWaitForAcknowledgementsAndOnSend) {
    Pair pair;
    OnNetwork([&] {
        // The buffer is empty, so a message larger than its limit is still taken whole. From then
        // on even one byte is refused with 10013 until acknowledgements free the space.
        EXPECT_EQ(0, Send(pair.a, Bytes(10000)));
        EXPECT_EQ(10000u, pair.a->GetSendBufferInUse());
        EXPECT_EQ(10013, Send(pair.a, "x"));
        pair.Deliver();  // the receiver has it; its acknowledgements are still to come
        EXPECT_EQ(10013, Send(pair.a, "x"));
        // Arrival at the peer alone frees nothing: the sender counts its 10000 bytes as in use
        // until it has the acknowledgements, so OnSend must not have come yet.
        EXPECT_EQ(0, pair.sinkA.sendReady);
        pair.Settle();
        EXPECT_EQ(0u, pair.a->GetSendBufferInUse());
        // Two sends were refused, yet the sink is told just once that it may send again.
        EXPECT_EQ(1, pair.sinkA.sendReady);
        EXPECT_EQ(0, Send(pair.a, "x"));
        ASSERT_EQ(1u, pair.sinkB.messages.size());
        EXPECT_EQ(Bytes(10000), pair.sinkB.messages[0]);
    });
}

// No send cycle is run by the test and the clock stands still: only the cycle that follows the
// turn which brought the data can send its acknowledgement.
TEST(RtRudpConn, DataIsAcknowledgedAfterTheTurnThatBroughtItWithoutWaitingForATick) {
    Pair pair;
    // Several rounds, so that both phases of the pure-acknowledgement toggle are crossed.
    for (int round = 0; round < 4; ++round) {
        // Sending and delivering share one turn of the network thread, so the acknowledgement
        // cannot have left by the end of this block.
        OnNetwork([&] {
            EXPECT_EQ(0, Send(pair.a, "first"));
            EXPECT_EQ(0, Send(pair.a, "second"));
            pair.Deliver();
            EXPECT_TRUE(pair.wireB->sent.empty()) << "nothing leaves while the turn is handled";
        });
        bool acknowledged = false;
        // The wait goes back and forth between the test's thread and the network thread, which
        // gives the latter the chance to run its follow-up cycle. Each try then carries to a
        // whatever b has sent.
        ASSERT_TRUE(WaitUntil([&] {
            OnNetwork([&] {
                pair.Deliver();
                acknowledged = pair.a->GetSendBufferInUse() == 0;
            });
            return acknowledged;
        })) << "round "
            << round;
    }
    // Four rounds of two messages each make 8, none lost or repeated.
    OnNetwork([&] { EXPECT_EQ(8u, pair.sinkB.messages.size()); });
}

TEST(RtRudpConn, MessagesUpTo1163BytesGoWholeAndLongerOnesInFragmentsOf1157) {
    // 1163 bytes is the longest message that goes whole. One byte more is split into 1157 + 7, and
    // 3 * 1157 = 3471 divides evenly, with no empty fragment at the end.
    struct Case {
        size_t length;
        std::vector<unsigned> fragments;
    } cases[] = {{1163, {1163}}, {1164, {1157, 7}}, {3 * 1157, {1157, 1157, 1157}}};
    for (const Case& c : cases) {
        Pair pair;
        OnNetwork([&] {
            ASSERT_EQ(0, Send(pair.a, Bytes(c.length)));
            auto sent = TakeSent(*pair.wireA.Get());
            std::vector<RtRudpPacket*> packets = Packets(sent);
            ASSERT_EQ(c.fragments.size(), packets.size()) << c.length;
            EXPECT_EQ(c.fragments.size(), sent.size()) << "one fragment per datagram";
            for (size_t i = 0; i < packets.size(); ++i) {
                EXPECT_EQ(c.fragments[i], packets[i]->m_pData->GetChainedLength());
                // A whole message carries a split count of 0, not 1, which is how it differs from
                // a fragment; the message of 1164 bytes carries 2 in both its fragments.
                EXPECT_EQ(c.fragments.size() > 1 ? c.fragments.size() : 0u,
                          packets[i]->m_splitPacketCount);
                EXPECT_EQ(i, packets[i]->m_splitPacketIndex);
                EXPECT_EQ(i, packets[i]->m_messageNumber) << "each fragment numbered on its own";
            }
        });
    }
}

TEST(RtRudpConn, AKindPriorityOrChannelOutOfRangeIsTakenAsReliableOrderedMediumAndChannel0) {
    Pair pair;
    OnNetwork([&] {
        // Kind 7, priority 9 and channel 40 are all out of range. The send still succeeds, and the
        // packet on the wire shows the replacements, kind 4 and channel 0.
        ASSERT_EQ(0, Send(pair.a, "abc", 7, 9, 40));
        auto sent = TakeSent(*pair.wireA.Get());
        std::vector<RtRudpPacket*> packets = Packets(sent);
        ASSERT_EQ(1u, packets.size());
        EXPECT_EQ(4, packets[0]->m_reliability);
        EXPECT_EQ(0, packets[0]->m_orderingChannel);
    });
}

TEST(RtRudpConn, SetPingSeedsTheRoundTripAndTheResendTimeIsThreeRoundTripsWithinItsBounds) {
    // The resend time is rtt * 3 * 1000 microseconds, held between 10000 and 3000000. A ping of 79
    // gives 237000; 0 is raised to 10000; 2000 is first cut to a round trip of 1500, whose 4500000
    // is then cut to 3000000.
    struct Case {
        long long ms, rtt, resendUs;
    } cases[] = {{0, 0, 10000},      {10, 10, 30000},     {79, 79, 237000},
                 {120, 120, 360000}, {500, 500, 1500000}, {2000, 1500, 3000000}};
    Pair pair;
    OnNetwork([&] {
        // Before any ping is set the round trip counts as 100 ms, so the resend time starts at 100
        // * 3 * 1000 = 300000.
        EXPECT_EQ(100, pair.a->GetRtt());
        EXPECT_EQ(300000, pair.a->GetResendTime());
        for (const Case& c : cases) {
            pair.a->SetPing(c.ms);
            EXPECT_EQ(c.rtt, pair.a->GetRtt()) << c.ms;
            EXPECT_EQ(c.resendUs, pair.a->GetResendTime()) << c.ms;
        }
    });
}

TEST(RtRudpConn, AReliablePacketReceivedTwiceIsAcknowledgedTwiceAndDeliveredOnce) {
    Pair pair;
    OnNetwork([&] {
        std::unique_ptr<RtRudpPacket> packet(MakePacket(7, 2, 0, 0, "once"));
        const std::string datagram = Encode({packet.get()});
        for (int i = 0; i < 2; ++i) {
            // The same bytes come in twice, as when the first acknowledgement was lost. The copy
            // must be acknowledged again, or the sender would go on resending it, but must not
            // reach the sink again.
            Pair::Inject(pair.b, datagram);
            // Alone, acknowledgements go out on every second build.
            pair.b->UpdateSending(pair.Now(), 1);
            pair.b->UpdateSending(pair.Now(), 1);
        }
        EXPECT_EQ(std::vector<std::string>{"once"}, pair.sinkB.messages);
        // E3 00 00: the acknowledgement of message 0 alone, sent for each copy.
        ASSERT_EQ(2u, pair.wireB->sent.size());
        for (const std::string& ack : pair.wireB->sent)
            EXPECT_EQ(std::string("\xE3\x00\x00", 3), ack);
    });
}

TEST(RtRudpConn, IndexesArrivingAs0Then2Then1AreDeliveredAsTheirKindSays) {
    struct Case {
        int reliability;
        std::vector<std::string> delivered;
    } cases[] = {{4, {"0", "1", "2"}}, {3, {"0", "2"}}, {2, {"0", "2", "1"}}, {1, {"0", "2"}}};
    for (const Case& c : cases) {
        Pair pair;
        OnNetwork([&] {
            // Message numbers follow arrival, 0, 1, 2, while the indexes run 0, 2, 1. With no hole
            // in the numbers, only the handling of the index decides what is delivered.
            unsigned short number = 0;
            for (unsigned short index : {0, 2, 1}) {
                std::unique_ptr<RtRudpPacket> packet(
                    MakePacket(7, c.reliability, number++, index, std::to_string(index), 5));
                Pair::Inject(pair.b, Encode({packet.get()}));
            }
            EXPECT_EQ(c.delivered, pair.sinkB.messages) << "kind " << c.reliability;
        });
    }
}

TEST(RtRudpConn, AHoleInTheMessageNumbersIsGivenUpAfterTenSeconds) {
    Pair pair;
    OnNetwork([&] {
        // Kind 2 needs no order, so "1" is delivered although number 0 is still missing; the hole
        // matters only for telling late packets from repeated ones.
        std::unique_ptr<RtRudpPacket> one(MakePacket(7, 2, 1, 0, "1"));
        std::unique_ptr<RtRudpPacket> two(MakePacket(7, 2, 2, 0, "2"));
        std::unique_ptr<RtRudpPacket> zero(MakePacket(7, 2, 0, 0, "0"));
        pair.b->UpdateSending(pair.Now(), 1);
        Pair::Inject(pair.b, Encode({one.get()}));
        // One microsecond more than ten seconds, so that the hole left by number 0 is past its
        // time when number 2 arrives.
        pair.Advance(10000001);
        pair.b->UpdateSending(pair.Now(), 1);
        Pair::Inject(pair.b, Encode({two.get()}));   // number 0 is given up here
        Pair::Inject(pair.b, Encode({zero.get()}));  // now an old number: dropped
        EXPECT_EQ((std::vector<std::string>{"1", "2"}), pair.sinkB.messages);
        EXPECT_EQ(1, pair.b->GetReceiveDropCount());
    });
}

TEST(RtRudpConn, NothingReceivedForThreeMinutesClosesTheConnectionOnTheNextTick) {
    Pair pair;
    OnNetwork([&] {
        // 179 s of silence is still within the three minutes; the 2 s added below make 181 s and
        // pass them.
        pair.Advance(179 * 1000000LL);
        pair.a->RunSendCycle(pair.Now());
        pair.a->OnTimer(nullptr);
        EXPECT_TRUE(pair.a->closedWith.empty());
        pair.Advance(2 * 1000000LL);
        pair.a->RunSendCycle(pair.Now());
        LogCapture log;
        pair.a->OnTimer(nullptr);
        EXPECT_EQ(std::vector<int>{20024}, pair.a->closedWith);
        EXPECT_EQ(std::vector<int>{20024}, pair.sinkA.disconnects);
        EXPECT_TRUE(log.InfoHas("CRtRudpConn::OnTimer, connection lost! Long time no packet!"));
    });
}

TEST(RtRudpConn, NoAcknowledgementForThreeMinutesClosesTheSenderFromItsSendCycle) {
    Pair pair;
    OnNetwork([&] {
        ASSERT_EQ(0, Send(pair.a, "lost"));
        long long resendAfterWatchdog = 0;
        // OnTimer is not called here, so the close can only come from the send cycle. The loop
        // stops at the close and allows one second beyond the 180.
        for (int second = 1; second <= 181 && pair.a->closedWith.empty(); ++second) {
            pair.Advance(1000000);
            pair.a->RunSendCycle(pair.Now());
            if (second == 6) resendAfterWatchdog = pair.a->GetResendTime();
        }
        // 4500000 lies above the 3000000 at which a time derived from the ping is capped, so the
        // growth must come from the silence.
        EXPECT_GT(resendAfterWatchdog, 4500000) << "the resend time follows the silence";
        EXPECT_EQ(std::vector<int>{20024}, pair.a->closedWith);
    });
}

TEST(RtRudpConn, AnAcknowledgementOfTheWholeNumberSpaceVisitsOnlyTheOutstandingNumbers) {
    Pair pair;
    OnNetwork([&] {
        // Room for all 100 messages at once: 100 * 100 bytes are 10000, which would otherwise
        // block the sends partway.
        uint32_t big = 1 << 20;
        pair.a->SetOption(RT_OPT_TRANSPORT_MAX_SEND_BUFFER, &big);
        for (int i = 0; i < 100; ++i) ASSERT_EQ(0, Send(pair.a, Bytes(100, i), 2));
        ASSERT_EQ(10000u, pair.a->GetSendBufferInUse());
        // As many full-span ranges as a datagram holds: 65536 look-ups each if walked number
        // by number.
        std::vector<std::pair<unsigned, unsigned>> ranges(280, {0, 65535});
        const std::string flood = EncodeAcks(ranges);
        ASSERT_LT(flood.size(), 1200u);
        const auto start = std::chrono::steady_clock::now();
        // The first datagram frees everything. The other 99 repeat acknowledgements for numbers no
        // longer outstanding and must not reduce the buffer count again.
        for (int i = 0; i < 100; ++i) Pair::Inject(pair.a, flood);
        const auto elapsed = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(0u, pair.a->GetSendBufferInUse()) << "each of the 100 acknowledged once";
        // Measured on the real steady clock, since the pair's own clock stands still and would
        // show no time passing.
        EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count(), 500);
    });
}

TEST(RtRudpConn, DisconnectSendsWhatIsQueuedAndAShutdownThatThePeerReportsAs20022) {
    Pair pair;
    OnNetwork([&] {
        ASSERT_EQ(0, Send(pair.a, "last words"));
        pair.a->Disconnect(0);
        EXPECT_TRUE(pair.a->IsReleased());
        auto sent = TakeSent(*pair.wireA.Get());
        std::vector<RtRudpPacket*> packets = Packets(sent);
        // The queued message (type 7) leaves before the shutdown (type 3); the other way round the
        // peer would close without having received it.
        ASSERT_EQ(2u, packets.size());
        EXPECT_EQ(7, packets[0]->m_pduType);
        EXPECT_EQ(3, packets[1]->m_pduType);
        // TakeSent has emptied the wire, so the decoded packets are encoded again and injected
        // into b by hand, in the order they were sent.
        for (const auto& datagram : sent) {
            std::string bytes;
            BitStream out;
            out.Write0();
            CRtRudpPacketCoder coder(nullptr);
            for (RtRudpPacket* packet : datagram->packets)
                coder.WriteToBitStreamFromInternalPacket(&out, packet);
            Pair::Inject(pair.b, std::string(reinterpret_cast<const char*>(out.GetData()),
                                             out.GetNumberOfBytesUsed()));
        }
        EXPECT_EQ(std::vector<std::string>{"last words"}, pair.sinkB.messages);
        EXPECT_EQ(std::vector<int>{20022}, pair.sinkB.disconnects);
        EXPECT_TRUE(pair.sinkA.disconnects.empty())
            << "no callback after the user's own Disconnect";
    });
}

TEST(RtRudpConn, AnOrderedPacketDroppedAfterItsResendLimitLeavesItsChannelWaiting) {
    Pair pair;
    OnNetwork([&] {
        // The last argument is the resend limit: this message on channel 3 may be resent once and
        // is then dropped, leaving its place in the channel's order unfilled.
        ASSERT_EQ(0, Send(pair.a, "first", 4, 2, 3, 1));
        pair.wireA->sent.clear();  // lost
        for (int i = 0; i < 10; ++i) {
            pair.Advance(1000000);
            pair.a->RunSendCycle(pair.Now());
            pair.wireA->sent.clear();  // every resend lost too
        }
        // These go out on the same channel behind the dropped message, so b receives all 40 but
        // can hand none over; the log below reports them as size=40.
        for (int i = 0; i < 40; ++i) ASSERT_EQ(0, Send(pair.a, "later", 4, 2, 3));
        pair.Deliver();
        EXPECT_TRUE(pair.sinkB.messages.empty());
        LogCapture log;
        pair.b->OnTimer(nullptr);
        EXPECT_TRUE(log.InfoHas(
            "CRtRudpConn::OnTimer, too many out-of-ordered packets! channel=3 size=40"));
    });
}

TEST(RtRudpConn, ManyResendDropsRaiseTheResendBonusAndQuietPeriodsLowerItToOne) {
    Pair pair;
    class Observer : public IRtObserver {
    public:
        int OnObserve(const char* aTopic, void*) override {
            topics.push_back(aTopic);
            return 0;
        }
        std::vector<std::string> topics;
    } observer;
    OnNetwork([&] {
        pair.a->SetOption(RT_OPT_TRANSPORT_OBSERVER, &observer);
        uint32_t big = 1 << 20;
        pair.a->SetOption(RT_OPT_TRANSPORT_MAX_SEND_BUFFER, &big);
        // Makes one period of losses: every message has a resend limit of 0 and no copy reaches b,
        // so each one ends as a drop that the next OnTimer counts.
        auto dropMany = [&](int aCount) {
            for (int i = 0; i < aCount; ++i) Send(pair.a, "x", 2, 2, 0, 0);
            // The bonus adds resends to the limit of 0; every copy is lost.
            for (int cycle = 0; cycle < 4; ++cycle) {
                pair.Advance(1000000);
                pair.a->RunSendCycle(pair.Now());
                pair.wireA->sent.clear();
            }
        };
        LogCapture log;
        // Each period of 30 drops raises the bonus by one, and the log gives the value before the
        // step: inc=0, then inc=1, which leaves it at 2.
        for (int period = 0; period < 2; ++period) {
            dropMany(30);
            pair.a->OnTimer(nullptr);
        }
        EXPECT_TRUE(log.InfoHas("Add resend time, inc=0 m_sendDropPackets=30"));
        EXPECT_TRUE(log.InfoHas("Add resend time, inc=1 m_sendDropPackets=30"));
        // With the bonus at 2, heavy drops in two periods make one report.
        for (int period = 0; period < 2; ++period) {
            dropMany(80);
            pair.a->OnTimer(nullptr);
        }
        EXPECT_EQ(std::vector<std::string>{"RUDP"}, observer.topics);
        // Two periods without drops. The first lowers the bonus from 2 to 1; the second leaves it
        // there, so no line with inc=1 may appear.
        pair.a->OnTimer(nullptr);
        pair.a->OnTimer(nullptr);
        EXPECT_TRUE(log.InfoHas("Reduce resend time, inc=2"));
        EXPECT_FALSE(log.InfoHas("Reduce resend time, inc=1"));
    });
}

TEST(RtRudpConn, AKeepAliveGoesOutOnATickOnlyWhenNoUserDataWasSentSinceTheLastOne) {
    Pair pair;
    OnNetwork([&] {
        pair.a->NeedKeepAlive(1);
        ASSERT_EQ(0, Send(pair.a, "data"));
        pair.wireA->sent.clear();
        // This tick falls after user data, so it asks for no keep-alive. The next has had no data
        // since this one and does.
        pair.a->OnTimer(nullptr);
        pair.a->UpdateSending(pair.Now(), 0);
        EXPECT_TRUE(pair.wireA->sent.empty());
        pair.a->OnTimer(nullptr);
        pair.a->UpdateSending(pair.Now(), 0);
        auto sent = TakeSent(*pair.wireA.Get());
        std::vector<RtRudpPacket*> packets = Packets(sent);
        // The clock has not moved, so "data" is not yet due for a resend and the keep-alive is the
        // only packet.
        ASSERT_EQ(1u, packets.size());
        EXPECT_EQ(4, packets[0]->m_pduType);
        EXPECT_EQ(2, packets[0]->m_reliability);
    });
}
