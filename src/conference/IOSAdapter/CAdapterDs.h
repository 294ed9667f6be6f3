#ifndef CADAPTER_DS_H
#define CADAPTER_DS_H

#include "conference/IOSAdapter/CAdapterBase.h"
#include "h/SDKInterfaces/interfaces.h"

class CRtThread;

// Document sharing as the client program reaches it. Any thread may call; each command runs on
// the library's main thread, sent from elsewhere, so the command object may live on the
// caller's stack.
class CAdapterDs final : public IDs {
public:
    // Both borrowed; aDs may be null (a missing component).
    CAdapterDs(CRtThread* aMainThread, IDs* aDs);
    ~CAdapterDs();

    // Always 0, whatever the component answered.
    int SendCommend(void* aCommand) override;

private:
    CAdapterBase m_switch;
    IDs* m_pDs;

    CAdapterDs(const CAdapterDs&) = delete;
    CAdapterDs& operator=(const CAdapterDs&) = delete;
};

#endif
