/*
 * Checks that a dummy registers an existing thread under a second type number and passes queue,
 * timer, id and stop calls on to it, and that a dummy with no thread bound answers with null or an
 * error.
 */
#include "util/framework/RtThreadDummy.h"

#include <gtest/gtest.h>

#include "support/LogCapture.h"
#include "support/ThreadTestUtil.h"
#include "util/framework/RtThreadManager.h"

namespace {

const int kDummyType = 2000;

CRtThreadManager* Manager() {
    static CRtThreadManager* s_pManager = CRtThreadManager::Instance();
    return s_pManager;
}

}  // namespace

TEST(ThreadDummy, StandsForTheActualThreadUnderItsOwnType) {
    CRtThread* pActual = nullptr;
    ASSERT_EQ(RT_OK, Manager()->CreateUserTaskThread(pActual));
    CRtThreadDummy* pDummy = new CRtThreadDummy;
    ASSERT_EQ(RT_OK, pDummy->Init(pActual, kDummyType));

    EXPECT_EQ(pDummy, Manager()->GetThread(kDummyType));
    EXPECT_EQ(pActual->GetEventQueue(), Manager()->GetThreadEventQueue(kDummyType));
    EXPECT_EQ(pActual->GetTimerQueue(), pDummy->GetTimerQueue());
    EXPECT_TRUE(CRtThreadManager::IsThreadEqual(pActual->GetThreadId(), pDummy->GetThreadId()));
    // A dummy starts no thread of its own, so Create is refused even for 2001, a type this test
    // leaves unused.
    EXPECT_EQ(RT_ERROR_NOT_IMPLEMENTED, pDummy->Create(kDummyType + 1));

    // Stopping the dummy stops the thread it stands for.
    EXPECT_EQ(RT_OK, pDummy->Stop());
    EXPECT_EQ(RT_OK, pActual->Join());
    EXPECT_EQ(RT_OK, pDummy->Destory(0));
    EXPECT_EQ(nullptr, Manager()->GetThread(kDummyType));
    EXPECT_EQ(RT_OK, pActual->Destory(0));
}

TEST(ThreadDummy, InitRefusesNoThreadAndASecondBinding) {
    CRtThreadDummy dummy;
    LogCapture log;
    // The refused Init leaves the dummy unbound, so the Init with a real thread further down still
    // succeeds.
    EXPECT_EQ(RT_ERROR_INVALID_ARG, dummy.Init(nullptr, kDummyType));
    EXPECT_TRUE(log.ErrorHas("Assert failed: aThread"));
    EXPECT_EQ(nullptr, dummy.GetEventQueue());
    EXPECT_EQ(RT_ERROR_NOT_INITIALIZED, dummy.Stop());

    CRtThread* pMain = Manager()->GetThread(CRtThreadManager::TT_MAIN);
    ASSERT_EQ(RT_OK, dummy.Init(pMain, kDummyType));
    // Tried with 2001 instead of 2000, so the refusal comes from the existing binding and not from
    // a type already taken.
    EXPECT_EQ(RT_ERROR_ALREADY_INITIALIZED, dummy.Init(pMain, kDummyType + 1));
    EXPECT_TRUE(log.ErrorHas("Assert failed: !m_pActualThread"));
    EXPECT_EQ(pMain->GetEventQueue(), dummy.GetEventQueue());
}
