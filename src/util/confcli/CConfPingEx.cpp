/*
 * Derives the base's cluster id from the conference, then keeps its own reference to that
 * conference.
 */
#include "util/confcli/CConfPingEx.h"

CConfPingEx::CConfPingEx(unsigned short aCount, const CRtString* aControllers, int aSingleServer,
                         IConfPingSink* aConference)
    : CPingBaseEx(ClusterIdOf(aConference), aCount, aControllers, aSingleServer),
      m_pConference(aConference) {}
