#ifndef RT_PROXY_MANAGER_OBSERVER_H
#define RT_PROXY_MANAGER_OBSERVER_H

#include "util/h/RtMutex.h"
#include "util/h/RtObserver.h"
#include "util/h/RtReferenceControl.h"

class IRtReactor;

// Waits, for one proxy connector, for the proxy manager's late answer, which may come on any
// thread, and hands it to the connector on the network thread, or to nobody once the connector
// has let go. The manager holds no reference to its observers, so the reference it stands for
// is given up by whichever side ends the registration: the connector when it removes this
// observer, or the notification when the manager removed it first.
//
// Shared by the notifying thread and the network thread: the count is locked, and the
// connector is only touched on the network thread.
class CRtProxyManagerObserver : public IRtObserver, public CRtReferenceControlT<CRtMutexThread> {
public:
    class ISink {
    public:
        // Network thread; at most once.
        virtual void OnProxyAnswer() = 0;

    protected:
        virtual ~ISink() {}
    };

    // A new observer of the manager for aSink, with one reference for the caller; null when it
    // cannot be registered. Network thread.
    static CRtProxyManagerObserver* Register(ISink* aSink, IRtReactor* aReactor);

    // The sink lets go: nothing reaches it afterwards. Network thread.
    void Unregister();

    int OnObserve(const char* aTopic, void* aData) override;
    // The answer on the network thread.
    void Deliver();

private:
    CRtProxyManagerObserver(ISink* aSink, IRtReactor* aReactor)
        : m_pSink(aSink), m_pReactor(aReactor) {}
    ~CRtProxyManagerObserver() override {}

    ISink* m_pSink;
    IRtReactor* m_pReactor;
};

#endif
