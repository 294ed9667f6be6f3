// A queued send whose copy cannot be made. The copy of a block allocates with the non-throwing
// operator new, so this program replaces that one: on the thread that asks for it, the next
// allocations fail; every other allocation of the process behaves as usual.
#include <gtest/gtest.h>

#include <new>

#include "support/ConferenceHarness.h"
#include "support/LogCapture.h"
#include "util/confcli/CConfPort.h"

namespace {
// On this thread, after this many more non-throwing allocations, the next one fails; -1: none.
thread_local int t_allocationsBeforeFailure = -1;
}  // namespace

void* operator new(std::size_t aSize, const std::nothrow_t&) noexcept {
    if (t_allocationsBeforeFailure == 0) {
        t_allocationsBeforeFailure = -1;
        return nullptr;
    }
    if (t_allocationsBeforeFailure > 0) --t_allocationsBeforeFailure;
    // The throwing form, so that the plain operator delete that frees it matches.
    try {
        return ::operator new(aSize);
    } catch (...) {
        return nullptr;
    }
}

namespace {

using H = ConferenceHarness;
const char kWarning[] = "CConfConnection::SendData, DuplicateChained Failed.";

// The copy of a block takes one allocation for each block of the chain, and one more for the
// data of a block that borrows its bytes: each row lets a different one of them fail.
TEST(ConfConnectionOutOfMemory, QueuedBlockThatCannotBeCopiedIsReportedAndNothingIsSent) {
    H h;
    conftest::FakeConfConnection command(H::Tcp("127.0.0.1", 9100), 1);
    CRtAutoPtr<CConfPort> port;
    h.Run([&] {
        port = new CConfPort(*h.conf);
        port->SetConnection(&command, 1);
    });
    LogCapture log;
    const struct {
        const char* name;
        bool chained;          // an owned block first, the borrowing one behind it
        int allocationsFirst;  // allocations that succeed before the failing one
    } rows[] = {
        {"block of the borrowing copy", false, 0},
        {"data of the borrowing copy", false, 1},
        {"second block of a chain", true, 1},
        {"data of the second block of a chain", true, 2},
    };
    for (const auto& row : rows) {
        int result = -1;
        h.Run([&] {
            std::string owned(16, 'o'), borrowed(24, 'b');
            CRtMessageBlock own(16, owned.data(), CRtMessageBlock::COPY_DATA, 16);
            CRtMessageBlock lent(24, borrowed.data(), 0, 24);
            CRtMessageBlock& head = row.chained ? own : lent;
            if (row.chained) own.Append(&lent);
            t_allocationsBeforeFailure = row.allocationsFirst;
            result = port->SendData(head, DP_HIGH, 1);
            t_allocationsBeforeFailure = -1;
        });
        EXPECT_EQ(result, RT_ERROR_OUT_OF_MEMORY) << row.name;
        EXPECT_TRUE(command.Sent().empty()) << row.name;
        EXPECT_EQ(h.Get<size_t>([&] { return port->GetCommandConnection()->QueuedBlocks(1); }), 0u)
            << row.name;
    }
    EXPECT_TRUE(threadtest::WaitUntil(
        [&] { return log.InfoHas(kWarning) || log.ErrorHas(kWarning); }));
    // With memory again, the same send goes out whole.
    int result = -1;
    h.Run([&] {
        std::string borrowed(24, 'b');
        CRtMessageBlock lent(24, borrowed.data(), 0, 24);
        result = port->SendData(lent, DP_HIGH, 1);
    });
    EXPECT_EQ(result, 0);
    ASSERT_EQ(command.Sent().size(), 1u);
    EXPECT_EQ(std::string(command.Sent()[0].bytes.c_str(), command.Sent()[0].bytes.size()),
              std::string(24, 'b'));
    h.Run([&] {
        port->Destory();
        port = nullptr;
    });
}

}  // namespace
