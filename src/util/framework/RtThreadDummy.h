#ifndef RT_THREAD_DUMMY_H
#define RT_THREAD_DUMMY_H

#include "util/framework/RtThread.h"

// Stands, under a type of its own, for a thread that already runs: its queues, reactor and
// stop are those of the actual thread. Never started itself.
class CRtThreadDummy : public CRtThread {
public:
    CRtThreadDummy() = default;

    // Binds to aThread (not owned) and registers under aType.
    RtResult Init(CRtThread* aThread, int aType);

    RtResult Create(int aType,
                    CRtThreadManager::TFlag aFlag = CRtThreadManager::TF_JOINABLE) override;
    RtResult Stop(CRtTimeValue* aTimeout = nullptr) override;
    void OnThreadRun() override {}
    IRtReactor* GetReactor() override;
    IRtEventQueue* GetEventQueue() override;
    IRtTimerQueue* GetTimerQueue() override;

private:
    CRtThread* m_pActualThread = nullptr;
};

#endif
