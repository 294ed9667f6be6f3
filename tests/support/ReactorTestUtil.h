#ifndef REACTOR_TEST_UTIL_H
#define REACTOR_TEST_UTIL_H

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>

#include "support/FunctionEvent.h"
#include "util/h/RtEventHandler.h"
#include "util/h/RtThreadInterface.h"
#include "util/h/RtTimerQueueBase.h"

// A timer handler that runs a function.
class LambdaTimer : public IRtTimerHandler {
public:
    explicit LambdaTimer(std::function<void()> aFn) : m_Fn(std::move(aFn)) {}
    void OnTimeout(const CRtTimeValue&, void*) override { m_Fn(); }

private:
    std::function<void()> m_Fn;
};

// A connected local socket pair; each end is closed by the destructor.
struct SocketPair {
    SocketPair() { ::socketpair(AF_UNIX, SOCK_STREAM, 0, fds); }
    ~SocketPair() {
        ::close(fds[0]);
        ::close(fds[1]);
    }
    void MakeReadable() { (void)!::write(fds[1], "x", 1); }
    int fds[2] = {-1, -1};
};

// An empty pipe; each end is closed by the destructor.
struct Pipe {
    Pipe() { (void)!::pipe(fds); }
    ~Pipe() {
        ::close(fds[0]);
        ::close(fds[1]);
    }
    int fds[2] = {-1, -1};
};

// A handler that reports a fixed handle and counts or answers its callbacks through hooks.
class ScriptedHandler : public IRtEventHandler {
public:
    explicit ScriptedHandler(int aFd) : m_Fd(aFd) {}
    int GetHandle() const override { return m_Fd; }
    int OnInput(int) override {
        ++inputs;
        return onInput ? onInput() : 0;
    }
    int OnOutput(int) override {
        ++outputs;
        return onOutput ? onOutput() : 0;
    }
    int OnClose(int, MASK aMask) override {
        ++closes;
        closeMask = aMask;
        return 0;
    }

    std::function<int()> onInput;
    std::function<int()> onOutput;
    std::atomic<int> inputs{0};
    std::atomic<int> outputs{0};
    std::atomic<int> closes{0};
    std::atomic<long> closeMask{-1};

private:
    int m_Fd;
};

#endif
