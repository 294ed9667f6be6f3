#ifndef RT_SIGNAL_STOP_H
#define RT_SIGNAL_STOP_H

#include <atomic>

#include "util/h/RtThreadInterface.h"

class CRtThread;

// Stops the main thread from the network thread: launched once, from any thread, it is posted
// to the network thread, which then stops the main thread's loop. A static object.
class CRtSignalStop : public IRtEvent {
public:
    static CRtSignalStop* Instance();

    // The signal number is not used. RT_OK when already launched.
    RtResult Launch(int aSignal);

    RtResult OnEventFire() override;
    void OnDestorySelf() override {}

private:
    CRtSignalStop() : m_pNetworkThread(nullptr) {}

    std::atomic<CRtThread*> m_pNetworkThread;
    static CRtSignalStop s_rtSignalStopSingleton;
};

#endif
