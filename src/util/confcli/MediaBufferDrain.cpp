/*
 * Looks at the front package, sends it and only then erases it, so the early return on a refusal
 * leaves that package in the buffer to be sent again.
 */
#include "util/confcli/MediaBufferDrain.h"

#include "Common/BrenSessionCommon/videobuffer/CDropBuffer.h"
#include "util/confcli/CConference.h"

int DrainMediaBuffer(CDropBuffer& aBuffer, CConference& aConference) {
    while (CDataPackage* package = aBuffer.Get()) {
        if (CRtMessageBlock* data = package->GetData()) {
            int rv = aConference.SendData(*data, package->GetPriority(), package->GetDataFlag());
            if (rv != RT_OK) return rv;
        }
        aBuffer.Erase(package);
    }
    return RT_OK;
}
