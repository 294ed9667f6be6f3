#ifndef RT_THREAD_REACTOR_H
#define RT_THREAD_REACTOR_H

#include "util/framework/RtThread.h"

// The network thread: a framework thread that owns a reactor and runs its loop. The reactor is
// opened on the new thread (which so becomes its owner) and closed there when the loop ends;
// Stop may be called from any thread.
class CRtThreadReactor : public CRtThread {
public:
    CRtThreadReactor() = default;
    ~CRtThreadReactor() override;

    // Attaches the reactor, which this object then owns; before Create.
    RtResult Init(IRtReactor* aReactor);

    RtResult Create(int aType,
                    CRtThreadManager::TFlag aFlag = CRtThreadManager::TF_JOINABLE) override;
    RtResult Stop(CRtTimeValue* aTimeout = nullptr) override;
    void OnThreadInit() override;
    void OnThreadRun() override;
    IRtReactor* GetReactor() override { return m_pReactor; }
    IRtEventQueue* GetEventQueue() override;
    IRtTimerQueue* GetTimerQueue() override;

private:
    IRtReactor* m_pReactor = nullptr;
};

#endif
