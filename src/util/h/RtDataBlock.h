#ifndef RT_DATA_BLOCK_H
#define RT_DATA_BLOCK_H

#include "util/h/RtDefines.h"
#include "util/h/RtMutex.h"
#include "util/h/RtReferenceControl.h"

// A reference-counted byte buffer: header and bytes are one heap allocation, the bytes
// directly behind the header. Duplicated message blocks share it, possibly on different
// threads, hence the locked count. Created only by CreateInstance, freed by the last release.
class CRtDataBlock : public CRtReferenceControlT<CRtMutexThread> {
public:
    // On success `aBlock` receives a block that already holds one reference. The bytes are
    // copied from `aData` when it is given and left uninitialised otherwise.
    static RtResult CreateInstance(CRtDataBlock*& aBlock, unsigned aSize, const char* aData);

    char* GetBasePtr() const { return m_pBasePtr; }
    unsigned GetLength() const { return m_dwLength; }

    CRtDataBlock(const CRtDataBlock&) = delete;
    CRtDataBlock& operator=(const CRtDataBlock&) = delete;

    // The allocation was made by the global operator new for header plus bytes; freeing it
    // must not pass the header's size along.
    static void operator delete(void* aPtr) { ::operator delete(aPtr); }

protected:
    ~CRtDataBlock() override;
    void OnReferenceDestory() override;

private:
    CRtDataBlock(char* aBasePtr, unsigned aLength);

    char* m_pBasePtr;
    unsigned m_dwLength;
};

#endif
