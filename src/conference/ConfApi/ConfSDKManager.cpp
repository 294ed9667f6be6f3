#include "conference/ConfApi/ConfSDKManager.h"

#include "conference/ConfApi/CConfManagerIOS.h"
#include "conference/WebAccess/WebLastError.h"
#include "util/h/RtDebug.h"
#include "util/h/RtString.h"

// Owned; null until InitSDK and after DestroySDK.
IConfManager* g_confManager = nullptr;

int ConfSDKManager::InitSDK() {
    RT_INFO_TRACE(
        "ConfSDKManager::InitSDK start g_confManager:" << static_cast<const void*>(g_confManager));
    // A second initialisation without a release would otherwise lose the first manager, and
    // with it the relay still installed on the conference client.
    delete g_confManager;
    g_confManager = new CConfManagerIOS;
    RT_INFO_TRACE(
        "ConfSDKManager::InitSDK end g_confManager:" << static_cast<const void*>(g_confManager));
    return 0;
}

IConfManager* ConfSDKManager::GetConfManager() { return g_confManager; }

const char* ConfSDKManager::GetLastError() {
    // The reply threads replace the text at any time: each caller reads a copy of its own.
    thread_local CRtString t_lastError;
    t_lastError = Web_GetLastError();
    return t_lastError.c_str();
}

void ConfSDKManager::DestroySDK() {
    if (g_confManager) {
        delete g_confManager;
        g_confManager = nullptr;
    }
}
