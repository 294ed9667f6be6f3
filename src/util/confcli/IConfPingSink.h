#ifndef I_CONF_PING_SINK_H
#define I_CONF_PING_SINK_H

#include "Common/BrenSessionCommon/CBrenRosterInfo.h"
#include "Common/BrenSessionCommon/CConfDetailInfo.h"
#include "Common/BrenSessionCommon/TransportAddress.h"
#include "util/h/RtReferenceControl.h"
#include "util/h/RtString.h"

// How a server orientation ended.
enum OrientResult {
    ORIENT_SUCCESS = 0,
    ORIENT_PING_FAILED = 1,
    ORIENT_PUBADDR_CHANGED = 2,
    ORIENT_NO_SERVER = 3,
    ORIENT_TOO_SLOW = 4,
};

// What the conference pings and orientations read from and report to the conference that
// owns them. The conference implements it; every call comes on the conference's thread.
// Reference-counted: the pings hold the conference for their life.
class IConfPingSink : public IRtReferenceControl {
public:
    virtual const CConfDetailInfo& GetConferenceInfo() const = 0;
    // The client's own roster entry: user id, area and role go into the conference ping.
    virtual const CBrenRosterInfo& GetRosterInfo() const = 0;
    // The server id of the main conference of a sub-conference; 0 for a main conference.
    virtual unsigned int GetMainConfServerRealID() const = 0;

    // The conference ping's answer: 0 with the chosen server's id and the listed servers
    // (null and 0 for none), or a failure code with nothing else. The addresses are borrowed
    // for the call.
    virtual void OnPingResult(int aResult, unsigned int aServerID, unsigned short aCount,
                              const TransportAddress* aAddresses,
                              const TransportAddress& aTopAddress) = 0;
    // Maps a controller's final join result to a join-failure code; a non-zero code has
    // already been reported and the conference torn down when it returns.
    virtual int HandleBillingErr(int aResult) = 0;
    virtual void Destroy(int aReason) = 0;

    virtual void OnFirstResult(OrientResult aResult, const CRtString& aPubAddr,
                               const CRtString& aArea, const CRtString& aSvrAddr) = 0;
    virtual void OnNonFirstResult(OrientResult aResult) = 0;

    ~IConfPingSink() override {}
};

// The cluster a conference's pings are logged under; empty without a conference.
inline CRtString ClusterIdOf(const IConfPingSink* aConference) {
    return aConference ? aConference->GetConferenceInfo().m_clusterID : CRtString();
}

#endif
