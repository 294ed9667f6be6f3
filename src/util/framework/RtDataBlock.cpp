/*
 * Creates reference-counted byte blocks whose header and data share a single allocation, with the
 * data directly behind the header.
 */
#include "util/h/RtDataBlock.h"

#include <cstring>
#include <new>

#include "util/h/RtDebug.h"

CRtDataBlock::CRtDataBlock(char* aBasePtr, unsigned aLength)
    : m_pBasePtr(aBasePtr), m_dwLength(aLength) {}

CRtDataBlock::~CRtDataBlock() {}

RtResult CRtDataBlock::CreateInstance(CRtDataBlock*& aBlock, unsigned aSize, const char* aData) {
    RT_ASSERTE_RETURN(aSize > 0, RT_ERROR_INVALID_ARG);

    void* memory = ::operator new(sizeof(CRtDataBlock) + aSize, std::nothrow);
    if (!memory) {
        RT_ERROR_TRACE("CRtDataBlock::CreateInstance, allocate failed! aSize=" << aSize);
        return RT_ERROR_OUT_OF_MEMORY;
    }
    char* bytes = static_cast<char*>(memory) + sizeof(CRtDataBlock);
    // Without aData the bytes stay uninitialised.
    if (aData) memcpy(bytes, aData, aSize);
    aBlock = new (memory) CRtDataBlock(bytes, aSize);
    // This reference belongs to the caller, who has to release it.
    aBlock->AddReference();
    return RT_OK;
}

void CRtDataBlock::OnReferenceDestory() { delete this; }
