// Until the client program lands: start the library's runtime the way its initialisation
// does, run one call on the library's main thread, and exit through the runtime's exit handler.
#include <cstdio>

#include "util/h/RtDebug.h"
#include "util/h/RtString.h"
#include "util/framework/RtThread.h"
#include "util/h/RtThreadInterface.h"
#include "util/framework/RtThreadManager.h"

namespace {

class StartedEvent : public IRtEvent {
public:
    RtResult OnEventFire() override {
        RT_INFO_TRACE("confdesk, runtime started on the main thread, network thread="
                      << (const void*)CRtThreadManager::Instance()->GetThread(
                             CRtThreadManager::TT_NETWORK));
        return RT_OK;
    }
};

}  // namespace

int main() {
    CRtThreadManager* manager = CRtThreadManager::Instance();
    CRtThread* mainThread = manager ? manager->GetThread(CRtThreadManager::TT_MAIN) : nullptr;
    if (!mainThread || mainThread->CreateIndirection(CRtThreadManager::TT_MAIN) != RT_OK) {
        fprintf(stderr, "confdesk: the library's runtime did not start\n");
        return 1;
    }
    RtResult rv = manager->GetThreadEventQueue(CRtThreadManager::TT_MAIN)->SendEvent(new StartedEvent);
    if (rv != RT_OK) {
        fprintf(stderr, "confdesk: the library's main thread did not answer (%d)\n", rv);
        return 1;
    }
    printf("confdesk: runtime started; log: %s\n",
           CRtLog::Instance()->GetFilePath(CRtLog::LOG_FILE_INFO).c_str());
    return 0;
}
