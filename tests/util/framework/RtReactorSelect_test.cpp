// The reactor's registration, dispatch, timer and posting rules. The epoll reactor's test runs
// this same file against its own reactor (TESTED_REACTOR), so both give the same results in
// the same order.
#ifndef TESTED_REACTOR
#include "util/framework/RtReactorSelect.h"
#define TESTED_REACTOR CRtReactorSelect
#define TESTED_REACTOR_WATCHES_ONLY_FD_SETS 1
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "support/LogCapture.h"
#include "support/ReactorTestUtil.h"

namespace reactortest {
using Mask = IRtEventHandler::MASK;
// Bounds WaitUntil and the clock spin in the deferred-delete test, so that neither loops for ever
// when its condition never comes true.
const auto kLimit = std::chrono::seconds(5);

// Counts the posted-events wake-ups and fails a number of them, as a full or broken notify
// pipe would.
class InstrumentedReactor : public TESTED_REACTOR {
public:
    int NotifyHandler(IRtEventHandler* aEh, IRtEventHandler::MASK aMask) override {
        if (aMask == IRtEventHandler::POSTED_EVENTS_MASK) {
            // Counted before the failure check, so a wake-up that is made to fail counts as well.
            ++postedWakes;
            if (failures > 0) {
                --failures;
                // Returning here skips the base class, so the loop is not woken while the caller
                // sees the notification fail.
                return 10006;
            }
        }
        return TESTED_REACTOR::NotifyHandler(aEh, aMask);
    }
    // Atomic because posts from the test thread and the loop's own follow-up wake-ups both pass
    // through NotifyHandler.
    std::atomic<int> failures{0};
    std::atomic<int> postedWakes{0};
};

// A reactor whose loop runs on a thread of its own, as on the network thread.
class RunningReactor {
public:
    // Open, the loop and Close all run on the one new thread. The constructor waits until Open has
    // returned, so a test can send events and notify as soon as it has the object; opened can be
    // captured by reference for the same reason.
    explicit RunningReactor(TESTED_REACTOR& aReactor) : m_Reactor(aReactor) {
        std::promise<int> opened;
        std::future<int> isOpen = opened.get_future();
        m_Done = std::async(std::launch::async, [this, &opened] {
            opened.set_value(m_Reactor.Open());
            int rv = m_Reactor.RunEventLoop();
            m_Reactor.Close();
            return rv;
        });
        EXPECT_EQ(0, isOpen.get());
    }
    ~RunningReactor() { Stop(); }

    // Runs aFn on the loop thread and returns once it has run.
    int Run(std::function<void()> aFn) { return m_Reactor.SendEvent(new FunctionEvent(aFn)); }

    // get() empties the future, so a second call finds m_Done invalid and returns the stored
    // result. That lets a test stop the loop itself and the destructor call Stop again.
    int Stop() {
        if (!m_Done.valid()) return m_nResult;
        m_Reactor.StopEventLoop();
        EXPECT_EQ(std::future_status::ready, m_Done.wait_for(kLimit));
        m_nResult = m_Done.get();
        return m_nResult;
    }

private:
    // Not owned: the reactor is declared before its RunningReactor, so that the destructor stops
    // the loop while the reactor still exists.
    TESTED_REACTOR& m_Reactor;
    std::future<int> m_Done;
    int m_nResult = -1;
};

// A reactor opened on the test thread, whose loop runs until a timer stops it.
class ReactorOnTestThread : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(0, reactor.Open()); }
    void TearDown() override { reactor.Close(); }

    // Runs the loop here for about aMs milliseconds.
    int RunFor(int aMs) {
        LambdaTimer stopper([this] { reactor.StopEventLoop(); });
        // The delay goes in as microseconds, so RunFor(200) passes 200000; the final 1 makes the
        // timer fire once.
        reactor.ScheduleTimer(&stopper, nullptr, CRtTimeValue(0, aMs * 1000), 1);
        return reactor.RunEventLoop();
    }

    InstrumentedReactor reactor;
};

// Polls every 2 ms and tests the condition before the clock, so one that already holds returns at
// once. aDone runs on the calling thread while the loop thread may be changing what it reads, so
// it should read atomics.
bool WaitUntil(const std::function<bool()>& aDone) {
    auto end = std::chrono::steady_clock::now() + kLimit;
    while (!aDone()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}
}  // namespace reactortest
using namespace reactortest;

TEST_F(ReactorOnTestThread, RegistrationAndRemovalGiveTheTableOfResults) {
    SocketPair pair;
    ScriptedHandler h(pair.fds[0]);
    const Mask R = IRtEventHandler::READ_MASK, W = IRtEventHandler::WRITE_MASK;
    struct Step {
        bool remove;
        Mask mask;
        int expected;
    } steps[] = {
        {false, R | W, 0},
        {false, R | W, 0},  // same handler, same mask: nothing changes
        {false, R, 10012},  // another mask replaces the registration
        {false, R | W, 10012},
        {true, W, 10012},      // READ_MASK stays
        {true, W, 0},          // "mask is equal": nothing to remove
        {false, 0x40, 10008},  // no event bit
        {false, 0, 10008},
        {true, 0x40, 10008},
        {false, R | 0x30, 10012},  // unnamed event bits are stored
        {true, 0x30, 10012},
        {true, R | 0x1C0, 0},  // removing the last bits frees the element, OnClose not called
        {true, R, 10011},      // no longer registered
    };
    // The order of the steps matters, as each starts from the registration the one before left.
    // The mask goes from R | W to R and back, loses W, gains 0x30, loses it again and finally
    // loses R. A result of 10012 means that the mask changed and the handler is still registered.
    for (const Step& s : steps) {
        int rv = s.remove ? reactor.RemoveHandler(&h, s.mask) : reactor.RegisterHandler(&h, s.mask);
        EXPECT_EQ(s.expected, rv) << (s.remove ? "remove " : "register ") << s.mask;
    }
    EXPECT_EQ(0, h.closes.load());
    LogCapture log;
    EXPECT_EQ(10008, reactor.RegisterHandler(nullptr, R));
    EXPECT_EQ(10008, reactor.RemoveHandler(nullptr, R));
    EXPECT_TRUE(log.ErrorHas("Assert failed: aEh"));
    EXPECT_EQ(10008, reactor.RegisterHandler(&h, 0x40));
    // The log prints the mask in decimal: 0x40 is 64.
    EXPECT_TRUE(log.InfoHas("CRtReactorBase::RegisterHandler, NULL_MASK. aMask=64"));
}

#if TESTED_REACTOR_WATCHES_ONLY_FD_SETS
TEST_F(ReactorOnTestThread, HandlesThatSelectCannotWatchAreRefused) {
    LogCapture log;
    // An fd_set has room for handles 0 to FD_SETSIZE - 1 only, and FD_SET with any other number
    // touches memory outside it, so the refusal has to come at registration.
    for (int fd : {-1, FD_SETSIZE, FD_SETSIZE + 1, 8191, 100000}) {
        ScriptedHandler h(fd);
        EXPECT_EQ(10008, reactor.RegisterHandler(&h, IRtEventHandler::READ_MASK)) << fd;
    }
    EXPECT_TRUE(log.InfoHas("CRtReactorBase::RegisterHandler, handle out of range. fd=1024"));
    // The highest handle that fits, 1023 where FD_SETSIZE is 1024. The test opens no such
    // descriptor, so it is removed again without running the loop.
    ScriptedHandler top(FD_SETSIZE - 1);
    EXPECT_EQ(0, reactor.RegisterHandler(&top, IRtEventHandler::READ_MASK));
    EXPECT_EQ(0, reactor.RemoveHandler(&top, IRtEventHandler::ALL_EVENTS_MASK));
}
#endif

TEST_F(ReactorOnTestThread, ACallbackFailureRemovesTheHandleAndOnCloseGetsTheMaskItHad) {
    struct Case {
        int result;
        bool removesItself;
        int expectedRv;
        bool stillRegistered;
        int expectedCloses;
    } cases[] = {
        {0, false, 0, true, 0},      {-2, false, 10010, true, 0}, {-1, false, 10001, false, 1},
        {5, false, 10001, false, 1}, {-1, true, 10001, false, 0},  // removed itself inside the
                                                                   // callback: no OnClose
    };
    // A result of -2 is reported as 10010 but keeps the registration, while -1 and 5 both end it
    // with 10001.
    for (const Case& c : cases) {
        SocketPair pair;
        ScriptedHandler h(pair.fds[0]);
        // The extra bit 0x20 belongs to no named event here; it shows below that OnClose receives
        // the whole registered mask and not just the bits that were dispatched.
        const Mask mask = IRtEventHandler::READ_MASK | 0x20;
        h.onInput = [&] {
            if (c.removesItself) reactor.RemoveHandler(&h, IRtEventHandler::ALL_EVENTS_MASK);
            return c.result;
        };
        ASSERT_EQ(0, reactor.RegisterHandler(&h, mask));
        // Called directly instead of through the loop, so that the result of a single dispatch can
        // be checked.
        EXPECT_EQ(c.expectedRv, reactor.ProcessHandleEvent(pair.fds[0], 7, 0, false)) << c.result;
        // The removal doubles as a probe: 0 means the handler was still registered, 10011 that the
        // dispatch had already dropped it. Either way nothing stays registered when h goes out of
        // scope.
        EXPECT_EQ(c.stillRegistered ? 0 : 10011,
                  reactor.RemoveHandler(&h, IRtEventHandler::ALL_EVENTS_MASK))
            << c.result;
        // Counted after the removal above, so this also shows that an explicit RemoveHandler does
        // not call OnClose.
        EXPECT_EQ(c.expectedCloses, h.closes.load()) << c.result;
        if (c.expectedCloses) {
            EXPECT_EQ(mask, h.closeMask.load());
        }
    }
}

TEST_F(ReactorOnTestThread, DispatchCallsInputThenOutputByTheMatchedBits) {
    struct Case {
        Mask registered;
        Mask pass;
        int inputResult;
        int inputs;
        int outputs;
    } cases[] = {
        {IRtEventHandler::READ_MASK, 7, 0, 1, 0},
        {IRtEventHandler::ACCEPT_MASK, 7, 0, 1, 0},
        {IRtEventHandler::CONNECT_MASK, 7, 0, 0, 1},
        {IRtEventHandler::CONNECT_MASK, 10, 0, 0, 1},
        {IRtEventHandler::WRITE_MASK, 7, 0, 0, 0},
        {IRtEventHandler::WRITE_MASK, 10, 0, 0, 1},
        {IRtEventHandler::READ_MASK | IRtEventHandler::CONNECT_MASK, 7, -2, 1, 1},
        {IRtEventHandler::READ_MASK | IRtEventHandler::CONNECT_MASK, 7, -1, 1, 0},
    };
    // Pass 7 reaches read, accept and connect registrations and pass 10 reaches write and connect
    // ones, so a connecting handle gets OnOutput from either. In the last two rows one pass
    // matches both callbacks: after -2 from OnInput the output call still follows, after -1 the
    // handle is gone and it does not.
    for (const Case& c : cases) {
        SocketPair pair;
        ScriptedHandler h(pair.fds[0]);
        h.onInput = [&] { return c.inputResult; };
        ASSERT_EQ(0, reactor.RegisterHandler(&h, c.registered));
        reactor.ProcessHandleEvent(pair.fds[0], c.pass, 0, false);
        EXPECT_EQ(c.inputs, h.inputs.load()) << c.registered << "/" << c.pass;
        EXPECT_EQ(c.outputs, h.outputs.load()) << c.registered << "/" << c.pass;
        // After the -1 row the handler is already removed, so the result is not checked.
        reactor.RemoveHandler(&h, IRtEventHandler::ALL_EVENTS_MASK);
    }
}

// Handles ready both ways in one pass, registered in no particular order: every OnInput in
// handle order, then every OnOutput in handle order; a handle removed by an earlier callback
// of the pass gets none.
TEST_F(ReactorOnTestThread, OnePassDispatchesReadsInHandleOrderThenWrites) {
    const int kPairs = 6;
    std::vector<std::unique_ptr<SocketPair>> pairs;
    std::vector<std::unique_ptr<ScriptedHandler>> handlers;
    std::vector<std::pair<char, int>> calls;
    for (int i = 0; i < kPairs; ++i) {
        pairs.emplace_back(new SocketPair);
        // With input waiting and room to send, each socket is ready both ways at the first wait.
        pairs.back()->MakeReadable();
        handlers.emplace_back(new ScriptedHandler(pairs.back()->fds[0]));
    }
    ScriptedHandler* removed = handlers[4].get();
    for (int i = 0; i < kPairs; ++i) {
        ScriptedHandler* h = handlers[i].get();
        const int fd = pairs[i]->fds[0];
        h->onInput = [&, h, fd] {
            calls.push_back({'r', fd});
            // The removal happens in the middle of the read pass, when handlers[4] may still be
            // due its OnInput and is still due its OnOutput.
            if (h == handlers[1].get())
                reactor.RemoveHandler(removed, IRtEventHandler::ALL_EVENTS_MASK);
            return 0;
        };
        h->onOutput = [&, fd] {
            calls.push_back({'w', fd});
            // The first write callback already asks the loop to stop, yet the remaining writes of
            // the pass must still be dispatched; the stop only prevents a second pass.
            reactor.StopEventLoop();
            return 0;
        };
    }
    for (int i : {3, 0, 5, 1, 4, 2})
        ASSERT_EQ(0, reactor.RegisterHandler(handlers[i].get(), IRtEventHandler::READ_MASK |
                                                                    IRtEventHandler::WRITE_MASK));
    ASSERT_EQ(0, reactor.RunEventLoop());
    std::vector<int> fds;
    for (int i = 0; i < kPairs; ++i)
        if (handlers[i].get() != removed) fds.push_back(pairs[i]->fds[0]);
    // Descriptor numbers need not rise with the index, so the expected order comes from sorting
    // the numbers themselves.
    std::sort(fds.begin(), fds.end());
    std::vector<std::pair<char, int>> expected;
    for (int fd : fds) expected.push_back({'r', fd});
    for (int fd : fds) expected.push_back({'w', fd});
    // The removed one is read before the remover only when its handle comes first.
    if (removed->inputs == 1) {
        // Five reads plus this one make six, exactly kPairs, so the sort puts the reads in handle
        // order and leaves the five writes behind them alone.
        expected.insert(expected.begin(), {'r', pairs[4]->fds[0]});
        std::sort(expected.begin(), expected.begin() + kPairs);
    }
    EXPECT_EQ(expected, calls);
    EXPECT_EQ(0, removed->outputs.load());
    // The handlers are destroyed at the end of this body, before TearDown closes the reactor, so
    // none may stay registered. For the removed one this call finds nothing.
    for (auto& h : handlers) reactor.RemoveHandler(h.get(), IRtEventHandler::ALL_EVENTS_MASK);
}

TEST_F(ReactorOnTestThread, ARemoveNotificationClosesTheHandle) {
    SocketPair pair;
    ScriptedHandler h(pair.fds[0]);
    ASSERT_EQ(0, reactor.RegisterHandler(&h, IRtEventHandler::READ_MASK));
    EXPECT_EQ(10001,
              reactor.ProcessHandleEvent(pair.fds[0], IRtEventHandler::REMOVE_MASK, 0, true));
    EXPECT_EQ(1, h.closes.load());
    // OnClose gets the mask the handler was registered with, not the REMOVE_MASK that was passed
    // in.
    EXPECT_EQ(IRtEventHandler::READ_MASK, h.closeMask.load());
    EXPECT_EQ(0, h.inputs.load());
    // The handle has left the table, so a later event for it is answered with 10011 and reaches no
    // callback.
    EXPECT_EQ(10011, reactor.ProcessHandleEvent(pair.fds[0], 7, 0, false));
}

TEST_F(ReactorOnTestThread, AConnectingHandleReadyBothWaysGetsOnOutputOncePerPass) {
    // The marker has the lower handle, so it is dispatched first in each iteration's read pass.
    SocketPair markerPair, pair;
    markerPair.MakeReadable();
    pair.MakeReadable();
    int iteration = 0;
    ScriptedHandler marker(markerPair.fds[0]);
    // The callback reads nothing, so the socket stays readable and the marker runs again in each
    // turn of the loop, which makes iteration a turn counter.
    marker.onInput = [&] {
        ++iteration;
        return 0;
    };
    std::vector<int> outputIterations;
    ScriptedHandler connecting(pair.fds[0]);
    // A connect registration matches both the read pass and the write pass, so a socket ready both
    // ways gets two OnOutput calls in one turn. The second call stops the loop.
    connecting.onOutput = [&] {
        outputIterations.push_back(iteration);
        if (outputIterations.size() == 2) reactor.StopEventLoop();
        return 0;
    };
    // The counter is only right if the marker is dispatched first, and dispatch goes by handle
    // number.
    ASSERT_LT(markerPair.fds[0], pair.fds[0]);
    ASSERT_EQ(0, reactor.RegisterHandler(&marker, IRtEventHandler::READ_MASK));
    ASSERT_EQ(0, reactor.RegisterHandler(&connecting, IRtEventHandler::CONNECT_MASK));
    // The two seconds are only a fallback for when the second OnOutput never comes.
    EXPECT_EQ(0, RunFor(2000));
    ASSERT_EQ(2u, outputIterations.size());
    // Had the second call come a turn later, the marker would have raised the counter in between
    // and the two numbers would differ.
    EXPECT_EQ(outputIterations[0], outputIterations[1]);
    EXPECT_EQ(0, connecting.inputs.load());
}

TEST_F(ReactorOnTestThread, TwelvePostedEventsWriteOneRecordAndRunAsFiveFiveAndTwo) {
    SocketPair markerPair;
    markerPair.MakeReadable();
    int iteration = 0;
    ScriptedHandler marker(markerPair.fds[0]);
    marker.onInput = [&] {
        ++iteration;
        return 0;
    };
    ASSERT_EQ(0, reactor.RegisterHandler(&marker, IRtEventHandler::READ_MASK));

    std::vector<int> ranIn;
    for (int i = 0; i < 12; ++i) {
        // The loop is not running yet, so the events pile up in the queue. Only one of the twelve
        // posts asks for a wake-up; the others rely on the one already pending.
        ASSERT_EQ(0, reactor.PostEvent(new FunctionEvent([&] {
            ranIn.push_back(iteration);
            if (ranIn.size() == 12) reactor.StopEventLoop();
        })));
    }
    EXPECT_EQ(12u, reactor.GetPendingEventsCount());
    EXPECT_EQ(1, reactor.postedWakes.load());

    EXPECT_EQ(0, RunFor(2000));
    ASSERT_EQ(12u, ranIn.size());
    std::vector<int> batches;
    for (size_t i = 0; i < ranIn.size(); ++i) {
        // A batch is a run of events that saw the same turn number. If the first turn is n, the
        // list holds n five times, n + 1 five times and n + 2 twice, which gives 5, 5 and 2.
        if (i == 0 || ranIn[i] != ranIn[i - 1]) batches.push_back(0);
        ++batches.back();
    }
    EXPECT_EQ((std::vector<int>{5, 5, 2}), batches);
    // The last batch ran two turns after the first, so no turn passed between batches without
    // running events.
    EXPECT_EQ(ranIn[0] + 2, ranIn[11]);
    // Each of the first two batches wrote the record that woke the next.
    EXPECT_EQ(3, reactor.postedWakes.load());
}

TEST_F(ReactorOnTestThread, ATimerBoundsTheWaitAndFiresOnTheLoop) {
    int fired = 0;
    LambdaTimer timer([&] { ++fired; });
    // Due after about 20, 40 and 60 ms, so all three firings fit well within the 200 ms run.
    ASSERT_EQ(0, reactor.ScheduleTimer(&timer, nullptr, CRtTimeValue(0, 20000), 3));
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(0, RunFor(200));
    EXPECT_EQ(3, fired);
    // Shows that the loop went on waiting after the last firing; 150 leaves some slack below the
    // 200 ms asked for.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));
    // The third firing used up the count, so the timer is no longer scheduled and there is nothing
    // to cancel.
    EXPECT_EQ(10011, reactor.CancelTimer(&timer));
}

TEST(Reactor, TimersAndPostsOutsideOpenAndCloseAreRefused) {
    TESTED_REACTOR reactor;
    LambdaTimer timer([] {});
    EXPECT_EQ(10002, reactor.ScheduleTimer(&timer, nullptr, CRtTimeValue(1), 1));
    EXPECT_EQ(10002, reactor.CancelTimer(&timer));
    ASSERT_EQ(0, reactor.Open());
    // This timer is still a second away when Close is called, and Close must succeed with it
    // pending.
    EXPECT_EQ(0, reactor.ScheduleTimer(&timer, nullptr, CRtTimeValue(1), 1));
    EXPECT_EQ(0, reactor.Close());
    EXPECT_EQ(10002, reactor.ScheduleTimer(&timer, nullptr, CRtTimeValue(1), 1));

    // Nobody would ever run it: refused and destroyed at once, never left queued.
    bool destroyed = false;
    struct Probe : IRtEvent {
        // A reference to the test's own variable, because the event deletes itself and could not
        // be asked afterwards.
        bool& destroyed;
        explicit Probe(bool& d) : destroyed(d) {}
        RtResult OnEventFire() override { return RT_OK; }
        void OnDestorySelf() override {
            destroyed = true;
            delete this;
        }
    };
    // PostEvent takes over the event even when it refuses it, so the caller must not delete it.
    // This holds after Close; an event posted before the first Open is kept, as a later test
    // shows.
    EXPECT_EQ(10002, reactor.PostEvent(new Probe(destroyed)));
    EXPECT_TRUE(destroyed);
}

TEST(Reactor, CloseRunsDeferredDeletesAndTheDeletesTheyDeferInTurn) {
    TESTED_REACTOR reactor;
    ASSERT_EQ(0, reactor.Open());
    // Each link defers the next with a zero delay, as a proxy's deferred end releases its
    // transport, whose end is deferred again. The clock moves on before each deferral, so the
    // next link is due only after the check that runs this one began.
    std::vector<int> ran;
    std::vector<std::unique_ptr<LambdaTimer>> links;
    const int kLinks = 4;
    for (int i = 0; i < kLinks; ++i) {
        // links is captured by reference because links[i + 1] does not exist yet when this lambda
        // is made; it is looked up when the timer fires.
        links.emplace_back(new LambdaTimer([&, i] {
            ran.push_back(i);
            if (i + 1 == kLinks) return;
            const CRtTimeValue entered = CRtTimeValue::GetTimeOfDay();
            auto end = std::chrono::steady_clock::now() + kLimit;
            while (!(CRtTimeValue::GetTimeOfDay() > entered) &&
                   std::chrono::steady_clock::now() < end) {
            }
            // Called from within Close, which must therefore still accept timers while it runs the
            // due ones; otherwise the chain would end after link 0.
            reactor.ScheduleTimer(links[i + 1].get(), nullptr, CRtTimeValue::s_tvZero, 1);
        }));
    }
    // Deferred by the loop's last turn: the loop stops before it fires.
    ASSERT_EQ(0, reactor.ScheduleTimer(links[0].get(), nullptr, CRtTimeValue::s_tvZero, 1));
    // RunEventLoop is never called, so whatever ran was run by Close. A single check for due
    // timers would run link 0 alone; Close has to check again until nothing is due.
    EXPECT_EQ(0, reactor.Close());
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), ran);
}

TEST(Reactor, AnEventPostedBeforeOpenRunsOnceTheLoopRuns) {
    TESTED_REACTOR reactor;
    std::atomic<bool> ran{false};
    EXPECT_EQ(0, reactor.PostEvent(new FunctionEvent([&] { ran = true; })));
    RunningReactor running(reactor);
    EXPECT_TRUE(WaitUntil([&] { return ran.load(); }));
}

TEST(Reactor, StopFromAnotherThreadEndsALoopWaitingWithoutTimers) {
    TESTED_REACTOR reactor;
    RunningReactor running(reactor);
    // Gives the loop time to enter a wait that no timer bounds, so that Stop has to wake it.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(0, running.Stop());
}

TEST(Reactor, SentEventsRunOnTheLoopThreadAndInlineOnIt) {
    TESTED_REACTOR reactor;
    RunningReactor running(reactor);
    std::thread::id loopThread;
    // loopThread needs no lock: Run returns only after the loop thread has written it.
    ASSERT_EQ(0, running.Run([&] { loopThread = std::this_thread::get_id(); }));
    EXPECT_NE(std::this_thread::get_id(), loopThread);

    std::vector<int> order;
    ASSERT_EQ(0, running.Run([&] {
        // Already on the loop thread, so the event has to run inside this call. Queued and waited
        // for, it would leave the loop waiting for itself; hence 1 comes before 2.
        reactor.SendEvent(new FunctionEvent([&] { order.push_back(1); }));
        order.push_back(2);
    }));
    EXPECT_EQ((std::vector<int>{1, 2}), order);
}

TEST(Reactor, NotifyDispatchesOnlyTheRegisteredBitsOnTheLoopThread) {
    TESTED_REACTOR reactor;
    RunningReactor running(reactor);
    // Read ends of empty pipes: select() never reports them, so only a notification can.
    Pipe writer, reader;
    ScriptedHandler w(writer.fds[0]), r(reader.fds[0]);
    std::atomic<bool> outputOnLoop{false};
    std::thread::id loopThread;
    w.onOutput = [&] {
        outputOnLoop = std::this_thread::get_id() == loopThread;
        return 0;
    };
    running.Run([&] {
        loopThread = std::this_thread::get_id();
        EXPECT_EQ(0, reactor.RegisterHandler(&w, IRtEventHandler::WRITE_MASK));
        EXPECT_EQ(0, reactor.RegisterHandler(&r, IRtEventHandler::READ_MASK));
    });
    EXPECT_EQ(0, reactor.NotifyHandler(&w, IRtEventHandler::WRITE_MASK));
    // r is registered for reading only, so this notification matches none of its bits and must
    // neither call it nor close it.
    EXPECT_EQ(0, reactor.NotifyHandler(&r, IRtEventHandler::WRITE_MASK));
    EXPECT_TRUE(WaitUntil([&] { return w.outputs.load() == 1; }));
    running.Run([] {});  // both records have been read by now
    EXPECT_TRUE(outputOnLoop.load());
    EXPECT_EQ(0, r.inputs.load() + r.outputs.load() + r.closes.load());
    // The handlers and pipes are declared after running and so destroyed before it stops the loop;
    // they have to be removed while they still exist.
    running.Run([&] {
        reactor.RemoveHandler(&w, IRtEventHandler::ALL_EVENTS_MASK);
        reactor.RemoveHandler(&r, IRtEventHandler::ALL_EVENTS_MASK);
    });
}

TEST(Reactor, APostWhoseWakeUpFailsIsStillQueuedAndTheNextPostWakesTheLoop) {
    InstrumentedReactor reactor;
    RunningReactor running(reactor);
    // Only the next posted-events wake-up fails; the one after it goes through.
    reactor.failures = 1;
    std::atomic<int> ran{0};
    EXPECT_EQ(0, reactor.PostEvent(new FunctionEvent([&] { ++ran; })));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(0, ran.load());  // nothing woke the loop
    EXPECT_EQ(1u, reactor.GetPendingEventsCount());
    // The failed wake-up must not be remembered as pending, or this post would rely on it and
    // leave the loop asleep. The wake-up sent now runs the stranded event as well, so ran reaches
    // 2.
    EXPECT_EQ(0, reactor.PostEvent(new FunctionEvent([&] { ++ran; })));
    EXPECT_TRUE(WaitUntil([&] { return ran.load() == 2; }));
}
