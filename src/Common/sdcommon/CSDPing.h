#ifndef CSD_PING_H
#define CSD_PING_H

#include "Common/sdcommon/CSDCliUserHosts.h"
#include "util/confcli/CPingBase.h"

// Asks the conference's controllers which shared-data server serves the group, following
// redirects and retries, and hands the answer, or the failure, to the client group exactly
// once per run. Runs on the client group's thread.
class CSDPing : public CPingBase {
public:
    CSDPing(unsigned short aCount, const CRtString* aControllers, int aSingleServer,
            ISDCliUserGroup& aGroup);
    ~CSDPing() override;

protected:
    using CPingBase::OnReceiveData;
    void PingRequest() override;
    void PingTimeOut() override;
    void OnReceiveData(CGcPduBase* aPdu) override;

private:
    ISDCliUserGroup& m_group;
};

#endif
