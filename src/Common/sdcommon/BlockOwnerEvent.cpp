#include "Common/sdcommon/BlockOwnerEvent.h"

#include "Common/sdcommon/CSDUser.h"
#include "util/h/RtDebug.h"

RtResult BlockOwnerEvent::OnEventFire() {
    RT_ASSERTE_RETURN(m_regulator.Get(), RT_ERROR_INVALID_STATE);
    // A member destroyed meanwhile has cleared itself from the regulator.
    if (CSDUser* user = m_regulator->GetSDUser()) user->BlockSetOwner(m_fileHandle, m_blockID);
    return RT_OK;
}
