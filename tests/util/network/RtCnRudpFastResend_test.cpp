// Loss recovery on the fake clock, over the in-memory wire: a datagram the acknowledgements show
// missing goes again about one round trip after it was sent, not after a floor of tens of
// milliseconds; one that is only late is neither resent nor holds the send buffer; one whose
// acknowledgement was lost is not resent either, since the next acknowledgements repeat it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "support/RtRudpTestPair.h"
#include "util/network/RangeList.h"

using namespace rudptest;
using nettest::OnNetwork;

namespace {

// The message numbers the datagram acknowledges.
std::vector<unsigned> Acknowledged(const std::string& aDatagram) {
    BitStream in(reinterpret_cast<unsigned char*>(const_cast<char*>(aDatagram.data())),
                 static_cast<unsigned>(aDatagram.size()), false);
    bool hasAcks = false;
    RangeList<unsigned short> acks;
    std::vector<unsigned> numbers;
    if (!in.Read(hasAcks) || !hasAcks || !acks.Deserialize(&in)) return numbers;
    for (const RangeNode<unsigned short>& range : acks)
        for (unsigned n = range.m_lowest; n <= range.m_highest; ++n) numbers.push_back(n);
    return numbers;
}

class FastResend : public testing::Test {
protected:
    // Hands the datagrams to the end as if they had crossed the wire.
    static void Arrive(Conn* aTo, const std::deque<std::string>& aDatagrams) {
        for (const std::string& datagram : aDatagrams) Pair::Inject(aTo, datagram);
    }
    std::deque<std::string> Take(WireTransport& aWire) {
        std::deque<std::string> taken;
        taken.swap(aWire.sent);
        return taken;
    }
    // The receiver's acknowledgements of what it has, on their way back: alone they go out on
    // every second build, so it builds twice.
    std::deque<std::string> AcksOfB() {
        pair.b->UpdateSending(pair.Now(), 1);
        pair.b->UpdateSending(pair.Now(), 1);
        return Take(*pair.wireB.Get());
    }
    // One message from a and its acknowledgement, each way taking half of aRoundTripUs.
    void RoundTrip(long long aRoundTripUs) {
        ASSERT_EQ(0, Send(pair.a, "warm"));
        std::deque<std::string> data = Take(*pair.wireA.Get());
        pair.Advance(aRoundTripUs / 2);
        Arrive(pair.b, data);
        std::deque<std::string> acks = AcksOfB();
        pair.Advance(aRoundTripUs - aRoundTripUs / 2);
        Arrive(pair.a, acks);
    }
    // Sends the messages 10 µs apart; the datagrams they went in.
    std::vector<std::string> SendApart(const std::vector<std::string>& aMessages) {
        std::vector<std::string> datagrams;
        for (const std::string& message : aMessages) {
            EXPECT_EQ(0, Send(pair.a, message));
            std::deque<std::string> sent = Take(*pair.wireA.Get());
            EXPECT_EQ(1u, sent.size());
            datagrams.insert(datagrams.end(), sent.begin(), sent.end());
            pair.Advance(10);
        }
        return datagrams;
    }

    // Sends m0, m1 and m2 10 µs apart; m0 is lost, m1 and m2 arrive a little under half of
    // aRoundTripUs later and their acknowledgements reach a after another half.
    void LoseTheFirstOfThree(long long aRoundTripUs) {
        std::vector<std::string> datagrams = SendApart({"m0", "m1", "m2"});
        pair.Advance(aRoundTripUs / 2 - 30);
        Arrive(pair.b, {datagrams[1], datagrams[2]});
        std::deque<std::string> acks = AcksOfB();
        pair.Advance(aRoundTripUs / 2);
        Arrive(pair.a, acks);
    }

    // Runs a's send cycles every 10 µs, as the reactor's turns would, until it sends something
    // or 90 ms have passed since aSince; what it sent.
    std::deque<std::string> CycleUntilSent(long long aSince) {
        std::deque<std::string> sent;
        while (sent.empty() && pair.Now() - aSince < 90000) {
            pair.a->RunSendCycle(pair.Now());
            sent = Take(*pair.wireA.Get());
            if (sent.empty()) pair.Advance(10);
        }
        return sent;
    }

    Pair pair;
};

}  // namespace

TEST_F(FastResend, ADatagramTheAcknowledgementsShowMissingGoesAgainWithinAboutOneRoundTrip) {
    const long long kRoundTripUs = 300;
    OnNetwork([&] {
        for (int i = 0; i < 12; ++i) RoundTrip(kRoundTripUs);
        ASSERT_EQ(300, pair.a->GetRoundTrip().GetSmoothedUs());
        pair.sinkB.messages.clear();

        const long long sentAt = pair.Now();
        LoseTheFirstOfThree(kRoundTripUs);

        const std::deque<std::string> resent = CycleUntilSent(sentAt);
        EXPECT_EQ(std::vector<std::string>{"m0"}, Payloads(resent)) << "only the lost one again";
        EXPECT_LE(pair.Now() - sentAt, 2 * kRoundTripUs) << "resent after " << pair.Now() - sentAt;

        // The copy arrives; its acknowledgement comes back a 30 ms step later.
        Arrive(pair.b, resent);
        pair.Settle();
        EXPECT_EQ((std::vector<std::string>{"m0", "m1", "m2"}), pair.sinkB.messages);
        EXPECT_EQ(0u, pair.a->GetSendBufferInUse());
        // A resent packet's acknowledgement may answer either copy, so it is no sample.
        EXPECT_NEAR(300, pair.a->GetRoundTrip().GetSmoothedUs(), 30);
    });
}

// One round trip of 20 ms among ones of 0.3 ms, as when the network thread wakes late: the path
// still keeps its order, so a packet that a later one overtakes afterwards is lost and goes
// again within about a round trip, not after the long one.
TEST_F(FastResend, ALongRoundTripInOrderDoesNotHoldBackTheResendOfALaterLoss) {
    const long long kRoundTripUs = 300;
    OnNetwork([&] {
        for (int i = 0; i < 12; ++i) RoundTrip(kRoundTripUs);
        RoundTrip(20000);
        for (int i = 0; i < 30; ++i) RoundTrip(kRoundTripUs);
        pair.sinkB.messages.clear();

        const long long sentAt = pair.Now();
        LoseTheFirstOfThree(kRoundTripUs);

        const std::deque<std::string> resent = CycleUntilSent(sentAt);
        EXPECT_EQ(std::vector<std::string>{"m0"}, Payloads(resent));
        EXPECT_LE(pair.Now() - sentAt, 3 * kRoundTripUs) << "resent after " << pair.Now() - sentAt;
    });
}

TEST_F(FastResend, ADatagramOnlyLateIsNotResentAndDoesNotHoldTheSendBuffer) {
    OnNetwork([&] {
        // A path whose round trips vary between 1 and 10 ms.
        for (int i = 0; i < 16; ++i) RoundTrip(i % 2 ? 10000 : 1000);
        pair.sinkB.messages.clear();

        std::vector<std::string> datagrams = SendApart({"m0", "m1"});
        // m1 overtakes m0 and is acknowledged within a millisecond; m0 arrives 9 ms late.
        pair.Advance(500);
        Arrive(pair.b, {datagrams[1]});
        std::deque<std::string> acks = AcksOfB();
        pair.Advance(500);
        Arrive(pair.a, acks);
        std::vector<std::string> resent;
        for (int ms = 1; ms <= 40; ++ms) {
            if (ms == 9) {
                Arrive(pair.b, {datagrams[0]});
                Arrive(pair.a, AcksOfB());
            }
            pair.a->RunSendCycle(pair.Now());
            std::vector<std::string> sent = Payloads(Take(*pair.wireA.Get()));
            resent.insert(resent.end(), sent.begin(), sent.end());
            pair.Advance(1000);
        }
        EXPECT_TRUE(resent.empty()) << resent.size() << " resent, first " << resent.front();
        EXPECT_EQ((std::vector<std::string>{"m0", "m1"}), pair.sinkB.messages);
        EXPECT_EQ(0u, pair.a->GetSendBufferInUse()) << "the late one's acknowledgement freed it";
    });
}

TEST_F(FastResend, ResendsOnTheTimerBackOffWhileThePathIsSilentAndStopOnceItMovesAgain) {
    OnNetwork([&] {
        for (int i = 0; i < 12; ++i) RoundTrip(300);
        const long long firstWait = pair.a->GetResendTime();
        ASSERT_EQ(10000, firstWait) << "the floor";

        // The path goes silent for 160 ms: without the back-off, a resend every 10 ms.
        std::vector<std::string> datagrams = SendApart({"m0"});
        int resends = 0;
        for (int step = 0; step < 1600; ++step) {
            pair.Advance(100);
            pair.a->RunSendCycle(pair.Now());
            resends += static_cast<int>(Payloads(Take(*pair.wireA.Get())).size());
        }
        EXPECT_GE(resends, 3);
        EXPECT_LE(resends, 6) << "each wait twice the one before";
        EXPECT_GT(pair.a->GetResendTime(), 8 * firstWait);

        // It moves again: the acknowledgement ends the back-off.
        Arrive(pair.b, {datagrams[0]});
        Arrive(pair.a, AcksOfB());
        EXPECT_EQ(0u, pair.a->GetSendBufferInUse());
        EXPECT_EQ(firstWait, pair.a->GetResendTime());
    });
}

TEST_F(FastResend, TheAnswersToABurstGoThreeTimesSoThatLosingOneCostsNoResend) {
    const long long kRoundTripUs = 300;
    OnNetwork([&] {
        for (int i = 0; i < 12; ++i) RoundTrip(kRoundTripUs);
        pair.sinkB.messages.clear();

        // A burst of 16 arrives; nothing else comes, yet its answers go out three times.
        std::vector<std::string> messages;
        for (int i = 0; i < 16; ++i) messages.push_back("m" + std::to_string(i));
        for (const std::string& message : messages) ASSERT_EQ(0, Send(pair.a, message));
        Arrive(pair.b, Take(*pair.wireA.Get()));
        std::deque<std::string> acks;
        for (int build = 0; build < 4; ++build) {
            std::deque<std::string> sent = AcksOfB();
            acks.insert(acks.end(), sent.begin(), sent.end());
        }
        ASSERT_EQ(3u, acks.size());
        const std::vector<unsigned> last = Acknowledged(acks.back());
        ASSERT_EQ(16u, last.size());
        for (const std::string& ack : acks) {
            const std::vector<unsigned> numbers = Acknowledged(ack);
            EXPECT_TRUE(std::includes(numbers.begin(), numbers.end(), last.begin(), last.end()));
        }

        // The first is lost; the repeats free them all and nothing goes again.
        acks.pop_front();
        pair.Advance(kRoundTripUs);
        Arrive(pair.a, acks);
        std::vector<std::string> resent;
        for (int step = 0; step < 10; ++step) {
            pair.Advance(kRoundTripUs);
            pair.a->RunSendCycle(pair.Now());
            std::vector<std::string> sent = Payloads(Take(*pair.wireA.Get()));
            resent.insert(resent.end(), sent.begin(), sent.end());
        }
        EXPECT_TRUE(resent.empty()) << resent.size() << " resent, first " << resent.front();
        EXPECT_EQ(0u, pair.a->GetSendBufferInUse());
        EXPECT_EQ(messages, pair.sinkB.messages);
    });
}

TEST_F(FastResend, TheAnswersToATrickleGoOnceAloneAndRideOnTheNextTwoAnswers) {
    OnNetwork([&] {
        for (int i = 0; i < 12; ++i) RoundTrip(300);
        // One message at a time, each answered before the next comes.
        std::vector<std::vector<unsigned>> sections;
        for (const char* message : {"m0", "m1", "m2", "m3", "m4", "m5"}) {
            Arrive(pair.b, {SendApart({message}).front()});
            std::deque<std::string> acks = AcksOfB();
            ASSERT_EQ(1u, acks.size()) << message << ": its answer and no repeat alone";
            sections.push_back(Acknowledged(acks.front()));
        }
        EXPECT_TRUE(AcksOfB().empty());
        const unsigned m0 = sections[0].back();
        std::map<unsigned, int> times;
        for (const std::vector<unsigned>& section : sections)
            for (unsigned number : section)
                if (number >= m0) ++times[number - m0];
        EXPECT_EQ((std::map<unsigned, int>{{0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 2}, {5, 1}}), times);
    });
}

TEST_F(FastResend, RepeatsThatCannotGoLeaveNoDatagramWithoutAnswersBehind) {
    OnNetwork([&] {
        uint32_t room = 1 << 20;
        pair.a->SetOption(RT_OPT_TRANSPORT_MAX_SEND_BUFFER, &room);
        // Every other one of 300 arrives: 150 ranges, more than a repeat may take.
        for (int i = 0; i < 300; ++i) ASSERT_EQ(0, Send(pair.a, Bytes(600, i)));
        std::deque<std::string> sent = Take(*pair.wireA.Get());
        ASSERT_EQ(300u, sent.size());
        std::deque<std::string> odd;
        for (size_t i = 1; i < sent.size(); i += 2) odd.push_back(sent[i]);
        Arrive(pair.b, odd);
        std::deque<std::string> answers;
        for (int build = 0; build < 4; ++build)
            for (const std::string& datagram : AcksOfB()) answers.push_back(datagram);
        ASSERT_FALSE(answers.empty());
        EXPECT_EQ(150u, Acknowledged(answers.front()).size());
        // A datagram shorter than three bytes is one the peer drops unread.
        for (const std::string& datagram : answers) {
            EXPECT_GE(datagram.size(), 3u);
            EXPECT_FALSE(Acknowledged(datagram).empty());
        }
    });
}

// Reordering splits the receiver's list into a range per packet, and the packets that came last
// lie far behind the newest number; their answers are repeated all the same, as much as fits.
struct RepeatCase {
    const char* name;
    unsigned sent;
    std::vector<unsigned> first;   // indices of the messages that arrive before the first answer
    std::vector<unsigned> second;  // and before the second
    bool repeated;                 // the oldest of the first answer is in the second
};

void PrintTo(const RepeatCase& aCase, std::ostream* aOut) { *aOut << aCase.name; }

class RepeatsOfASplitList : public FastResend, public testing::WithParamInterface<RepeatCase> {};

std::vector<unsigned> EveryOther(unsigned aFrom, unsigned aTo) {
    std::vector<unsigned> indices;
    for (unsigned i = aFrom; i < aTo; i += 2) indices.push_back(i);
    return indices;
}

TEST_P(RepeatsOfASplitList, TheNextAnswerRepeatsTheOldestOfTheLastOneUnlessItIsTooFarBehind) {
    const RepeatCase& c = GetParam();
    OnNetwork([&] {
        uint32_t room = 1 << 24;
        pair.a->SetOption(RT_OPT_TRANSPORT_MAX_SEND_BUFFER, &room);
        for (unsigned i = 0; i < c.sent; ++i) ASSERT_EQ(0, Send(pair.a, Bytes(8, i)));
        const std::deque<std::string> sent = Take(*pair.wireA.Get());
        ASSERT_EQ(c.sent, sent.size());
        for (unsigned index : c.first) Pair::Inject(pair.b, sent[index]);
        const std::deque<std::string> firstAcks = AcksOfB();
        ASSERT_FALSE(firstAcks.empty());
        const std::vector<unsigned> first = Acknowledged(firstAcks.front());
        ASSERT_EQ(c.first.size(), first.size());
        const unsigned oldest = first.front();
        for (unsigned index : c.second) Pair::Inject(pair.b, sent[index]);
        const std::deque<std::string> secondAcks = AcksOfB();
        ASSERT_FALSE(secondAcks.empty());
        const std::vector<unsigned> second = Acknowledged(secondAcks.front());
        EXPECT_EQ(c.repeated, std::find(second.begin(), second.end(), oldest) != second.end());
        if (c.repeated) {
            EXPECT_GT(second.size(), c.second.size());
        }
    });
}

INSTANTIATE_TEST_SUITE_P(
    FastResend, RepeatsOfASplitList,
    testing::Values(
        // 100 single ranges, then 60 new: all of them would take more than a repeat may.
        RepeatCase{"MoreRangesThanAllTheRepeatsMayTake", 320, EveryOther(0, 200),
                   EveryOther(200, 320), true},
        // The one that came last lies 3,000 numbers behind the newest.
        RepeatCase{"ALatePacketFarBehindTheNewest", 3002, {3000, 0}, {3001}, true},
        // 5,000 behind: a peer with many more in flight might take the whole datagram for
        // unsent.
        RepeatCase{"ALatePacketTooFarBehindTheNewest", 5002, {5000, 0}, {5001}, false}),
    [](const testing::TestParamInfo<RepeatCase>& aInfo) { return std::string(aInfo.param.name); });

TEST_F(FastResend, ALostPacketOfABurstSentInOneMicrosecondGoesAgainOnceALaterOneIsAcknowledged) {
    const long long kRoundTripUs = 300;
    OnNetwork([&] {
        for (int i = 0; i < 12; ++i) RoundTrip(kRoundTripUs);
        pair.sinkB.messages.clear();

        // One burst, all at the same time: m0 is lost, m1 and m2 arrive.
        for (const char* message : {"m0", "m1", "m2"}) ASSERT_EQ(0, Send(pair.a, message));
        std::deque<std::string> burst = Take(*pair.wireA.Get());
        ASSERT_EQ(3u, burst.size());
        const long long sentAt = pair.Now();
        pair.Advance(kRoundTripUs / 2);
        Arrive(pair.b, {burst[1], burst[2]});
        std::deque<std::string> acks = AcksOfB();
        pair.Advance(kRoundTripUs / 2);
        Arrive(pair.a, acks);

        const std::deque<std::string> resent = CycleUntilSent(sentAt);
        EXPECT_EQ(std::vector<std::string>{"m0"}, Payloads(resent));
        EXPECT_LE(pair.Now() - sentAt, 2 * kRoundTripUs) << "resent after " << pair.Now() - sentAt;
    });
}

// The end of a burst: m0 is lost and the answer for the rest of it comes before m0's overtaken
// wait has passed. No answer is on its way to run another cycle, so the connection's own timer
// sends m0 when its wait has passed, not the flow control's tick up to 30 ms later; and once m0
// is the latest transmission, unanswered, that timer does not run again.
TEST_F(FastResend, WhenTheLatestTransmissionIsAnsweredTheOvertakenOneGoesAgainOnItsOwnTimer) {
    const long long kRoundTripUs = 300;
    long long sentAt = 0;
    OnNetwork([&] {
        for (int i = 0; i < 12; ++i) RoundTrip(kRoundTripUs);
        pair.sinkB.messages.clear();
        sentAt = pair.Now();
        LoseTheFirstOfThree(kRoundTripUs);
    });
    // The turn that handled the answers has run; m0's wait has not passed.
    OnNetwork([&] {
        ASSERT_LT(pair.Now() - sentAt, pair.a->GetRoundTrip().GetOvertakenWaitUs());
        EXPECT_TRUE(Payloads(Take(*pair.wireA.Get())).empty());
    });
    pair.Advance(kRoundTripUs);
    OnNetwork([] {});
    OnNetwork(
        [&] { EXPECT_EQ(std::vector<std::string>{"m0"}, Payloads(Take(*pair.wireA.Get()))); });
    pair.Advance(5000);
    OnNetwork([] {});
    OnNetwork([&] { EXPECT_TRUE(Take(*pair.wireA.Get()).empty()) << "nothing more is due"; });
}

TEST_F(FastResend, ALostResendGoesAgainOnceALaterResendIsAnsweredNoSoonerThanARoundTrip) {
    const long long kRoundTripUs = 300;
    OnNetwork([&] {
        for (int i = 0; i < 12; ++i) RoundTrip(kRoundTripUs);
        pair.sinkB.messages.clear();

        // m0 and m1 are lost, m2 arrives: both go again, and are the last ones outstanding.
        std::vector<std::string> data = SendApart({"m0", "m1", "m2"});
        pair.Advance(kRoundTripUs / 2);
        Arrive(pair.b, {data[2]});
        std::deque<std::string> acks = AcksOfB();
        pair.Advance(kRoundTripUs / 2);
        Arrive(pair.a, acks);
        std::deque<std::string> copies;
        for (int step = 0; step < 100 && Payloads(copies).size() < 2; ++step) {
            pair.a->RunSendCycle(pair.Now());
            std::deque<std::string> sent = Take(*pair.wireA.Get());
            copies.insert(copies.end(), sent.begin(), sent.end());
            pair.Advance(10);
        }
        ASSERT_EQ((std::vector<std::string>{"m0", "m1"}), Payloads(copies));
        ASSERT_EQ(2u, copies.size());

        // m0's copy is lost too; m1's is answered a round trip after it went.
        const long long copiedAt = pair.Now();
        pair.Advance(kRoundTripUs / 2);
        Arrive(pair.b, {copies[1]});
        acks = AcksOfB();
        pair.Advance(kRoundTripUs / 2);
        Arrive(pair.a, acks);
        const std::deque<std::string> resent = CycleUntilSent(copiedAt);
        EXPECT_EQ(std::vector<std::string>{"m0"}, Payloads(resent));
        EXPECT_LE(pair.Now() - copiedAt, 3 * kRoundTripUs)
            << "resent after " << pair.Now() - copiedAt << ", not after the path fell silent";
    });
}

// A resend keeps its old number, so the answer to it lists it before the numbers sent ahead of
// it that arrived just before it; those came in their order and must not count as late, or on a
// path that only loses every resend would hold the overtaken wait at the longest round trip of
// the packets beside it.
TEST_F(FastResend, PacketsAnsweredBesideAResendOfAnOlderNumberAreNotLate) {
    const long long kRoundTripUs = 300;
    OnNetwork([&] {
        for (int i = 0; i < 12; ++i) RoundTrip(kRoundTripUs);
        pair.sinkB.messages.clear();

        // m0 is lost; m1 arrives and is answered, so m0 goes again.
        const long long sentAt = pair.Now();
        std::vector<std::string> data = SendApart({"m0", "m1", "m2", "m3"});
        pair.Advance(kRoundTripUs / 2);
        Arrive(pair.b, {data[1]});
        std::deque<std::string> acks = AcksOfB();
        pair.Advance(kRoundTripUs / 2);
        Arrive(pair.a, acks);
        const std::deque<std::string> resent = CycleUntilSent(sentAt);
        ASSERT_EQ(std::vector<std::string>{"m0"}, Payloads(resent));

        // m2 and m3, sent before the copy, arrive before it: one answer for the three of them.
        pair.Advance(kRoundTripUs / 2);
        Arrive(pair.b, {data[2], data[3], resent[0]});
        acks = AcksOfB();
        pair.Advance(kRoundTripUs / 2);
        Arrive(pair.a, acks);
        EXPECT_EQ((std::vector<std::string>{"m0", "m1", "m2", "m3"}), pair.sinkB.messages);
        EXPECT_EQ(0u, pair.a->GetSendBufferInUse());
        EXPECT_EQ(0, pair.a->GetRoundTrip().GetLatePeakUs()) << "nothing arrived late";
    });
}

// While the number span is full, the peer's answer to a late copy of the oldest packet can come
// from further back than the span: passing over it must not cost the fresh answers riding with
// it, or under jitter each such datagram stalls the window until those packets are resent. A
// number in the half ahead was never sent, and its datagram is still refused whole.
TEST(FastResendNumberSpan, AnAnswerFromBeyondTheSpanDoesNotCostTheFreshOnesBesideIt) {
    struct Case {
        const char* name;
        int offset;  // of the extra acknowledged number from the one outstanding
        bool freed;
    };
    const Case cases[] = {
        {"answered long ago, just beyond the span", -16384, true},
        {"answered long ago, far behind", -32767, true},
        {"never sent, just ahead", 1, false},
        {"never sent, far ahead", 32768, false},
    };
    for (const Case& c : cases) {
        Pair fresh;
        OnNetwork([&] {
            ASSERT_EQ(0, Send(fresh.a, "m0"));
            std::deque<std::string> sent;
            sent.swap(fresh.wireA.Get()->sent);
            ASSERT_EQ(1u, sent.size());
            Decoded decoded;
            Decode(sent.front(), decoded);
            ASSERT_EQ(1u, decoded.packets.size());
            const unsigned number = decoded.packets[0]->m_messageNumber;
            const unsigned extra = static_cast<unsigned short>(number + c.offset);
            ASSERT_NE(0u, fresh.a->GetSendBufferInUse());

            fresh.Advance(1000);
            const unsigned low = std::min(extra, number), high = std::max(extra, number);
            Pair::Inject(fresh.a, EncodeAcks({{low, low}, {high, high}}));
            EXPECT_EQ(c.freed, fresh.a->GetSendBufferInUse() == 0u) << c.name;
        });
    }
}

// Each datagram, either way, waits on the wire for a time drawn from a spread, so that they
// arrive out of order; the sender keeps the path busy, so that hundreds of answers come each
// millisecond. Once the sender has seen the spread, the late ones of its far end, which arrive,
// are not sent again.
TEST_F(FastResend, OverASpreadOfDelaysWhatArrivesLateIsNotSentAgain) {
    const long long kStepUs = 100;
    const int kMessagesPerStep = 20;
    const int kMessages = 200000;  // a second of sending
    const int kSeenTheSpread = 160000;
    const long long kSpreadUs = 30000;
    OnNetwork([&] {
        uint32_t unlimited = 64u << 20;
        ASSERT_EQ(0, pair.a->SetOption(RT_OPT_TRANSPORT_MAX_SEND_BUFFER, &unlimited));
        std::mt19937 rng(7);
        std::uniform_int_distribution<long long> delay(0, kSpreadUs);
        // By due time, then by the order of sending: the datagram, and whether it goes to b.
        std::multimap<std::pair<long long, long long>, std::pair<std::string, bool>> onTheWire;
        long long order = 0;
        size_t sentByA = 0;
        auto put = [&](const std::deque<std::string>& aDatagrams, bool aTowardsB) {
            if (aTowardsB) sentByA += Payloads(aDatagrams).size();
            for (const std::string& datagram : aDatagrams)
                onTheWire.emplace(std::make_pair(pair.Now() + delay(rng), ++order),
                                  std::make_pair(datagram, aTowardsB));
        };
        int queued = 0;
        size_t sentBeforeTheLast = 0;
        for (int step = 0; queued < kMessages || !onTheWire.empty(); ++step) {
            ASSERT_LT(step, 100000) << "still moving after 10 s";
            if (queued == kSeenTheSpread) sentBeforeTheLast = sentByA;
            for (int i = 0; i < kMessagesPerStep && queued < kMessages; ++i)
                ASSERT_EQ(0, Send(pair.a, "m" + std::to_string(queued++)));
            pair.a->RunSendCycle(pair.Now());
            put(Take(*pair.wireA.Get()), true);
            pair.Advance(kStepUs);
            while (!onTheWire.empty() && onTheWire.begin()->first.first <= pair.Now()) {
                const std::pair<std::string, bool> due = onTheWire.begin()->second;
                onTheWire.erase(onTheWire.begin());
                Pair::Inject(due.second ? pair.b : pair.a, due.first);
            }
            put(Take(*pair.wireA.Get()), true);
            put(AcksOfB(), false);
        }
        ASSERT_EQ(static_cast<size_t>(kMessages), pair.sinkB.messages.size());
        for (int i = 0; i < kMessages; ++i)
            ASSERT_EQ("m" + std::to_string(i), pair.sinkB.messages[i]) << "once, in order";
        const size_t last = kMessages - kSeenTheSpread;
        const size_t resent = sentByA - sentBeforeTheLast - last;
        EXPECT_LT(resent, last / 100) << "of the last " << last << " messages";
        EXPECT_EQ(0u, pair.a->GetSendBufferInUse());
    });
}
