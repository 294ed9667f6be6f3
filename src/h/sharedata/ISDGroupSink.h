#ifndef I_SD_GROUP_SINK_H
#define I_SD_GROUP_SINK_H

#include "util/h/RtString.h"

// Told the end of every join attempt of a shared-data group: 0 or the failure code.
class ISDGroupSink {
public:
    virtual void OnJoinSDGroup(const CRtString& aGroupID, int aResult) = 0;

    virtual ~ISDGroupSink() {}
};

#endif
