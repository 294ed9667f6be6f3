#include "conference/ConfApi/ConfSDKManager.h"
#include "conference/IOSAdapter/CConferenceInstance.h"
#include "h/SDKInterfaces/interfaces.h"

int initSDK() {
    // The controller reads neither the name nor its length; the buffer holds the length anyway.
    char name[16] = "Helloworld";
    CConferenceInstance::GetConferenceInstance()->ConfInit(name, 15);
    return ConfSDKManager::InitSDK();
}

IConfManager* getConfManager() { return ConfSDKManager::GetConfManager(); }

void releaseSDK() {
    ConfSDKManager::DestroySDK();
    CConferenceInstance::GetConferenceInstance()->ConfExit(nullptr, 0);
}
