#ifndef NETWORK_HOLD_H
#define NETWORK_HOLD_H

#include <memory>

#include "support/NetworkTestUtil.h"

namespace nettest {

// Holds the network thread in an event from its construction (which by default returns once the
// network thread is inside) until released; so what other threads do meanwhile, sockets
// included, all lands before the network thread moves again.
class NetworkHold {
public:
    // The latches are shared with the event, which may still be leaving its wait when the hold
    // is gone.
    explicit NetworkHold(bool aWaitUntilInside = true)
        : m_pEntered(std::make_shared<threadtest::Latch>()),
          m_pRelease(std::make_shared<threadtest::Latch>()) {
        std::shared_ptr<threadtest::Latch> entered = m_pEntered, release = m_pRelease;
        NetworkThread()->GetEventQueue()->PostEvent(threadtest::MakeEvent([=] {
            entered->Open();
            release->Wait();
        }));
        if (aWaitUntilInside) WaitUntilInside();
    }
    ~NetworkHold() { Release(); }
    bool WaitUntilInside() { return m_pEntered->Wait(); }
    void Release() { m_pRelease->Open(); }

private:
    std::shared_ptr<threadtest::Latch> m_pEntered;
    std::shared_ptr<threadtest::Latch> m_pRelease;

    NetworkHold(const NetworkHold&) = delete;
    NetworkHold& operator=(const NetworkHold&) = delete;
};

}  // namespace nettest

#endif
