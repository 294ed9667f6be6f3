#ifndef C_CONF_PING_EX_H
#define C_CONF_PING_EX_H

#include "util/confcli/CPingBaseEx.h"
#include "util/confcli/IConfPingSink.h"

// The base of the pings that collect several replies on one connection for the conference's
// orientation. Runs on the conference's thread.
class CConfPingEx : public CPingBaseEx {
public:
    CConfPingEx(unsigned short aCount, const CRtString* aControllers, int aSingleServer,
                IConfPingSink* aConference);

protected:
    CRtAutoPtr<IConfPingSink> m_pConference;
};

#endif
