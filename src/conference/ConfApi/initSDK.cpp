#include <stdlib.h>

#include <mutex>

#include "conference/ConfApi/ConfSDKManager.h"
#include "conference/IOSAdapter/CConferenceInstance.h"
#include "h/SDKInterfaces/interfaces.h"
#include "util/h/RtDebug.h"

namespace {

// A program may end without releaseSDK, even while a leave is still under way. The process's
// exit then destroys the library's singletons while its main thread still runs the conference
// on received data, a use after free. Registered after the thread manager's own exit handler,
// this runs before it and releases what the program left, on the main thread as releaseSDK
// does, so that the clean-up finds no conference left to run.
void ReleaseAtExit() {
    if (!getConfManager() && !CConferenceInstance::GetConferenceInstance()->GetClient()) return;
    RT_INFO_TRACE("releaseSDK at exit: the program ended without it");
    releaseSDK();
}

}  // namespace

int initSDK() {
    // The controller reads neither the name nor its length; the buffer holds the length anyway.
    char name[16] = "Helloworld";
    CConferenceInstance::GetConferenceInstance()->ConfInit(name, 15);
    static std::once_flag s_releaseAtExit;
    std::call_once(s_releaseAtExit, [] {
        if (atexit(ReleaseAtExit) != 0) RT_ERROR_TRACE("initSDK, atexit() failed");
    });
    return ConfSDKManager::InitSDK();
}

IConfManager* getConfManager() { return ConfSDKManager::GetConfManager(); }

void releaseSDK() {
    // The manager gives the conference client back the sink it had before its relay.
    ConfSDKManager::DestroySDK();
    // A callback may be running on the library's main thread and reach the facades that go
    // next: the components lose their sinks there first, so that once this returns no callback
    // runs and none comes. The program's record of its sinks stays for the next initSDK.
    tagConfComponentSinks none;
    CConferenceInstance::GetConferenceInstance()->SetSinks(none);
    CConferenceInstance::GetConferenceInstance()->ConfExit(nullptr, 0);
}
