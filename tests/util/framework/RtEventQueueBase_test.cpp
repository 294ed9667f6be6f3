/*
 * Puts the three queue classes through posting, sending, popping and destruction, with the shared
 * rules run over the kQueueKinds table. Events are handed over as plain pointers, popped in
 * batches and ended by ProcessEvents, while the fired and destroyed counters show whether each one
 * ran and was ended once. SendEvent on the owner thread runs the event at once; from another
 * thread it waits for the owner, which the CrossThreadSend fixture plays through by letting the
 * test thread decide when the queue runs.
 */
#include "util/h/RtEventQueueBase.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "support/ThreadTestUtil.h"
#include "util/h/RtEventQueueUsingConditionVariable.h"
#include "util/h/RtEventQueueUsingMutex.h"

using threadtest::LambdaEvent;
using threadtest::WaitUntil;

namespace {

struct QueueKind {
    // Goes into SCOPED_TRACE, so that a failure inside the loops tells which class it belongs to.
    const char* name;
    // Gives a new queue that the caller owns; the tests put it into a unique_ptr straight away.
    std::function<CRtEventQueueBase*()> make;
};

const QueueKind kQueueKinds[] = {
    {"base", [] { return new CRtEventQueueBase; }},
    {"mutex", [] { return new CRtEventQueueUsingMutex; }},
    {"condition", [] { return new CRtEventQueueUsingConditionVariable; }},
};

// Runs what is pending now, one batch, on the calling (owner) thread.
void RunPending(CRtEventQueueBase& aQueue) {
    std::list<IRtEvent*> batch;
    // Events posted while the batch runs are not part of it and wait for the next call, which is
    // how the cross-thread test gets to see the returned carrier.
    if (aQueue.PopPendingEvents(batch, 1000) == RT_OK) aQueue.ProcessEvents(batch);
}

}  // namespace

TEST(EventQueue, NullEventIsRefusedByEveryEntry) {
    for (const QueueKind& kind : kQueueKinds) {
        SCOPED_TRACE(kind.name);
        std::unique_ptr<CRtEventQueueBase> queue(kind.make());
        EXPECT_EQ(RT_ERROR_INVALID_ARG, queue->PostEvent(nullptr));
        EXPECT_EQ(RT_ERROR_INVALID_ARG, queue->SendEvent(nullptr));
        EXPECT_EQ(RT_ERROR_INVALID_ARG, queue->ProcessOneEvent(nullptr));
    }
}

TEST(EventQueue, StoppedQueueRefusesPostAndSendAndEndsTheEventBeforeReturning) {
    for (const QueueKind& kind : kQueueKinds) {
        SCOPED_TRACE(kind.name);
        std::unique_ptr<CRtEventQueueBase> queue(kind.make());
        queue->Stop();
        std::atomic<int> fired(0), destroyed(0);
        EXPECT_EQ(RT_ERROR_NOT_INITIALIZED,
                  queue->PostEvent(new LambdaEvent(nullptr, &fired, &destroyed)));
        // The event belongs to the queue from the call on, even when the call is refused, so a
        // caller must neither use nor delete it afterwards.
        EXPECT_EQ(1, destroyed);
        EXPECT_EQ(RT_ERROR_NOT_INITIALIZED,
                  queue->SendEvent(new LambdaEvent(nullptr, &fired, &destroyed)));
        EXPECT_EQ(2, destroyed);
        EXPECT_EQ(0, fired);
        EXPECT_EQ(0u, queue->GetPendingEventsCount());
    }
}

TEST(EventQueue, EventsRunInPostingOrderWhateverThePriority) {
    for (const QueueKind& kind : kQueueKinds) {
        SCOPED_TRACE(kind.name);
        std::unique_ptr<CRtEventQueueBase> queue(kind.make());
        std::string order;
        // A queue that sorted by priority would give "BCA" here, so "ABC" can only come from the
        // posting order.
        const std::pair<char, IRtEventQueue::EPriority> posts[] = {
            {'A', IRtEventQueue::EPRIORITY_LOW},
            {'B', IRtEventQueue::EPRIORITY_HIGH},
            {'C', IRtEventQueue::EPRIORITY_NORMAL},
        };
        for (const auto& post : posts) {
            // The lambda needs its own copy of the label, because it runs after this loop has
            // ended.
            char label = post.first;
            ASSERT_EQ(RT_OK,
                      queue->PostEvent(threadtest::MakeEvent([&order, label] { order += label; }),
                                       post.second));
        }
        RunPending(*queue);
        EXPECT_EQ("ABC", order);
    }
}

TEST(EventQueue, PopTakesAtMostTheMaximumOldestFirstAndReportsTheRest) {
    struct Case {
        unsigned pending, max;
        RtResult rv;
        unsigned taken, remaining;
    };
    // The rows cover an empty queue and fewer, as many and more events than the maximum: of 8
    // pending with a maximum of 5, the oldest 5 are taken and 3 are left.
    const Case cases[] = {
        {0, 5, RT_ERROR_NOT_FOUND, 0, 0},
        {3, 5, RT_OK, 3, 0},
        {5, 5, RT_OK, 5, 0},
        {8, 5, RT_OK, 5, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pending << " pending, max " << c.max);
        CRtEventQueueBase queue;
        std::vector<IRtEvent*> posted;
        for (unsigned i = 0; i < c.pending; ++i) {
            posted.push_back(new LambdaEvent(nullptr));
            queue.PostEvent(posted.back());
        }
        std::list<IRtEvent*> batch;
        // 99 matches no row, so a count that was never filled in would be noticed.
        unsigned remaining = 99;
        EXPECT_EQ(c.rv, queue.PopPendingEvents(batch, c.max, &remaining));
        ASSERT_EQ(c.taken, batch.size());
        if (c.rv == RT_OK) {
            EXPECT_EQ(c.remaining, remaining);
        }
        EXPECT_EQ(c.remaining, queue.GetPendingEventsCount());
        // Compares the pointers themselves with the first ones posted. The size check above keeps
        // this from reading past the end of posted.
        EXPECT_TRUE(std::equal(batch.begin(), batch.end(), posted.begin()));
        queue.ProcessEvents(batch);
    }
}

TEST(EventQueue, SendOnTheOwnerThreadRunsInlineAndReturnsTheEventsResult) {
    CRtEventQueueUsingConditionVariable queue;
    std::atomic<int> fired(0), destroyed(0);
    // No other thread serves this queue, so an event that was queued here instead of run would
    // leave the call waiting forever.
    EXPECT_EQ(7, queue.SendEvent(new LambdaEvent([] { return 7; }, &fired, &destroyed)));
    EXPECT_EQ(1, fired);
    EXPECT_EQ(1, destroyed);
    EXPECT_EQ(0u, queue.GetPendingEventsCount());
}

TEST(EventQueue, DestroyingAQueueEndsEachPendingEventOnceWithoutRunningIt) {
    std::atomic<int> fired(0), destroyed(0);
    {
        // The queue dies at the end of this inner block, while the counters its events write to
        // live on outside.
        CRtEventQueueUsingMutex queue;
        for (int i = 0; i < 3; ++i) queue.PostEvent(new LambdaEvent(nullptr, &fired, &destroyed));
    }
    EXPECT_EQ(0, fired);
    EXPECT_EQ(3, destroyed);
}

TEST(EventQueueUsingMutex, PostReportsThePendingCountAsItWasBefore) {
    CRtEventQueueUsingMutex queue;
    for (unsigned expected = 0; expected < 3; ++expected) {
        unsigned oldSize = 99;
        ASSERT_EQ(RT_OK, queue.PostEventWithOldSize(new LambdaEvent(nullptr),
                                                    IRtEventQueue::EPRIORITY_NORMAL, &oldSize));
        EXPECT_EQ(expected, oldSize);
    }
    std::list<IRtEvent*> batch;
    EXPECT_EQ(RT_OK, queue.PopPendingEventsWithoutWait(batch, 2));
    EXPECT_EQ(2u, batch.size());
    queue.ProcessEvents(batch);
}

// A sender on another thread; the test thread owns the queue and decides when it runs.
class CrossThreadSend : public testing::Test {
protected:
    void StartSend(std::function<RtResult()> aFire) {
        m_Sender = std::thread([this, aFire] {
            m_Result = m_Queue.SendEvent(new LambdaEvent(aFire, &m_Fired, &m_Destroyed));
            m_bReturned = true;
        });
        // Once the count is 1 the event is in the queue, so each test starts from a known state
        // whatever the timing of the sender thread.
        ASSERT_TRUE(WaitUntil([this] { return m_Queue.GetPendingEventsCount() == 1; }));
    }
    void TearDown() override {
        // Destroying a std::thread that is still joinable ends the whole process. This covers a
        // test that stopped early, before its own join.
        if (m_Sender.joinable()) m_Sender.join();
    }

    CRtEventQueueUsingConditionVariable m_Queue;
    std::thread m_Sender;
    std::atomic<RtResult> m_Result{-1};
    std::atomic<bool> m_bReturned{false};
    std::atomic<int> m_Fired{0}, m_Destroyed{0};
};

TEST_F(CrossThreadSend, SenderReturnsOnlyAfterTheOwnerRanTheEventAndGetsItsResult) {
    StartSend([] { return 7; });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The pause gives a sender that fails to wait the time to show it. A slow machine cannot break
    // the check, since a waiting sender has not returned at any moment before RunPending.
    EXPECT_FALSE(m_bReturned);
    RunPending(m_Queue);
    m_Sender.join();
    EXPECT_EQ(7, m_Result);
    EXPECT_EQ(1, m_Fired);
    EXPECT_EQ(1, m_Destroyed);
    // The carrier came back to be deleted on the owner thread, after the sender was done.
    EXPECT_EQ(1u, m_Queue.GetPendingEventsCount());
    RunPending(m_Queue);
    EXPECT_EQ(0u, m_Queue.GetPendingEventsCount());
}

TEST_F(CrossThreadSend, SenderIsWokenWithNotAvailableWhenItsEventIsDestroyedUnrun) {
    StartSend([] { return 7; });
    // Stopping comes first so that no new event can enter between the destruction of the pending
    // ones and the join.
    m_Queue.Stop();
    m_Queue.DestoryPendingEvents();
    m_Sender.join();
    EXPECT_EQ(RT_ERROR_NOT_AVAILABLE, m_Result);
    EXPECT_EQ(0, m_Fired);
    EXPECT_EQ(1, m_Destroyed);
}

TEST_F(CrossThreadSend, CarrierWhoseReturnIsRefusedByAStoppedQueueIsDeletedBySender) {
    StartSend([] { return 7; });
    std::list<IRtEvent*> batch;
    ASSERT_EQ(RT_OK, m_Queue.PopPendingEvents(batch, 5));
    m_Queue.Stop();
    // The batch was taken out before the stop, so it still runs and the sender gets its 7. Only
    // the way back into the queue is closed, which leaves the pending count at 0.
    m_Queue.ProcessEvents(batch);
    m_Sender.join();
    EXPECT_EQ(7, m_Result);
    EXPECT_EQ(0u, m_Queue.GetPendingEventsCount());
}
