/*
 * Passes blocks of screen data to the data layer set earlier and returns that layer's result;
 * until one is set, both senders give RT_ERROR_FAILURE.
 */
#include "conference/AS/AsScreenDataMgr.h"

#include "conference/AS/CAsMgrData.h"
#include "util/h/RtDebug.h"

AsScreenDataMgr::~AsScreenDataMgr() {
    RT_INFO_TRACE_THIS("[AS]"
                       << "AsScreenDataMgr::~AsScreenDataMgr");
}

void AsScreenDataMgr::SetSourceData(CAsMgrData* aSourceData) {
    RT_ASSERTE_RETURN_VOID(NULL != aSourceData);
    // Just the pointer is kept, so the data layer must outlive the sends made through it.
    m_SourceData = aSourceData;
}

int AsScreenDataMgr::SendScreenInfo(unsigned int aFlag, unsigned int aLength,
                                    unsigned char* aData) {
    RT_ASSERTE_RETURN(NULL != m_SourceData, RT_ERROR_FAILURE);
    return m_SourceData->SendScreenData(aFlag, aLength, aData);
}

int AsScreenDataMgr::SendScreenAsfData(unsigned int aFlag, unsigned int aLength,
                                       unsigned char* aData) {
    RT_ASSERTE_RETURN(NULL != m_SourceData, RT_ERROR_FAILURE);
    return m_SourceData->SendAsfData(aFlag, aLength, aData);
}
