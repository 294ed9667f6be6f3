/*
 * Runs document commands on the main thread, blocking callers on other threads meanwhile; the
 * command pointer passes through untouched, so its object must stay valid until the call returns.
 */
#include "conference/IOSAdapter/CAdapterDs.h"

#include "util/h/Bind.h"
#include "util/h/RtDebug.h"

CAdapterDs::CAdapterDs(CRtThread* aMainThread, IDs* aDs) : m_switch(aMainThread), m_pDs(aDs) {}

CAdapterDs::~CAdapterDs() {}

int CAdapterDs::SendCommend(void* aCommand) {
    if (m_switch.IsOnMainThread()) {
        if (m_pDs) m_pDs->SendCommend(aCommand);
        return 0;
    }
    RT_INFO_TRACE("CAdapterDs::SendCommend,GetThreadID()" << m_switch.GetMainThreadId());
    m_switch.Switch2MainThread(Bind::bind(this, &CAdapterDs::SendCommend, aCommand),
                               CAdapterBase::kSend);
    return 0;
}
