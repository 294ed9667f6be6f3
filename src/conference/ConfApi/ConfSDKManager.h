#ifndef CONF_SDK_MANAGER_H
#define CONF_SDK_MANAGER_H

#include "h/SDKInterfaces/interfaces.h"

// The owner of the single conference manager, created by initSDK and deleted by releaseSDK.
// Meant for the client's GUI thread; no lock guards the manager pointer.
class ConfSDKManager {
public:
    // Makes the conference manager; always 0.
    static int InitSDK();
    // The current manager, or null.
    static IConfManager* GetConfManager();
    // The web-service client's last error text ("no error" before any failure). The text is
    // the calling thread's own copy, valid until that thread's next call.
    static const char* GetLastError();
    // Deletes the manager; harmless when there is none.
    static void DestroySDK();
};

#endif
