#include "conference/VoiceEngine/JitterBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

// Drives the buffer with one-byte payloads that carry their sequence number's low byte, and
// writes what playout gets as a string: a digit per packet, '-' for a lost turn, '.' waiting.
class JitterBufferTest : public ::testing::Test {
protected:
    bool Insert(uint16_t sequence, size_t length = 1,
                voe::JitterBuffer::Clock::time_point arrival = voe::JitterBuffer::Clock::now()) {
        std::vector<uint8_t> payload(length, static_cast<uint8_t>(sequence));
        voe::RtpView view;
        view.payloadType = 0;
        view.sequence = sequence;
        view.timestamp = 0xFFFFFF00u + sequence * 160u;  // wraps on the way
        view.payload = payload.data();
        view.payloadLength = length;
        return m_buffer->Insert(view, arrival);
    }

    std::string Pull(int turns, bool hold = false) {
        std::string got;
        for (int i = 0; i < turns; ++i) {
            switch (m_buffer->Next(*m_packet, hold)) {
                case voe::JitterBuffer::kPacket:
                    got += char('0' + m_packet->data[0] % 10);
                    break;
                case voe::JitterBuffer::kLost:
                    got += '-';
                    break;
                case voe::JitterBuffer::kWaiting:
                    got += '.';
                    break;
            }
        }
        return got;
    }

    // Turns of steady flow: each brings the next packet, then plays one.
    std::string Flow(uint16_t& aSequence, int aTurns) {
        std::string got;
        for (int i = 0; i < aTurns; ++i) {
            Insert(aSequence++);
            got += Pull(1);
        }
        return got;
    }

    // Turns in which nothing arrives, then the packets of those turns all at once.
    std::string HoldUp(uint16_t& aSequence, int aTurns) {
        const std::string got = Pull(aTurns);
        for (int i = 0; i < aTurns; ++i) Insert(aSequence++);
        return got;
    }

    std::unique_ptr<voe::JitterBuffer> m_buffer = std::make_unique<voe::JitterBuffer>();
    std::unique_ptr<voe::JitterBuffer::Packet> m_packet =
        std::make_unique<voe::JitterBuffer::Packet>();
};

TEST_F(JitterBufferTest, PlaysInSequenceOrderAndPassesTheTurnOfALostPacket) {
    EXPECT_EQ(Pull(1), ".");
    Insert(11);
    Insert(13);
    Insert(12);
    Insert(15);
    EXPECT_EQ(Pull(5), "123-5");
}

TEST_F(JitterBufferTest, DuplicatesOversizedAndEmptyPayloadsAreDropped) {
    EXPECT_TRUE(Insert(1));
    EXPECT_FALSE(Insert(1));
    EXPECT_FALSE(Insert(2, voe::JitterBuffer::kMaxPayload + 1));
    EXPECT_FALSE(Insert(3, 0));
    EXPECT_TRUE(Insert(4, voe::JitterBuffer::kMaxPayload));
    EXPECT_EQ(Pull(4), "1--4");
}

TEST_F(JitterBufferTest, TheSequenceNumberWrapsWithoutAGap) {
    for (uint16_t s : {65533, 65534, 65535, 0, 1, 2}) Insert(s);
    EXPECT_EQ(Pull(6), "345012");
}

TEST_F(JitterBufferTest, AnEmptyBufferHoldsTheTurnOfAPacketThatIsLate) {
    Insert(1);
    EXPECT_EQ(Pull(3), "1--");
    Insert(2);
    Insert(3);
    EXPECT_EQ(Pull(2), "23");
}

TEST_F(JitterBufferTest, ATurnHeldForALostPacketIsNotConcealedTwice) {
    Insert(1);
    EXPECT_EQ(Pull(2), "1-");
    Insert(3);
    EXPECT_EQ(Pull(1), "3");
}

TEST_F(JitterBufferTest, ALatePacketIsDroppedAndRaisesTheTarget) {
    Insert(1);
    Insert(3);
    EXPECT_EQ(Pull(2), "1-");
    EXPECT_EQ(m_buffer->TargetPackets(), 1);
    EXPECT_FALSE(Insert(2));
    EXPECT_EQ(m_buffer->TakeStatistics().late, 1u);
    EXPECT_EQ(m_buffer->TargetPackets(), 2);
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(Insert(2));
    EXPECT_EQ(m_buffer->TargetPackets(), 10);
}

// A busy machine holds a packet back: its turn is held, then it plays, one turn later than it
// would have. The target rises, so the delay that hold-up needed stays: with one packet to
// spare from then on, a second of steady flow skips nothing (with the target left at one, the
// buffer skipped a packet of speech within a second, to be caught out again).
TEST_F(JitterBufferTest, APacketWhoseTurnWasHeldKeepsTheDelayItNeeded) {
    Insert(1);
    EXPECT_EQ(Pull(2), "1-");
    Insert(2);
    Insert(3);
    EXPECT_EQ(Pull(1), "2");
    EXPECT_EQ(m_buffer->TargetPackets(), 2);
    std::string played, expected;
    for (uint16_t sequence = 4; sequence < 64; ++sequence) {
        Insert(sequence);
        played += Pull(1);
        expected += char('0' + (sequence - 1) % 10);
    }
    EXPECT_EQ(played, expected);
}

// After comfort noise a talk spurt starts only once it has the target's packets, so that the
// cushion a jittery network needs is there from its first packet on.
TEST_F(JitterBufferTest, ATalkSpurtAfterComfortNoiseWaitsForTheTarget) {
    Insert(1);
    Insert(3);
    EXPECT_EQ(Pull(2), "1-");
    EXPECT_FALSE(Insert(2));  // late: the target is now 2
    EXPECT_EQ(Pull(1), "3");
    EXPECT_EQ(Pull(2, true), "..");
    Insert(4);
    EXPECT_EQ(Pull(2, true), "..");
    Insert(5);
    EXPECT_EQ(Pull(1, true), "4");
    EXPECT_EQ(Pull(1), "5");  // in the spurt now
}

TEST_F(JitterBufferTest, AnEmptyBufferRebuffersAfterFiveMissedTurns) {
    Insert(1);
    EXPECT_EQ(Pull(8), "1-----..");
    Insert(40);
    EXPECT_EQ(Pull(1), "0");
}

TEST_F(JitterBufferTest, HoldingOnAGapWaitsForThePacketAfterComfortNoise) {
    Insert(1);
    EXPECT_EQ(Pull(1), "1");
    EXPECT_EQ(Pull(3, true), "...");
    Insert(2);
    EXPECT_EQ(Pull(1, true), "2");
}

// Hold-ups that each left the playout further behind have filled every slot with packets in
// order: the next one to come pushes out only the oldest, and the rest play on in turn. (The
// whole buffer was dropped here once, well over a second of a talker gone at one listener.)
TEST_F(JitterBufferTest, APacketBeyondReachPushesOutOnlyTheOldest) {
    Insert(1);
    EXPECT_EQ(Pull(1), "1");
    for (uint16_t sequence = 2; sequence < 2 + voe::JitterBuffer::kSlots; ++sequence)
        EXPECT_TRUE(Insert(sequence));
    EXPECT_TRUE(Insert(2 + voe::JitterBuffer::kSlots));
    std::string expected;
    for (uint16_t sequence = 3; sequence <= 2 + voe::JitterBuffer::kSlots; ++sequence)
        expected += char('0' + sequence % 10);
    EXPECT_EQ(Pull(int(expected.size())), expected);
    EXPECT_EQ(m_buffer->TakeStatistics().outOfReach, 1u);
}

// Each turn is counted for what it did, and the counts start over when taken: the report a
// listener's log gets of a second in which a talker was not played whole.
TEST_F(JitterBufferTest, TheStatisticsCountWhatEachTurnDidSinceTheyWereLastTaken) {
    using std::chrono::milliseconds;
    const auto start = voe::JitterBuffer::Clock::now();
    Insert(1, 1, start);
    EXPECT_EQ(Pull(3), "1--");  // two turns held for 2
    Insert(4, 1, start + milliseconds(90));
    EXPECT_EQ(Pull(1), "4");  // 2 and 3 lost, their turns already concealed
    EXPECT_FALSE(Insert(3, 1, start + milliseconds(100)));  // late
    voe::JitterBuffer::Statistics taken = m_buffer->TakeStatistics();
    EXPECT_EQ(taken.inTurn, 2u);
    EXPECT_EQ(taken.held, 2u);
    EXPECT_EQ(taken.lost, 2u);
    EXPECT_EQ(taken.late, 1u);
    EXPECT_EQ(taken.target, 2);
    EXPECT_EQ(taken.largestGap, milliseconds(90));
    EXPECT_FALSE(taken.Whole());

    EXPECT_EQ(Pull(7), "-----..");  // five held, then it buffers again
    taken = m_buffer->TakeStatistics();
    EXPECT_EQ(taken.held, 5u);
    EXPECT_EQ(taken.rebuffered, 1u);
    EXPECT_EQ(taken.inTurn, 0u);
    EXPECT_EQ(taken.largestGap, milliseconds(0));

    // A steady flow one packet ahead of its target loses that packet to the shrink.
    uint16_t sequence = 5;
    Insert(sequence++);
    Insert(sequence++);
    Flow(sequence, 100);
    taken = m_buffer->TakeStatistics();
    EXPECT_EQ(taken.skipped, 1u);
    EXPECT_EQ(taken.inTurn, 100u);
    EXPECT_EQ(m_buffer->TakeStatistics().inTurn, 0u);
}

// A starved process receives nothing for a while, then all that was held back at once. The
// playout falls silent only for the turns such a hold-up outlasts the delay the buffer holds,
// and what was held back plays in full afterwards. The delay an earlier hold-up left stays
// (less the packet skipped for each window of 50 turns it was not needed), so a stream that
// has lived through one hold-up rides out the next one as long, while a stream without that
// history goes silent for it: one talker gone at one listener while the others play on.
TEST_F(JitterBufferTest, AHoldUpSilencesOnlyTheTurnsItOutlastsTheDelayOfEarlierOnes) {
    struct Case {
        int firstHoldUp, secondHoldUp, silentTurns;
    };
    const Case cases[] = {{0, 33, 33}, {0, 10, 10}, {10, 33, 24}, {33, 33, 2}, {33, 10, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("hold-ups of " + std::to_string(c.firstHoldUp) + " and " +
                     std::to_string(c.secondHoldUp) + " turns");
        m_buffer = std::make_unique<voe::JitterBuffer>();
        uint16_t sequence = 1;
        Flow(sequence, 20);
        HoldUp(sequence, c.firstHoldUp);
        Flow(sequence, 100);
        const uint16_t firstHeldBack = sequence;
        const std::string during = HoldUp(sequence, c.secondHoldUp);
        EXPECT_EQ(
            std::count_if(during.begin(), during.end(), [](char turn) { return !isdigit(turn); }),
            c.silentTurns)
            << during;
        if (c.silentTurns > 0) {
            // Every packet held back plays, in order, from the first one on.
            std::string expected;
            for (uint16_t s = firstHeldBack; s < firstHeldBack + c.secondHoldUp; ++s)
                expected += char('0' + s % 10);
            EXPECT_EQ(Flow(sequence, c.secondHoldUp), expected);
        }
    }
}

TEST_F(JitterBufferTest, AFarJumpStartsTheStreamOver) {
    Insert(100);
    Insert(101);
    EXPECT_EQ(Pull(1), "0");
    Insert(30000);  // low bytes 48 and 49
    Insert(30001);
    EXPECT_EQ(Pull(2), "89");
    // Within reach of the newest but far past the buffer's slots while playing.
    Insert(30200);  // low byte 248
    EXPECT_EQ(Pull(1), "8");
}

}  // namespace
