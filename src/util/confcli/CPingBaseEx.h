#ifndef C_PING_BASE_EX_H
#define C_PING_BASE_EX_H

#include "util/confcli/CPingBase.h"

// A pinger that keeps the connection open for several replies: the derived class drops it
// once it has every reply it waits for. Same thread rules as CPingBase.
class CPingBaseEx : public CPingBase {
public:
    CPingBaseEx(const CRtString& aClusterId, unsigned short aCount, const CRtString* aControllers,
                int aSingleServer)
        : CPingBase(aClusterId, aCount, aControllers, aSingleServer) {}

    void OnReceiveData(CRtMessageBlock& aData, IConnection* aConn) override;

protected:
    using CPingBase::OnReceiveData;
};

#endif
