#ifndef C_CONF_PING_H
#define C_CONF_PING_H

#include <vector>

#include "util/confcli/CPingBase.h"
#include "util/confcli/IConfPingSink.h"

// Asks the controllers which conference server to join, following redirects and retries,
// and hands the final answer or the failure to the conference once. Runs on the
// conference's thread.
class CConfPing : public CPingBase {
public:
    CConfPing(unsigned short aCount, const CRtString* aControllers, int aSingleServer,
              IConfPingSink* aConference);
    ~CConfPing() override;

    // All controller texts given, however many: the shared-data group reads them all.
    unsigned short GetControllerNumber() const {
        return static_cast<unsigned short>(m_controllers.size());
    }
    const std::vector<CRtString>& GetControllers() const { return m_controllers; }
    int IsSingleServer() const { return m_bSingle; }

protected:
    using CPingBase::OnReceiveData;
    void PingRequest() override;
    void PingTimeOut() override;
    void OnReceiveData(CGcPduBase* aPdu) override;

private:
    void HandleFinalAnswer(int aResult, CGcPduBase* aPdu);

    CRtAutoPtr<IConfPingSink> m_pConference;
    std::vector<CRtString> m_controllers;
    int m_bSingle;
};

#endif
