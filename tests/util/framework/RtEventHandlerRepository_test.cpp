/*
 * Exercises the table that maps a file descriptor to an event handler and its mask, from the
 * unopened state through binding, lookup and removal to filling the sets for select. Each table
 * test opens a repository of its own, binds elements that point to ScriptedHandler objects living
 * in the test, and compares the numeric results. The last test needs no table: it calls the static
 * SetRlimit and then reads the process limits back.
 */
#include "util/framework/RtEventHandlerRepository.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <memory>
#include <vector>

#include "support/ReactorTestUtil.h"

namespace {
using CElement = CRtEventHandlerRepository::CElement;
}  // namespace

TEST(HandlerRepository, BeforeOpenEveryOperationSaysNotOpenOrOutsideTheTable) {
    CRtEventHandlerRepository repo;
    ScriptedHandler h(3);
    CElement ele;
    EXPECT_EQ(10002, repo.Find(3, ele));
    // The element has a handler and a mask, so the refusal comes from the handle: with a capacity
    // of 0 even 3 lies outside the table.
    EXPECT_EQ(10008, repo.Bind(3, CElement(&h, 4)));
    EXPECT_EQ(10008, repo.UnBind(3));
    EXPECT_EQ(0, repo.GetCapacity());
}

TEST(HandlerRepository, BindFindAndUnBindFollowTheSlotState) {
    CRtEventHandlerRepository repo;
    ASSERT_EQ(0, repo.Open(FD_SETSIZE));
    EXPECT_EQ(10003, repo.Open(FD_SETSIZE));
    ScriptedHandler a(7), b(7);
    CElement ele;
    EXPECT_EQ(10011, repo.Find(7, ele));
    EXPECT_EQ(0, repo.Bind(7, CElement(&a, 4)));
    // A nonzero result does not mean that nothing changed: 10012 reports an occupied slot, and the
    // Find below must already see b with mask 8.
    EXPECT_EQ(10012, repo.Bind(7, CElement(&b, 8)));  // replaced all the same
    ASSERT_EQ(0, repo.Find(7, ele));
    EXPECT_EQ(&b, ele.m_pEh);
    EXPECT_EQ(8, ele.m_Mask);
    // An empty element is refused even for an occupied slot, so it cannot be used to clear one;
    // UnBind does that.
    EXPECT_EQ(10008, repo.Bind(7, CElement()));
    EXPECT_EQ(10008, repo.Bind(-1, CElement(&a, 4)));
    // Valid handles run from 0 to the capacity minus one, so the capacity itself is the first one
    // outside.
    EXPECT_EQ(10008, repo.Find(repo.GetCapacity(), ele));
    EXPECT_EQ(0, repo.UnBind(7));
    EXPECT_EQ(10011, repo.Find(7, ele));
    EXPECT_EQ(0, repo.Close());
    EXPECT_EQ(0, repo.GetCapacity());
}

TEST(HandlerRepository, CapacityNeverExceedsWhatSelectCanWatch) {
    CRtEventHandlerRepository repo;
    ASSERT_EQ(0, repo.Open(FD_SETSIZE));
    EXPECT_GT(repo.GetCapacity(), 0);
    // An fd_set has room for descriptors below FD_SETSIZE only; FD_SET on a larger one would write
    // outside it.
    EXPECT_LE(repo.GetCapacity(), FD_SETSIZE);
}

TEST(HandlerRepository, FillFdSetsPutsEachHandleIntoTheSetsItsMaskWatches) {
    CRtEventHandlerRepository repo;
    ASSERT_EQ(0, repo.Open(FD_SETSIZE));
    struct Case {
        int fd;
        long mask;
        bool read;
        bool write;
    } cases[] = {
        {10, IRtEventHandler::ACCEPT_MASK, true, false},
        {11, IRtEventHandler::CONNECT_MASK, true, true},
        {12, IRtEventHandler::READ_MASK, true, false},
        {13, IRtEventHandler::WRITE_MASK, false, true},
        {14, 0x30, false, false},  // stored, never watched
    };
    // The elements carry plain pointers, so this vector must keep the handlers alive until
    // FillFdSets has run.
    std::vector<std::unique_ptr<ScriptedHandler>> handlers;
    for (const Case& c : cases) {
        handlers.emplace_back(new ScriptedHandler(c.fd));
        ASSERT_EQ(0, repo.Bind(c.fd, CElement(handlers.back().get(), c.mask)));
    }
    fd_set r, w, e;
    FD_ZERO(&r);
    FD_ZERO(&w);
    FD_ZERO(&e);
    // The result is the highest bound handle, watched or not: 13 is the highest one in a set, yet
    // 14 is returned.
    EXPECT_EQ(14, repo.FillFdSets(r, w, e));
    for (const Case& c : cases) {
        EXPECT_EQ(c.read, FD_ISSET(c.fd, &r) != 0) << c.fd;
        EXPECT_EQ(c.write, FD_ISSET(c.fd, &w) != 0) << c.fd;
        EXPECT_FALSE(FD_ISSET(c.fd, &e)) << c.fd;
    }

    CRtEventHandlerRepository empty;
    ASSERT_EQ(0, empty.Open(FD_SETSIZE));
    EXPECT_EQ(-1, empty.FillFdSets(r, w, e));
}

TEST(HandlerRepository, AHandlerThatChangedItsHandleBeyondTheSetsIsLeftOut) {
    CRtEventHandlerRepository repo;
    ASSERT_EQ(0, repo.Open(FD_SETSIZE));
    // The slot is 20 but the handler answers with a handle past the sets, so the range has to be
    // checked on the handler's answer and not on the slot.
    ScriptedHandler moved(FD_SETSIZE + 5);
    ASSERT_EQ(0, repo.Bind(20, CElement(&moved, IRtEventHandler::READ_MASK)));
    fd_set r, w, e;
    FD_ZERO(&r);
    FD_ZERO(&w);
    FD_ZERO(&e);
    EXPECT_EQ(-1, repo.FillFdSets(r, w, e));
}

// The process keeps the lowered limits: raising a hard limit again may be refused even to the
// superuser, and this test runs in a process of its own.
TEST(HandlerRepository, OpenFilesLimitIsRaisedToTheWantedNumberOrKeptWhenLarger) {
    rlimit original;
    ASSERT_EQ(0, getrlimit(RLIMIT_NOFILE, &original));
    if (original.rlim_max != RLIM_INFINITY && original.rlim_max < 10240) {
        GTEST_SKIP() << "needs a hard open-files limit of at least 10240";
    }
    struct Case {
        rlim_t soft;
        int expectedActual;
        rlim_t expectedSoft;
        rlim_t expectedHard;
    } cases[] = {
        {10240, 10240, 10240, original.rlim_max},  // large enough: taken as it is
        {256, 8192, 8192, 8192},                   // raised, and both limits set to 8192
    };
    // The order of the rows matters: the second one lowers the hard limit to 8192, after which a
    // soft limit of 10240 could no longer be set without privileges.
    for (const Case& c : cases) {
        rlimit set = {c.soft, original.rlim_max};
        ASSERT_EQ(0, setrlimit(RLIMIT_NOFILE, &set));
        int actual = 0;
        EXPECT_EQ(0, CRtEventHandlerRepository::SetRlimit(RLIMIT_NOFILE, 8192, actual));
        EXPECT_EQ(c.expectedActual, actual) << c.soft;
        rlimit now;
        getrlimit(RLIMIT_NOFILE, &now);
        EXPECT_EQ(c.expectedSoft, now.rlim_cur) << c.soft;
        EXPECT_EQ(c.expectedHard, now.rlim_max) << c.soft;
    }
}
