/*
 * Chooses the runner class that matches a share mode and creates it for the given sharer.
 */
#include "conference/AS/CAsController.h"

#include "conference/AS/AsConfAppShare.h"
#include "conference/AS/CAsAppShare.h"
#include "conference/AS/CAsDestopShare.h"
#include "util/h/RtDebug.h"

CAsController* CAsController::Instance() {
    static CAsController* instance = new CAsController;
    return instance;
}

// The caller owns the new runner. Set aOut to null beforehand, since an unknown mode is only
// traced: mode 19, for example, would leave an old pointer in place.
void CAsController::CreateAsInstance(SHARE_MODE aMode, CAsBase*& aOut, CASSharer* aSharer) {
    // The cast lets the switch use the class's own mode numbers, 16 to 18, as case labels.
    switch (static_cast<int>(aMode)) {
        case MODE_APPLICATION:
            aOut = new CAsAppShare(aSharer, aMode);
            break;
        case MODE_CONF_APPLICATION:
            aOut = new AsConfAppShare(aSharer, aMode);
            break;
        case MODE_DESKTOP:
            aOut = new CAsDestopShare(aSharer, aMode);
            break;
        default:
            RT_ERROR_TRACE("[AS]"
                           << "CAsController::CreateAsInstance create object failed type = "
                           << static_cast<int>(aMode) << " this=" << (const void*)this);
    }
}
