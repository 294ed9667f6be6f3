#ifndef C_PING_H
#define C_PING_H

#include "util/confcli/CPingBase.h"
#include "util/confcli/IConfPingSink.h"

// Asks the controllers for the client's public address and keeps the answer to itself.
class CPing : public CPingBase {
public:
    CPing(unsigned short aCount, const CRtString* aControllers, int aSingleServer,
          IConfPingSink* aConference);

protected:
    using CPingBase::OnReceiveData;
    void PingRequest() override;
    void PingTimeOut() override;
    void OnReceiveData(CGcPduBase* aPdu) override;

private:
    CRtAutoPtr<IConfPingSink> m_pConference;
};

#endif
