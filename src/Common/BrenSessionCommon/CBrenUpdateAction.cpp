#include "Common/BrenSessionCommon/CBrenUpdateAction.h"

#include "util/h/RtByteStream.h"

int CBrenUpdateAction::Write(CRtMessageBlock& aBlock, CUpdateType aAction) {
    CRtByteStreamIntel stream(aBlock);
    stream << static_cast<unsigned char>(aAction);
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CBrenUpdateAction::Read(CRtMessageBlock& aBlock, CUpdateType& aAction) {
    CRtByteStreamIntel stream(aBlock);
    unsigned char action = 0;
    stream >> action;
    if (!stream.IsGood()) return RT_ERROR_FAILURE;
    aAction = static_cast<CUpdateType>(action);
    return RT_OK;
}
