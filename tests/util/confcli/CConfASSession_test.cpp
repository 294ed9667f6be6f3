#include "util/confcli/CConfASSession.h"

#include <gtest/gtest.h>

#include "Common/BrenSessionCommon/videobuffer/CASBuffer.h"
#include "support/LogCapture.h"
#include "support/MediaSessionHarness.h"
#include "util/confcli/MediaBufferDrain.h"

namespace {

using M = MediaSessionHarness;
const CSessionKey kSharing(RT_SESS_TYPE_AS, 2);
const CBrenSID kAll = M::Channel(40);

// One sharing package as the test writes it: its data flag, its frame's package count, its
// index in the frame and the ordinal it carries.
struct Package {
    unsigned flag;
    unsigned count;
    unsigned index;
    uint32_t ordinal;
};

class ASSessionTest : public ::testing::Test {
protected:
    ASSessionTest() : m(kSharing) {}
    int Send(const Package& p) {
        return m.Send(kAll, p.flag, M::SharingPayload(p.count, p.index, p.ordinal));
    }
    size_t Queued() {
        return m.h.Get<size_t>([&] {
            return dynamic_cast<CConfASSession*>(m.session)->Buffer().GetPackages().size();
        });
    }
    // The frame packages sent, by ordinal.
    std::vector<uint32_t> SentFrames() { return m.SentOrdinals(13, 14); }

    M m;
};

TEST_F(ASSessionTest, TheFactoryMakesTheSharingSessionAndItEnrols) {
    EXPECT_NE(dynamic_cast<CConfASSession*>(m.session), nullptr);
    EXPECT_TRUE(m.Enrolled());
}

TEST_F(ASSessionTest, WithTheConnectionAcceptingEachPackageLeavesAtOnce) {
    const Package frames[] = {{13, 2, 0, 1}, {13, 2, 1, 2}, {14, 1, 0, 3}, {14, 3, 0, 4}};
    for (const Package& p : frames) {
        EXPECT_EQ(Send(p), 0);
        EXPECT_EQ(Queued(), 0u) << p.ordinal;
    }
    EXPECT_EQ(SentFrames(), (std::vector<uint32_t>{1, 2, 3, 4}));
}

// Each row: packages sent while the connection refuses (after `sentBefore` of them went out
// while it accepted), what waits then, and what has left once it accepts again, which empties
// the buffer by itself, and one more frame package is sent.
struct CongestionRow {
    const char* name;
    size_t sentBefore;
    std::vector<Package> packages;
    size_t queued;
    Package after;
    std::vector<uint32_t> sentInTheEnd;
};

class ASCongestion : public ASSessionTest, public ::testing::WithParamInterface<CongestionRow> {};

TEST_P(ASCongestion, RefusedPackagesWaitAndAKeyFrameDropsTheWholeFramesAhead) {
    const CongestionRow& row = GetParam();
    for (size_t i = 0; i < row.packages.size(); ++i) {
        if (i == row.sentBefore) m.Refuse();
        EXPECT_EQ(Send(row.packages[i]), 0) << "every frame call returns 0";
    }
    EXPECT_EQ(Queued(), row.queued);
    m.Accept();
    EXPECT_EQ(Queued(), 0u) << "the waiting packages leave without another frame";
    EXPECT_EQ(Send(row.after), 0);
    EXPECT_EQ(Queued(), 0u);
    EXPECT_EQ(SentFrames(), row.sentInTheEnd);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ASCongestion,
    ::testing::Values(
        CongestionRow{"PilesUpOldestFirst",
                      0,
                      {{13, 2, 0, 1}, {13, 2, 1, 2}, {14, 1, 0, 3}},
                      3,
                      {14, 1, 0, 4},
                      {1, 2, 3, 4}},
        CongestionRow{"KeyFrameDropsTwoWholeFrames",
                      0,
                      {{13, 3, 0, 1},
                       {13, 3, 1, 2},
                       {13, 3, 2, 3},
                       {14, 2, 0, 4},
                       {14, 2, 1, 5},
                       {13, 2, 0, 6},
                       {13, 2, 1, 7}},
                      2,
                      {14, 1, 0, 8},
                      {6, 7, 8}},
        CongestionRow{"PartlySentFrontFrameSurvivesTheKeyFrame",
                      1,
                      {{13, 3, 0, 1}, {13, 3, 1, 2}, {13, 3, 2, 3}, {14, 1, 0, 4}, {13, 1, 0, 5}},
                      3,
                      {14, 1, 0, 6},
                      {1, 2, 3, 5, 6}}),
    [](const ::testing::TestParamInfo<CongestionRow>& aInfo) {
        return std::string(aInfo.param.name);
    });

TEST_F(ASSessionTest, OtherFlagsAreSentAtOnceWithTheirResult) {
    EXPECT_EQ(m.Send(kAll, 1, "component pdu"), 0);
    EXPECT_EQ(m.SentPayloads(1), (std::vector<std::string>{"component pdu"}));
    m.Refuse();
    EXPECT_EQ(Send({13, 1, 0, 1}), 0);
    // The direct path's refusal comes back for a flag the buffer does not keep...
    EXPECT_EQ(m.Send(kAll, 15, "direct"), RT_ERROR_INVALID_STATE);
    // ...while flag 1 waits in the connection's own queue and is taken.
    EXPECT_EQ(m.Send(kAll, 1, "queued"), 0);
    EXPECT_EQ(Queued(), 1u);
    m.Accept();
    EXPECT_EQ(m.SentPayloads(1), (std::vector<std::string>{"component pdu", "queued"}));
}

TEST_F(ASSessionTest, ClearingTheSessionDropsTheBufferedPackages) {
    m.Refuse();
    for (uint32_t o = 1; o <= 3; ++o) EXPECT_EQ(Send({14, 3, o - 1, o}), 0);
    EXPECT_EQ(Queued(), 3u);
    LogCapture log;
    m.h.Run([&] { m.session->Detach(0); });
    EXPECT_EQ(Queued(), 0u);
    EXPECT_TRUE(log.InfoHas("CDropBuffer::Clear, m_buffPackages=3"));
}

TEST_F(ASSessionTest, APackageThatCannotBeMadeIsRefusedAndNothingIsQueuedOrSent) {
    LogCapture log;
    // One byte short of the frame position.
    std::string shortPayload(9, '\0');
    EXPECT_EQ(m.Send(kAll, 13, shortPayload), RT_ERROR_INVALID_ARG);
    EXPECT_TRUE(log.ErrorHas("appsharesession"));
    EXPECT_TRUE(log.ErrorHas("Assert failed: package"));
    EXPECT_EQ(Queued(), 0u);
    EXPECT_TRUE(m.SentPayloads().empty());
}

TEST_F(ASSessionTest, TheDrainErasesAPackageWithoutABlockUnsent) {
    size_t before = m.h.command.Sent().size();
    m.h.Run([&] {
        CASBuffer buffer;
        buffer.Push(new CDataPackage);
        EXPECT_EQ(DrainMediaBuffer(buffer, *m.h.conf), RT_OK);
        EXPECT_EQ(buffer.Get(), nullptr);
    });
    EXPECT_EQ(m.h.command.Sent().size(), before);
}

}  // namespace
