// The video, media-play and application-sharing send buffers, driven by scripts of frames that
// the test encodes as the sessions do: one table per kind, each row a queue built before the
// mark, the packages pushed after it, and the queue, counts and log lines that must follow.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Common/BrenSessionCommon/videobuffer/CASBuffer.h"
#include "Common/BrenSessionCommon/videobuffer/CMPBuffer.h"
#include "Common/BrenSessionCommon/videobuffer/CVideoBuffer.h"
#include "Common/BrenSessionCommon/videobuffer/CVideoBufferMgt.h"
#include "support/LogCapture.h"
#include "support/MediaPackageScript.h"

using mediascript::Kind;
using mediascript::Step;

namespace {

// The drop routines are the buffers' own business; the probes let a row call one directly.
class VideoProbe : public CVideoBuffer {
public:
    using CVideoBuffer::CVideoBuffer;
    using CVideoBuffer::DropAllFrame;
    using CVideoBuffer::DropAllP0P1Frame;
    using CVideoBuffer::DropAllPFrame;
};

// Needs no inherited constructor, unlike the video probe, because the media-play buffer is built
// without a manager.
class MPProbe : public CMPBuffer {
public:
    using CMPBuffer::DropAllFrame;
    using CMPBuffer::DropPFrame;
};

// One scripted case. The last four members have defaults, so a row may end after its counts and
// name only the log or dump texts that matter to it.
struct ScriptRow {
    const char* name;
    // Steps are separated by spaces. A number is a frame of that flag, `/3` gives it three
    // packages, `x30` repeats it, a trailing `-` leaves out its closing package and `=` reuses the
    // previous timestamp. `s` sends the front package, `S` sends all, `|` is the mark, and `A` or
    // `P` with a number calls a drop routine with that argument.
    std::string script;
    // Ordinals number the packages pushed from 1, those the buffer refuses included: after "| 6 10
    // 7 6" the video queue holds "3-4", because 1 and 2 came before a key frame.
    const char* left;  // ordinals still queued
    // A frame counts once its closing package is queued. "13/2 14/3- | 13" leaves packages 3 to 5
    // but only one frame, as 3 and 4 belong to the open one. A partly sent frame still counts
    // while its closing package waits.
    int frames;
    int iFrames;
    std::vector<std::string> logHas = {};  // after the mark
    std::vector<std::string> logLacks = {};
    std::vector<std::string> dumpHas = {};
    // Read by the video test only; the other two buffers are made without a manager to switch.
    bool dropSwitch = true;
};

// Used for the quiet-frame rows, where " 10 s" queues a frame and sends it at once; the leading
// space keeps the copies apart. Ten copies and the key frame after the mark make eleven quiet
// frames, which ends video congestion. Nine copies make ten, and congestion stays.
std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// Runs the script on the buffer; the drop steps go to `drop`. Returns what was logged from
// the mark on.
template <class Buffer>
std::string RunScript(Buffer& buffer, Kind kind, const std::string& script,
                      void (*drop)(Buffer&, const Step&)) {
    // Held by pointer so that the mark can replace it in the middle of a script. A script without
    // a mark returns all that was logged since the start.
    std::unique_ptr<LogCapture> log(new LogCapture);
    for (const Step& step : mediascript::Parse(script)) {
        switch (step.action) {
            case Step::MARK:
                // Drops what building the queue has logged, so logHas and logLacks judge only the
                // pushes after the mark.
                log.reset(new LogCapture);
                break;
            case Step::PUSH: {
                CDataPackage* package = mediascript::MakePackage(kind, step);
                // EXPECT and not ASSERT: the fatal form returns without a value and cannot be used
                // in a function that returns a string.
                EXPECT_NE(package, nullptr) << "package " << step.ordinal;
                // The buffer takes the package over; nothing here deletes it afterwards.
                buffer.Push(package);
                break;
            }
            case Step::SEND_FRONT:
                // Get leaves the package in the queue and Erase takes it out, so the pair stands
                // for one package sent. Sending part of a frame this way is what makes the partly
                // sent fronts that the drop rules must spare.
                buffer.Erase(buffer.Get());
                break;
            // Get returns null once the queue is empty, which ends the loop.
            case Step::SEND_ALL:
                while (CDataPackage* package = buffer.Get()) buffer.Erase(package);
                break;
            default:
                // Whatever is not a mark, push or send ends up here, so a caller may pass a null
                // `drop` only with a script free of drop steps.
                drop(buffer, step);
        }
    }
    // Only info lines are returned; a row cannot look for an assertion, which goes to the error
    // log.
    return log->Info();
}

// Takes the base class, so the three kinds share one set of checks. It runs after the script has
// ended, and the dump is taken at that point, while the log text covers the whole stretch since
// the mark.
void Check(CDropBuffer& buffer, const ScriptRow& row, const std::string& log) {
    EXPECT_EQ(mediascript::Ordinals(buffer), row.left);
    EXPECT_EQ(buffer.GetFrameSize(), row.frames);
    EXPECT_EQ(buffer.GetIFrameSize(), row.iFrames);
    for (const std::string& text : row.logHas)
        EXPECT_NE(log.find(text), std::string::npos) << "missing: " << text << "\nlog:\n" << log;
    for (const std::string& text : row.logLacks)
        EXPECT_EQ(log.find(text), std::string::npos) << "unexpected: " << text;
    std::string dump = buffer.DumpInfo();
    for (const std::string& text : row.dumpHas)
        EXPECT_NE(dump.find(text), std::string::npos) << "dump: " << dump;
}

std::string RowName(const testing::TestParamInfo<ScriptRow>& info) { return info.param.name; }

// Passes the step's number on as the routine's limit: A1 drops until one key frame is left, and P0
// asks for no frames at all. In "7 10/2 10 10 7 10 s s | P0" packages 4 and 5 go, while 3 stays
// because its frame is partly sent, and 6 and 7 stay as the newest key frame and what follows it.
void VideoDrop(VideoProbe& buffer, const Step& step) {
    if (step.action == Step::DROP_ALL_FRAME) buffer.DropAllFrame(step.n);
    if (step.action == Step::DROP_P_FRAME) buffer.DropAllPFrame(step.n);
    if (step.action == Step::DROP_P0P1) buffer.DropAllP0P1Frame();
}

// The media-play buffer has no P0/P1 routine, so such a step would do nothing here.
void MPDrop(MPProbe& buffer, const Step& step) {
    if (step.action == Step::DROP_ALL_FRAME) buffer.DropAllFrame(step.n);
    if (step.action == Step::DROP_P_FRAME) buffer.DropPFrame(step.n);
}

// A drop step in a sharing script is a mistake in the row, so it fails the test instead of being
// passed over.
void NoDrop(CASBuffer&, const Step&) { ADD_FAILURE() << "the sharing buffer has no drop step"; }

// Congestion entered at the 31st frame with every P0 frame dropped: only the key frame 1 left.
const std::string kVideoCongested = "7 6x30 ";

// A media-play queue that entered congestion at its 21st frame, P frames dropped down to 11,
// and then discarded the P frame 22.
const std::string kMPCongested = "11 12x15 11 12x3 12 12 ";

}  // namespace

class VideoBufferScripts : public testing::TestWithParam<ScriptRow> {};

// The 31st queued frame starts congestion and drops the P0 and P1 frames (flags 6 and 9). From
// then on the limit is 12 frames. At 13 with three key frames only the newest remains; with two, P
// frames before the newest key frame go until 8 are left. After kVideoCongested, "10x10 7 | 10"
// makes 13 frames, and dropping 37 to 41 leaves 1, 32-36 and 42-43.
TEST_P(VideoBufferScripts, QueueAfterThePushesIsAsTheRulesSay) {
    const ScriptRow& row = GetParam();
    // Declared before the buffer that is built on it, so it is destroyed after it. The drop switch
    // is set before the buffer exists and before anything is pushed.
    CVideoBufferMgt manager;
    manager.SetDropFrame(row.dropSwitch);
    VideoProbe buffer(manager);
    std::string log = RunScript<VideoProbe>(buffer, Kind::Video, row.script, VideoDrop);
    Check(buffer, row, log);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Rows, VideoBufferScripts,
    testing::Values(
        ScriptRow{"WaitsForAKeyFrame", "| 6 10 7 6", "3-4", 2, 1,
                  {"CVideoBuffer Push, not expect first i frame, cur pkg:  1 f-6 c-0 m=1 "
                   "ts=1000 this=",
                   "cur pkg:  2 f-10 c-0 m=1 ts=1001 this="}},
        ScriptRow{"SIFrameIntoEmptyBufferStopsDropping", "| 8", "1", 1, 1,
                  {"CVideoBuffer Push, buffer if fill with si other frame, stop drop frame! "
                   "this="},
                  {},
                  {"drop=0 siPackageCount=1"}},
        ScriptRow{"OtherFrameStartsDroppingAgain", "8 | 6", "1-2", 2, 1,
                  {"CVideoBuffer Push, receive si other frame, begin drop frame! frameType=6 "
                   "this="},
                  {},
                  {"drop=1 siPackageCount=0"}},
        ScriptRow{"SIFrameBehindOtherPackagesKeepsDropping", "7 6 | 8", "1-3", 3, 2,
                  {},
                  {"stop drop frame"},
                  {"drop=1 siPackageCount=1"}},
        ScriptRow{"SIStreamIsNeverDropped", "| 8x40", "1-40", 40, 40, {}, {}, {"congestion=0"}},
        ScriptRow{"ThirtyFramesDropNothing", "7 6x28 | 6", "1-30", 30, 1, {}, {},
                  {"congestion=0"}},
        ScriptRow{"ThirtyFirstFrameDropsEveryP0P1Frame", "7 6x14 10 9x14 | 10", "1,16,31", 3, 1,
                  {}, {}, {"congestion=1"}},
        ScriptRow{"ThirtyFirstFrameDropsWholeP0P1FramesIncludingItself",
                  "7/2 6/3x5 10/2 9/2x23 | 6/2", "1-2,18-19", 2, 1, {}, {}, {"congestion=1"}},
        ScriptRow{"PartlySentFrontP0P1FrameSurvivesTheDrop", "7 6/3 s s 10x29 | 6", "3-33", 30,
                  0, {}, {}, {"congestion=1"}},
        ScriptRow{"CongestionDiscardsP0P1AndMovesTheTimestamp", kVideoCongested + "| 6", "1", 1,
                  1, {}, {}, {"prevTimestamp-1031 "}},
        ScriptRow{"CongestionDiscardedTimestampOpensNoFrame", kVideoCongested + "| 6 10=", "", 0,
                  0, {"CVideoBuffer Push, clear, check error. "}},
        ScriptRow{"CongestionNewTimestampAfterADiscardOpensAFrame", kVideoCongested + "| 6 10",
                  "1,33", 2, 1, {}, {"check error"}, {"prevTimestamp-1032 "}},
        ScriptRow{"CongestionThirteenFramesThreeKeyFramesKeepTheNewest",
                  kVideoCongested + "10x9 7 10 | 7", "43", 1, 1,
                  {"CVideoBuffer DropAllFrame, drop all frame until 1 i frame: frame=13, "
                   "iFrames=3, pdu=13 buff[1 43] this="}},
        ScriptRow{"CongestionThirteenFramesTwoKeyFramesDropPFramesDownToEight",
                  kVideoCongested + "10x10 7 | 10", "1,32-36,42-43", 8, 2},
        ScriptRow{"CongestionTwelveFramesDropNothing", kVideoCongested + "10x9 7 | 10",
                  "1,32-42", 12, 2, {}, {"DropAllFrame"}},
        ScriptRow{"CongestionEndsAtAKeyFrameAfterMoreThanTenQuietFrames",
                  kVideoCongested + "S" + Repeat(" 10 s", 10) + " | 7 6", "42-43", 2, 1,
                  {"CVideoBuffer Congestion, cancel in push! this="}, {}, {"congestion=0"}},
        ScriptRow{"CongestionStaysWithTenQuietFrames",
                  kVideoCongested + "S" + Repeat(" 10 s", 9) + " | 7 6", "41", 1, 1, {},
                  {"cancel in push"}, {"congestion=1"}},
        ScriptRow{"CongestionQuietFramesNeedAtMostOneKeyFrameQueued",
                  kVideoCongested + "S 7 7 10 s" + Repeat(" 10 s", 8) + " | 7 6", "41-43", 3, 1,
                  {}, {"cancel in push"}, {"congestion=1"}},
        ScriptRow{"RepeatedTimestampAfterAClosedFrameEmptiesTheBuffer", "7 | 6= 6 7", "4", 1, 1,
                  {"CVideoBuffer Push, clear, check error.  Buff: f-1 i-1 pkg=2 Video: "
                   "prevTimestamp-1000 countOneFrame-1 congestion=0 congestionFrameCount=0 "
                   "drop=1 siPackageCount=0 pushPackage= nextIsFirst=1 2 f-6 c-0 m=1 ts=1000 "
                   "this=",
                   "not expect first i frame, cur pkg:  3 f-6"}},
        ScriptRow{"NewFrameBeforeTheLastOneClosedEmptiesTheBuffer", "7/2- | 6", "", 0, 0,
                  {"CVideoBuffer Push, clear, check error. "}, {}, {"nextIsFirst=1"}},
        ScriptRow{"PartlySentKeyFrameAndTheNewestAreKeptByDropAllFrame",
                  "7/3 10 7 10 7 s | A1", "2-3,7", 2, 2,
                  {"CVideoBuffer DropAllFrame, drop all frame until 1 i frame: frame=5, "
                   "iFrames=3, pdu=6 buff[2 7] this="}},
        ScriptRow{"DropAllFrameKeepsTheNewestKeyFrameAndWhatFollows", "7 10 7 10 10 | A1",
                  "3-5", 3, 1},
        ScriptRow{"DropAllPFrameStopsAtThePartlySentFrontFrame", "7 10/2 10 10 7 10 s s | P0",
                  "3,6-7", 3, 1},
        ScriptRow{"DropSwitchOffMeansNoDrop", "7 6x40", "1-41", 41, 1, {}, {}, {"drop=0"},
                  false}),
    RowName);
// clang-format on

class MPBufferScripts : public testing::TestWithParam<ScriptRow> {};

// More than 20 frames start congestion here. In "11 12x15 11 12x3 | 12" the 21st frame drops the
// ten P frames 7 to 16, the ones nearest before the newest key frame 17, and 11 frames remain.
// During congestion P packages are discarded and a fourth key frame leaves only the newest. The
// row that ends congestion proves it by package 33: a P frame is queued again.
TEST_P(MPBufferScripts, QueueAfterThePushesIsAsTheRulesSay) {
    const ScriptRow& row = GetParam();
    MPProbe buffer;
    std::string log = RunScript<MPProbe>(buffer, Kind::MediaPlay, row.script, MPDrop);
    Check(buffer, row, log);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Rows, MPBufferScripts,
    testing::Values(
        ScriptRow{"WaitsForAKeyFrame", "| 12 11/2", "2-3", 1, 1,
                  {"CMPBuffer Push, not expect first i frame, cur pkg:  ", " f-12 i-0 m=1 this="}},
        ScriptRow{"TwentyFramesDropNothing", "11 12x18 | 12", "1-20", 20, 1},
        ScriptRow{"TwentyFirstFrameDropsPFramesBeforeTheNewestKeyFrameDownToEleven",
                  "11 12x15 11 12x3 | 12", "1-6,17-21", 11, 2},
        ScriptRow{"TwentyFirstFrameWithPFramesOnlyAfterTheKeyFrameDropsNothing",
                  "11 12x19 | 12", "1-21", 21, 1},
        ScriptRow{"CongestionDiscardsEveryPPackage", kMPCongested + "| 12 12/3", "1-6,17-21", 11,
                  2},
        ScriptRow{"CongestionMoreThanThreeKeyFramesKeepTheNewest", kMPCongested + "| 11 11",
                  "24", 1, 1,
                  {"CMPBuffer DropAllFrame, drop i frame until 1 i frame: frame=13, iFrames=4, "
                   "pdu=13 buff["}},
        ScriptRow{"CongestionThreeKeyFramesDropNothing", kMPCongested + "| 11", "1-6,17-21,23",
                  12, 3},
        ScriptRow{"CongestionEndsAtAKeyFrameAfterMoreThanTenQuietFrames",
                  "11 12x15 11 12x4 S" + Repeat(" 11 s", 10) + " | 11 12", "32-33", 2, 1},
        ScriptRow{"PartlySentKeyFrameIsTheOnlyFrameDropAllFrameKeeps", "11/3 12 11 12 11 s | A1",
                  "2-3", 1, 1,
                  {"CMPBuffer DropAllFrame, drop i frame until 1 i frame: frame=5, iFrames=3, "
                   "pdu=6 buff["}}),
    RowName);
// clang-format on

class ASBufferScripts : public testing::TestWithParam<ScriptRow> {};

// The sharing rows have no frame limit to reach: a key frame drops the complete frames waiting
// before it. In "13/3 14/2 s | 13" frame 4-5 goes, but 2-3 stay because their first package is
// already sent, and dropping the rest would leave the receiver a broken frame. Other frames drop
// nothing and need no key frame before them.
TEST_P(ASBufferScripts, QueueAfterThePushesIsAsTheRulesSay) {
    const ScriptRow& row = GetParam();
    CASBuffer buffer;
    std::string log = RunScript<CASBuffer>(buffer, Kind::Sharing, row.script, NoDrop);
    Check(buffer, row, log);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Rows, ASBufferScripts,
    testing::Values(
        ScriptRow{"KeyFrameIntoAnEmptyBufferDropsNothing", "| 13/2", "1-2", 1, 1},
        ScriptRow{"KeyFrameBehindTwoCompleteFramesDropsBoth", "13/2 14/2 | 13/2", "5-6", 1, 1},
        ScriptRow{"PartlySentFrontFrameSurvivesAKeyFrame", "13/3 14/2 s | 13", "2-3,6", 2, 2},
        ScriptRow{"IncompleteBackFrameSurvivesAKeyFrame", "13/2 14/3- | 13", "3-5", 1, 1},
        ScriptRow{"OtherFramesDropNothing", "13 14 | 14/2", "1-4", 3, 1},
        ScriptRow{"NoWaitForAKeyFrame", "| 14 14", "1-2", 2, 0}),
    RowName);
// clang-format on

// Null packages are refused with the assertion of each buffer's own argument name.
struct NullRow {
    const char* name;
    // A factory and not a buffer, so each test gets a fresh one; it also hides that the video
    // buffer alone needs a manager.
    std::function<CDropBuffer*()> make;
    // The name of the argument as it stands in that buffer's Push, since the logged assertion
    // shows the source text.
    const char* assertion;
};

class SendBufferNull : public testing::TestWithParam<NullRow> {};

// Pushes into a new buffer, so an unchanged queue is an empty one. Only the first 20 characters of
// the dump are compared, exactly the length of the expected text, because what follows differs
// between the kinds.
TEST_P(SendBufferNull, NullPackageIsRefusedAndChangesNothing) {
    std::unique_ptr<CDropBuffer> buffer(GetParam().make());
    LogCapture log;
    buffer->Push(nullptr);
    EXPECT_TRUE(log.ErrorHas(std::string("Assert failed: ") + GetParam().assertion));
    EXPECT_EQ(buffer->DumpInfo().substr(0, 20), " Buff: f-0 i-0 pkg=0");
}

// Shared by the null rows and the life rows. It has to outlive the buffers that the factories
// return, which a manager local to a factory would not.
CVideoBufferMgt g_nullRowManager;

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Kinds, SendBufferNull,
    testing::Values(NullRow{"Video", [] { return new CVideoBuffer(g_nullRowManager); }, "apackage"},
                    NullRow{"MediaPlay", [] { return new CMPBuffer; }, "apackage"},
                    NullRow{"Sharing", [] { return new CASBuffer; }, "package"}),
    [](const testing::TestParamInfo<NullRow>& info) { return info.param.name; });
// clang-format on

TEST(VideoBuffer, ClosingPackageKeepsTheNumberOfPackagesOfItsFrame) {
    CVideoBufferMgt manager;
    CVideoBuffer buffer(manager);
    // The null drop function is fine because the script has only pushes. The buffer type has to be
    // named, as it cannot be deduced from a nullptr argument.
    RunScript<CVideoBuffer>(buffer, Kind::Video, "7/3 10/2", nullptr);
    std::vector<uint16_t> counts;
    for (const CDataPackage* package : buffer.GetPackages())
        counts.push_back(package->GetFrameCount());
    // Packages 1 to 3 are the first frame and 4 to 5 the second. Only the closing package of each
    // carries the number, 3 and 2; the others stay at 0.
    EXPECT_EQ(counts, (std::vector<uint16_t>{0, 0, 3, 0, 2}));
    // The running count starts again at 0 after a frame has closed, otherwise the next frame would
    // include the packages of this one.
    EXPECT_NE(buffer.DumpInfo().find("countOneFrame-0 "), std::string::npos);
}

// A plain base-class package passes the null check but not the cast to the video type, and it must
// not reach the queue, whose packages are handled as video ones.
TEST(VideoBuffer, PackageOfAnotherKindIsRefused) {
    CVideoBufferMgt manager;
    CVideoBuffer buffer(manager);
    LogCapture log;
    buffer.Push(new CDataPackage);
    EXPECT_TRUE(log.ErrorHas("Assert failed: dynamic_cast<CVideoPackage*>(apackage)"));
    EXPECT_TRUE(buffer.GetPackages().empty());
}

// Each buffer says when it is made and destroyed, and its destruction frees what it holds.
struct LifeRow {
    const char* name;
    std::function<CDropBuffer*()> make;
    Kind kind;
    // The beginning of the line logged by the constructor; the test adds " this=" itself, since
    // the address behind it changes from run to run.
    const char* made;
    // Likewise for the destructor. The video text includes pdu=1, so it also shows that the
    // package was still queued when destruction began.
    const char* destroyed;
};

class SendBufferLife : public testing::TestWithParam<LifeRow> {};

TEST_P(SendBufferLife, ConstructionAndDestructionAreLoggedAndTheQueueFreed) {
    const LifeRow& row = GetParam();
    // Starts before the factory runs, or the constructor's line would be missed.
    LogCapture log;
    std::unique_ptr<CDropBuffer> buffer(row.make());
    EXPECT_TRUE(log.InfoHas(std::string(row.made) + " this="));
    // The video and media-play buffers refuse other frames until a key frame has come; with one of
    // those the queue would be empty and the count of 1 below would fail.
    const char* keyFrame = row.kind == Kind::Video ? "7" : row.kind == Kind::Sharing ? "13" : "11";
    buffer->Push(mediascript::MakePackage(row.kind, mediascript::Parse(keyFrame)[0]));
    buffer.reset();
    EXPECT_TRUE(log.InfoHas(std::string(row.destroyed) + " this="));
    // The base class logs how many packages it is about to free. A 1 shows that the pushed package
    // reached the queue and that destroying the buffer cleared it.
    EXPECT_TRUE(log.InfoHas("CDropBuffer::Clear, m_buffPackages=1 this="));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Kinds, SendBufferLife,
    testing::Values(LifeRow{"Video", [] { return new CVideoBuffer(g_nullRowManager); },
                            Kind::Video, "CVideoBuffer::CVideoBuffer, ",
                            "CVideoBuffer::~CVideoBuffer, pdu=1"},
                    LifeRow{"MediaPlay", [] { return new CMPBuffer; }, Kind::MediaPlay,
                            "CMPBuffer::CMPBuffer, ", "CMPBuffer::~CMPBuffer, "},
                    LifeRow{"Sharing", [] { return new CASBuffer; }, Kind::Sharing,
                            "CASBuffer::CASBuffer, ", "CASBuffer::~CASBuffer, "}),
    [](const testing::TestParamInfo<LifeRow>& info) { return info.param.name; });
// clang-format on
