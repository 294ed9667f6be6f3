/*
 * Checks a thread whose single reactor is at once its event queue and its timer queue: binding the
 * reactor, serving a socket on the network thread, and closing down. Init has to bind the reactor
 * before Create starts the loop, and the reactor is closed by the time Join returns.
 */
#include "util/framework/RtThreadReactor.h"

#include <gtest/gtest.h>

#include "support/DnsTestUtil.h"
#include "support/LogCapture.h"
#include "support/ReactorTestUtil.h"
#include "util/framework/RtReactorSelect.h"
#include "util/framework/RtThreadManager.h"

TEST(ThreadReactor, InitTakesOneReactorOnlyAndRefusesNone) {
    CRtThreadReactor thread;
    CRtReactorSelect* reactor = new CRtReactorSelect();
    // The refused null leaves the thread unbound, so the next Init succeeds.
    EXPECT_EQ(10008, thread.Init(nullptr));
    EXPECT_EQ(0, thread.Init(reactor));
    CRtReactorSelect second;
    EXPECT_EQ(10003, thread.Init(&second));
    EXPECT_EQ(reactor, thread.GetReactor());
    IRtReactor* asReactor = reactor;
    // The casts give the reactor's own queue and timer sides, so equality shows that the thread
    // keeps no separate queues.
    EXPECT_EQ(static_cast<IRtEventQueue*>(asReactor), thread.GetEventQueue());
    EXPECT_EQ(static_cast<IRtTimerQueue*>(asReactor), thread.GetTimerQueue());

    CRtThreadReactor empty;
    EXPECT_EQ(nullptr, empty.GetTimerQueue());
    EXPECT_EQ(10002, empty.Stop(nullptr));
}

TEST(ThreadReactor, TheNetworkThreadIsOpenWhenTheManagerExists) {
    CRtThreadManager* manager = CRtThreadManager::Instance();
    ASSERT_NE(nullptr, manager);
    CRtThread* network = manager->GetThread(1);
    ASSERT_NE(nullptr, dynamic_cast<CRtThreadReactor*>(network));
    IRtReactor* reactor = manager->GetThreadReactor(1);
    ASSERT_NE(nullptr, reactor);
    EXPECT_EQ(reactor, network->GetReactor());

    SocketPair pair;
    ScriptedHandler handler(pair.fds[0]);
    int registered = -1;
    bool onNetworkThread = false;
    // Registers on the thread that runs the reactor. SendEvent returns after the lambda has run,
    // so both results can be read straight away.
    ASSERT_EQ(0, manager->GetThreadEventQueue(1)->SendEvent(new FunctionEvent([&] {
        onNetworkThread = manager->IsEqualCurrentThread(1);
        registered = reactor->RegisterHandler(&handler, IRtEventHandler::READ_MASK);
    })));
    EXPECT_TRUE(onNetworkThread);
    EXPECT_EQ(0, registered);
    pair.MakeReadable();
    EXPECT_TRUE(WaitUntil([&] { return handler.inputs.load() > 0; }));
    // Removed on the network thread as well, and with a send that waits, so the reactor has let go
    // of the handler before it and the sockets go out of scope.
    manager->GetThreadEventQueue(1)->SendEvent(new FunctionEvent(
        [&] { reactor->RemoveHandler(&handler, IRtEventHandler::ALL_EVENTS_MASK); }));
}

TEST(ThreadReactor, StopEndsALoopWaitingWithoutTimersAndTheThreadClosesItsReactor) {
    CRtThreadManager::Instance();
    CRtThreadReactor* thread = new CRtThreadReactor();
    ASSERT_EQ(0, thread->Init(new CRtReactorSelect()));
    LogCapture log;
    ASSERT_EQ(0, thread->Create(5001, CRtThreadManager::TF_JOINABLE));
    EXPECT_EQ(thread, CRtThreadManager::Instance()->GetThread(5001));
    // With no timer pending the loop waits without a time limit, so Stop itself has to wake it, or
    // Join would hang.
    EXPECT_EQ(0, thread->Stop(nullptr));
    EXPECT_TRUE(thread->IsStopped());
    EXPECT_EQ(0, thread->Join());
    EXPECT_TRUE(log.InfoHas("CRtThreadReactor::OnThreadRun, Begin."));
    EXPECT_TRUE(log.InfoHas("CRtThreadReactor::OnThreadRun, End."));
    // Closed with its thread: nothing runs its queue any more.
    EXPECT_EQ(10002, thread->GetEventQueue()->PostEvent(new FunctionEvent([] {})));
    thread->Destory(0);
}
