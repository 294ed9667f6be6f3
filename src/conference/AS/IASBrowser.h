#ifndef I_AS_BROWSER_H
#define I_AS_BROWSER_H

#include "h/SDKInterfaces/interfaces.h"

// The viewing side as the session logic reaches it.
class IASBrowser {
public:
    virtual void SetBrowseSink(IASSink* aSink) = 0;
    virtual bool ApplyDeskTopControl() = 0;
    virtual int SendBrowseDesktopData(void* aData, int aLength, SendDataType aType) = 0;
    virtual ~IASBrowser() {}
};

#endif
