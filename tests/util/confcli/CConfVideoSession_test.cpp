/*
 * Checks the video session in both directions: packets it sends are held in a buffer for their
 * destination channel while the connection refuses data, and leave once it accepts again. Sent and
 * received packets also update one entry per channel with the last sequence, from which gaps and
 * restarts are logged. Deleting a video channel or detaching the session discards both the buffer
 * and the entry. Refuse and Accept on the harness switch the connection, and the results are read
 * from the packets sent, the buffer dump, the captured log and the sink.
 */
#include "util/confcli/CConfVideoSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "support/MediaSessionHarness.h"

namespace {

using M = MediaSessionHarness;
const CSessionKey kVideo(RT_SESS_TYPE_VIDEO, 3);
const CBrenSID kChannel = M::Channel(50);
const CBrenSID kOther = M::Channel(51);
const CBrenSID kPeer(CBrenSID::IType(2), 5, 11, 3, 0);

class VideoSessionTest : public ::testing::Test {
protected:
    VideoSessionTest() : m(kVideo) {}
    // The dereference relies on the harness having made a video session; with another type the
    // cast would give null.
    CConfVideoSession& Video() { return *dynamic_cast<CConfVideoSession*>(m.session); }
    // One packet that is a frame of its own, its timestamp and ordinal its sequence.
    int SendVideo(const CBrenSID& aChannel, unsigned aFlag, uint16_t aSequence) {
        // VideoPayload takes, in order, whether the package ends its frame, the sequence, the
        // timestamp and the ordinal by which SentOrdinals later identifies it.
        return m.Send(aChannel, aFlag, M::VideoPayload(true, aSequence, aSequence, aSequence));
    }
    // Calls the session's receive method directly, so no channel indication is needed first. The
    // string is taken by value because the call wants writable bytes; for an empty one the pointer
    // is that of its terminating null and the length is 0.
    void ReceiveBytes(const CBrenSID& aChannel, unsigned aFlag, std::string aBytes) {
        m.h.Run([&] {
            Video().OnReceiveData(kPeer, aChannel, DP_NORMAL, aFlag,
                                  static_cast<unsigned>(aBytes.size()),
                                  reinterpret_cast<unsigned char*>(&aBytes[0]));
        });
    }
    void Receive(const CBrenSID& aChannel, uint16_t aSequence) {
        ReceiveBytes(aChannel, 7, M::VideoPayload(true, aSequence, aSequence, aSequence));
    }
    void UpdateChannel(const CBrenSID& aChannel, unsigned char aType, CUpdateType aAction) {
        CUpdateChannel update(CBrenChannel(aChannel, kPeer, aType, "", 0), aAction);
        m.h.Run([&] { Video().OnChannelUpdate(1, &update); });
    }
    size_t KnownChannels() {
        return m.h.Get<size_t>([&] { return Video().KnownChannels(); });
    }
    std::string Buffers() {
        return m.h.Get<std::string>([&] { return std::string(Video().DumpBuffers()); });
    }
    // The search moves on by one character after a match, so overlapping matches would be counted
    // too.
    static size_t Count(const std::string& aText, const std::string& aPart) {
        size_t n = 0;
        for (size_t at = aText.find(aPart); at != std::string::npos; at = aText.find(aPart, at + 1))
            ++n;
        return n;
    }

    M m;
};

TEST_F(VideoSessionTest, TheFactoryMakesTheVideoSessionAndItEnrols) {
    EXPECT_TRUE(m.Enrolled());
    EXPECT_NE(dynamic_cast<CConfVideoSession*>(m.session), nullptr);
}

TEST_F(VideoSessionTest, EachDestinationChannelHasABufferOfItsOwn) {
    // Refusing comes first, so that the packets stay in their buffers long enough for the dump to
    // show them.
    m.Refuse();
    EXPECT_EQ(SendVideo(kChannel, 7, 1), 0);
    EXPECT_EQ(SendVideo(kOther, 7, 2), 0);
    EXPECT_EQ(Count(Buffers(), " Video: "), 2u);
    m.Accept();
    // Both buffers drain once the connection takes data again, each channel in its own order.
    std::vector<uint32_t> sent = m.SentOrdinals(6, 10);
    // The order between two channels is not promised, so the ordinals are sorted before they are
    // compared.
    std::sort(sent.begin(), sent.end());
    EXPECT_EQ(sent, (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(SendVideo(kChannel, 10, 3), 0);
    EXPECT_EQ(SendVideo(kOther, 10, 4), 0);
    sent = m.SentOrdinals(6, 10);
    // The list holds everything sent so far, so the first two, already checked, are skipped.
    EXPECT_EQ(std::vector<uint32_t>(sent.begin() + 2, sent.end()), (std::vector<uint32_t>{3, 4}));
    // Data with flag 1 passes through unchanged, although it could not be read as a video package.
    EXPECT_EQ(m.Send(kChannel, 1, "not video"), 0);
    EXPECT_EQ(m.SentPayloads(1), (std::vector<std::string>{"not video"}));
}

// The frame the stream ends with: its first package leaves, the connection refuses the other
// two, and nothing is sent after them; they leave, in order, as soon as the connection takes
// data again.
TEST_F(VideoSessionTest, TheLastFrameOfAStreamLeavesWholeOnceTheConnectionTakesDataAgain) {
    EXPECT_EQ(SendVideo(kChannel, 7, 1), 0);
    auto framePackage = [&](uint16_t aSequence) {
        // Packages 2, 3 and 4 share timestamp 2, which makes them one frame, and the last of them
        // carries the end mark.
        return m.Send(kChannel, 10, M::VideoPayload(aSequence == 4, aSequence, 2, aSequence));
    };
    EXPECT_EQ(framePackage(2), 0);
    m.Refuse();
    EXPECT_EQ(framePackage(3), 0);
    EXPECT_EQ(framePackage(4), 0);
    EXPECT_EQ(m.SentOrdinals(6, 10), (std::vector<uint32_t>{1, 2}));
    // No send follows, so the buffer must empty itself when the connection reports that it
    // accepts; waiting for the next packet would leave the end of the stream behind.
    m.Accept();
    EXPECT_EQ(m.SentOrdinals(6, 10), (std::vector<uint32_t>{1, 2, 3, 4}));
    // The buffer itself remains, with no package left in it.
    EXPECT_EQ(Count(Buffers(), " pkg=0"), 1u) << Buffers();
}

// The loss log: two packets on one channel, and the lines the second one makes.
struct LossRow {
    const char* name;
    // True sends both packets, false receives them.
    bool send;
    int first;  // -1: the second packet is the channel's first
    uint16_t second;
    // For a restart this holds just the previous sequence, as text; otherwise it is the end of the
    // line, after the channel.
    std::string line;  // "" for none
    bool reorder;
};

class VideoLossLog : public VideoSessionTest, public ::testing::WithParamInterface<LossRow> {};

TEST_P(VideoLossLog, GapsRepeatsAndRestartsAreLoggedOnce) {
    const LossRow& row = GetParam();
    // A buffer of another channel, for the dump the restart line carries.
    EXPECT_EQ(SendVideo(kOther, 7, 900), 0);
    auto packet = [&](uint16_t aSequence) {
        if (row.send)
            EXPECT_EQ(SendVideo(kChannel, aSequence == row.second ? 10 : 7, aSequence), 0);
        else
            Receive(kChannel, aSequence);
    };
    if (row.first >= 0) packet(static_cast<uint16_t>(row.first));
    // The capture starts after the first packet, so the counts below cover what the second one
    // logs.
    LogCapture log;
    packet(row.second);
    const std::string info = log.Info();
    const std::string prefix = "CConfVideoSession::DumpVideoPackage, ";
    const std::string channel = std::to_string(kChannel.GetBuffer());
    if (row.line.empty()) {
        EXPECT_EQ(Count(info, prefix), 0u) << info;
    } else if (!row.reorder) {
        EXPECT_EQ(Count(info, prefix), 1u) << info;
        EXPECT_EQ(
            Count(info, prefix + (row.send ? "send" : "recv") + " channel=" + channel + row.line),
            1u)
            << info;
    } else {
        // A restart makes two lines, one naming the previous sequence and one with the buffer
        // dump.
        EXPECT_EQ(Count(info, prefix), 2u) << info;
        EXPECT_EQ(Count(info, prefix + "reorder sequence from zero! pre=" + row.line +
                                  " channel=" + channel + ", " + (row.send ? "send" : "recv")),
                  1u)
            << info;
        EXPECT_EQ(Count(info, prefix + "video:  Buff:"), 1u) << info;
    }
    EXPECT_EQ(KnownChannels(), 2u);
    if (!row.send) {
        // Loss is logged but holds nothing back: the repeated or late packet is delivered as well.
        // The packet on kOther was sent, so it does not count here.
        EXPECT_EQ(m.sink.Received().size(), row.first >= 0 ? 2u : 1u);
    }
}

// A packet is quiet when its sequence is the previous one plus one: 5 then 6. 5 then 7 and 5 then
// 5 are both logged as lost data. A sequence of 0 is logged as a restart whatever came before,
// even after 65535, where a 16-bit counter wraps to 0 by itself.
INSTANTIATE_TEST_SUITE_P(
    Rows, VideoLossLog,
    ::testing::Values(LossRow{"FirstPackageIsStored", false, -1, 5, "", false},
                      LossRow{"NextSequenceIsQuiet", false, 5, 6, "", false},
                      LossRow{"GapIsLost", false, 5, 7, " lost data: pre= 5,cur= 7", false},
                      LossRow{"RepeatIsLost", false, 5, 5, " lost data: pre= 5,cur= 5", false},
                      LossRow{"WrapIsARestart", false, 65535, 0, "65535", true},
                      LossRow{"RestartAtZero", false, 3, 0, "3", true},
                      LossRow{"SentGapIsLost", true, 8, 10, " lost data: pre= 8,cur= 10", false},
                      LossRow{"SentNextIsQuiet", true, 8, 9, "", false}),
    [](const ::testing::TestParamInfo<LossRow>& aInfo) { return std::string(aInfo.param.name); });

TEST_F(VideoSessionTest, SentAndReceivedPackagesOfAChannelShareTheirEntry) {
    EXPECT_EQ(SendVideo(kChannel, 7, 20), 0);
    LogCapture log;
    // 21 follows the 20 that was sent, so it is quiet. With separate entries for the two
    // directions the 23 below would still be logged, but this step would not show the sharing by
    // itself.
    Receive(kChannel, 21);
    EXPECT_FALSE(log.InfoHas("DumpVideoPackage")) << log.Info();
    Receive(kChannel, 23);
    EXPECT_TRUE(log.InfoHas("recv channel=" + std::to_string(kChannel.GetBuffer()) +
                            " lost data: pre= 21,cur= 23"));
}

TEST_F(VideoSessionTest, AReceivedPduTooShortForAPackageIsOnlyDelivered) {
    LogCapture log;
    // Eight bytes are too few to hold a package, so no sequence may be read from them. The sink
    // still gets the bytes as they came, and so it does for the empty packet.
    const std::string shortPacket = M::VideoPayload(true, 7, 7, 7).substr(0, 8);
    ReceiveBytes(kChannel, 7, shortPacket);
    ReceiveBytes(kChannel, 8, "");
    EXPECT_EQ(m.sink.Received(), (std::vector<std::string>{shortPacket, ""}));
    EXPECT_EQ(KnownChannels(), 0u);
    EXPECT_FALSE(log.ErrorHas("Assert failed")) << log.Error();
    EXPECT_FALSE(log.InfoHas("DumpVideoPackage"));
}

TEST_F(VideoSessionTest, RemovingAVideoChannelForgetsItAndUnsubscribingDoesNot) {
    m.Refuse();
    EXPECT_EQ(SendVideo(kChannel, 7, 5), 0);
    EXPECT_EQ(Count(Buffers(), " Video: "), 1u);
    // Neither an unsubscribe nor the removal of a channel of another type ends the stream.
    UpdateChannel(kChannel, 5, UPDATE_TYPE_UNSUBSCRIBE);
    // The action is a delete, but the channel type is 0 instead of the video type 5, so the buffer
    // and the entry have to stay.
    UpdateChannel(kChannel, 0, UPDATE_TYPE_DELETE);
    EXPECT_EQ(KnownChannels(), 1u);
    EXPECT_EQ(Count(Buffers(), " Video: "), 1u);
    LogCapture log;
    UpdateChannel(kChannel, 5, UPDATE_TYPE_DELETE);
    EXPECT_EQ(KnownChannels(), 0u);
    EXPECT_EQ(Buffers(), "");
    EXPECT_TRUE(log.InfoHas("CVideoBufferMgt::DeleteBuffer, delete buffer"));
    // The next packet starts the channel again, without a line.
    Receive(kChannel, 9);
    EXPECT_FALSE(log.InfoHas("DumpVideoPackage"));
    // Every update still reaches the component.
    EXPECT_EQ(Count(::testing::PrintToString(m.sink.Events()), "Channel(1)"), 3u);
}

// One channel is known from sending and the other from receiving; the detach has to clear both,
// along with the packet still waiting in the buffer.
TEST_F(VideoSessionTest, ClearingTheSessionDropsItsBuffersAndItsEntries) {
    m.Refuse();
    EXPECT_EQ(SendVideo(kChannel, 7, 5), 0);
    Receive(kOther, 3);
    m.h.Run([&] { m.session->Detach(0); });
    EXPECT_EQ(KnownChannels(), 0u);
    EXPECT_EQ(Buffers(), "");
}

// Congestion: a key frame, then 40 P0 frames while the connection refuses, then one more once
// it accepts again. With drops the P0 frames are given up; without them everything leaves.
struct DropRow {
    const char* name;
    // Used when set is true; the default row makes no SetOption call.
    unsigned option;
    bool set;
    bool dropped;
};

class VideoDropOption : public VideoSessionTest, public ::testing::WithParamInterface<DropRow> {};

TEST_P(VideoDropOption, TheDropSwitchDecidesWhetherCongestionDropsFrames) {
    const DropRow& row = GetParam();
    if (row.set) {
        // Zero switches the option off. The call must succeed in both rows that set one, including
        // the encrypt option, which the video session leaves to its base class.
        int off = 0;
        EXPECT_EQ(m.h.Get<int>([&] { return Video().SetOption(row.option, &off); }), 0);
    }
    m.Refuse();
    EXPECT_EQ(SendVideo(kChannel, 7, 1), 0);
    // Sequences 2 to 41 are the 40 frames that pile up behind the key frame; with 42 sent after
    // the connection accepts, 42 packets were offered.
    for (uint16_t s = 2; s <= 41; ++s) EXPECT_EQ(SendVideo(kChannel, 6, s), 0);
    m.Accept();
    EXPECT_EQ(SendVideo(kChannel, 6, 42), 0);
    std::vector<uint32_t> sent = m.SentOrdinals(6, 10);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), 1u) << "the key frame leaves first";
    if (row.dropped) {
        // How many frames are given up is left open; it is enough that at least one of the 42 is
        // missing.
        EXPECT_LT(sent.size(), 42u);
    } else {
        // Without drops the order counts as well: 1 to 42, with the waiting frames ahead of the
        // one sent last.
        std::vector<uint32_t> all;
        for (uint32_t o = 1; o <= 42; ++o) all.push_back(o);
        EXPECT_EQ(sent, all);
    }
}

// The last row switches off an option of the base class and still expects drops: the video session
// must react to its own option number and not to every value of 0.
INSTANTIATE_TEST_SUITE_P(
    Rows, VideoDropOption,
    ::testing::Values(DropRow{"DropsByDefault", 0, false, true},
                      DropRow{"OptionOffStopsDrops", CConfVideoSession::OPT_VIDEO_DROP_FRAME, true,
                              false},
                      DropRow{"BaseOptionIsNotTakenOver", CConfSession::OPT_ENCRYPT, true, true}),
    [](const ::testing::TestParamInfo<DropRow>& aInfo) { return std::string(aInfo.param.name); });

// A null value is refused before it could be read as a switch. The option can be set but not read,
// and a number that neither class knows gives the not-implemented result.
TEST_F(VideoSessionTest, TheDropOptionNeedsAValueAndCannotBeReadBack) {
    EXPECT_EQ(m.h.Get<int>([&] {
        return Video().SetOption(CConfVideoSession::OPT_VIDEO_DROP_FRAME, nullptr);
    }),
              RT_ERROR_INVALID_ARG);
    int value = 7;
    EXPECT_EQ(m.h.Get<int>([&] {
        return Video().GetOption(CConfVideoSession::OPT_VIDEO_DROP_FRAME, &value);
    }),
              RT_ERROR_NOT_IMPLEMENTED);
    EXPECT_EQ(m.h.Get<int>([&] { return Video().SetOption(9999, &value); }),
              RT_ERROR_NOT_IMPLEMENTED);
}

}  // namespace
