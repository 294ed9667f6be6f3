#include "conference/AS/AsThreadDestopShare.h"

#include <gtest/gtest.h>

#include <chrono>

#include "conference/AS/AsScreenDataMgr.h"
#include "support/ThreadTestUtil.h"

namespace {

using std::chrono::milliseconds;

// A sharer thread as a runner starts it: state RUN before the thread exists.
struct StartedThread {
    AsScreenDataMgr manager{static_cast<SHARE_MODE>(18)};
    AsThreadDestopShare thread;
    StartedThread() {
        thread.SetScreenDataMgr(&manager);
        thread.Start();
        EXPECT_EQ(RT_OK, thread.Create(CRtThreadManager::Instance()->GetAndIncreamUserType(),
                                       CRtThreadManager::TF_JOINABLE));
    }
};

// Whether the turns stay where they are over a few turns' time.
bool TurnsHold(AsThreadDestopShare& aThread) {
    const long before = aThread.GetTurns();
    std::this_thread::sleep_for(milliseconds(AsThreadDestopShare::kTurnMicroseconds / 1000 * 3));
    return aThread.GetTurns() <= before + 1;
}

}  // namespace

TEST(AsThreadDestopShare, PausedTurnsStopAndContinueResumesThem) {
    StartedThread share;
    ASSERT_TRUE(
        threadtest::WaitUntil([&] { return share.thread.GetTurns() >= 2; }, milliseconds(10000)));
    share.thread.Pause();
    EXPECT_TRUE(TurnsHold(share.thread));
    const long paused = share.thread.GetTurns();
    share.thread.Continue();
    EXPECT_TRUE(threadtest::WaitUntil([&] { return share.thread.GetTurns() >= paused + 2; },
                                      milliseconds(10000)));
    share.thread.End();
    EXPECT_TRUE(share.thread.IsStopped() || share.thread.GetState() == AsThreadDestopShare::END);
}

TEST(AsThreadDestopShare, ContinueWhileRunningIsRefusedAndChangesNothing) {
    StartedThread share;
    share.thread.Continue();
    EXPECT_EQ(AsThreadDestopShare::RUN, share.thread.GetState());
    share.thread.End();
}

// An end, from either state and at once after the change before it, never hangs: the thread
// sees the change under the mutex it waits with. Many rounds make a lost wake-up show.
TEST(AsThreadDestopShare, EndReturnsPromptlyFromEitherStateWithoutHanging) {
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        StartedThread share;
        if (round % 2) share.thread.Pause();
        if (round % 4 == 3) share.thread.Continue();
        const auto before = std::chrono::steady_clock::now();
        share.thread.End();
        EXPECT_LT(std::chrono::steady_clock::now() - before, milliseconds(2000));
        EXPECT_EQ(AsThreadDestopShare::END, share.thread.GetState());
    }
}
