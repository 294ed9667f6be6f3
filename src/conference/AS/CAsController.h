#ifndef C_AS_CONTROLLER_H
#define C_AS_CONTROLLER_H

#include "h/SDKInterfaces/interfaces.h"

class CAsBase;
class CASSharer;

// Makes the runner of an own share for its share mode. Process-wide, stateless, never freed.
class CAsController {
public:
    enum { MODE_APPLICATION = 16, MODE_CONF_APPLICATION = 17, MODE_DESKTOP = 18 };

    static CAsController* Instance();
    // Leaves aOut unchanged for a mode without a runner.
    void CreateAsInstance(SHARE_MODE aMode, CAsBase*& aOut, CASSharer* aSharer);
};

#endif
