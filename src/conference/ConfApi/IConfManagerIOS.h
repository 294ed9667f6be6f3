#ifndef I_CONF_MANAGER_IOS_H
#define I_CONF_MANAGER_IOS_H

#include "conference/ConfApi/IConfManagerIOSSink.h"

// The thread-switching manager's own addition: the login result's second listener.
class IConfManagerIOS {
public:
    virtual ~IConfManagerIOS() {}
    virtual void SetMySink(IConfManagerIOSSink* aSink) = 0;
};

#endif
