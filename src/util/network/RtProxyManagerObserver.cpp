/*
 * Registers an observer with the proxy manager and carries its notification over to the reactor's
 * thread as a posted event. OnObserve touches only the reactor and the reference count; the sink
 * is used in Deliver and Unregister.
 */
#include "util/network/RtProxyManagerObserver.h"

#include <new>

#include "util/h/RtDefines.h"
#include "util/h/RtReactor.h"
#include "util/h/RtThreadInterface.h"
#include "util/h/RtUtilTemplates.h"
#include "util/network/RtHttpProxyManager.h"

namespace {
// Holds a reference of its own, so the observer outlives the release in OnObserve until the event
// has run.
class CDeliverEvent : public IRtEvent {
public:
    explicit CDeliverEvent(CRtProxyManagerObserver* aObserver) : m_pObserver(aObserver) {}
    RtResult OnEventFire() override {
        m_pObserver->Deliver();
        return RT_OK;
    }

private:
    CRtAutoPtr<CRtProxyManagerObserver> m_pObserver;
};
}  // namespace

CRtProxyManagerObserver* CRtProxyManagerObserver::Register(ISink* aSink, IRtReactor* aReactor) {
    CRtHttpProxyManager* manager = CRtHttpProxyManager::Instance();
    CRtProxyManagerObserver* observer = new (std::nothrow) CRtProxyManagerObserver(aSink, aReactor);
    if (!manager || !observer) {
        delete observer;
        return nullptr;
    }
    // The caller's reference and the registration's.
    observer->AddReference();
    observer->AddReference();
    if (manager->AddObserver(observer) != RT_OK) {
        observer->ReleaseReference();
        observer->ReleaseReference();
        return nullptr;
    }
    return observer;
}

void CRtProxyManagerObserver::Unregister() {
    // Cleared first, so that an event already posted finds no sink when it is delivered.
    m_pSink = nullptr;
    CRtHttpProxyManager* manager = CRtHttpProxyManager::Instance();
    // RT_ERROR_NOT_FOUND: the manager removed it to notify it; the notification gives the reference
    // up.
    if (manager && manager->RemoveObserver(this) == RT_OK) ReleaseReference();
}

int CRtProxyManagerObserver::OnObserve(const char* /*aTopic*/, void* /*aData*/) {
    IRtEvent* event = new (std::nothrow) CDeliverEvent(this);
    if (event) m_pReactor->PostEvent(event, IRtEventQueue::EPRIORITY_NORMAL);
    ReleaseReference();
    return 0;
}

void CRtProxyManagerObserver::Deliver() {
    ISink* sink = m_pSink;
    // Cleared before the call, so a second delivery does nothing and the sink may call Unregister
    // from its callback.
    m_pSink = nullptr;
    if (sink) sink->OnProxyAnswer();
}
