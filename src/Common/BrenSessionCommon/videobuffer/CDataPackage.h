#ifndef CDATA_PACKAGE_H
#define CDATA_PACKAGE_H

#include <cstdint>

#include "Common/BrenSessionCommon/BrenSessionTypes.h"
#include "util/h/RtMessageBlock.h"
#include "util/h/RtString.h"

// One outgoing PDU waiting in a send buffer: a duplicate of its encoded block chain (sharing the
// data, not copying it) with what it is sent with. The package kinds read from the PDU whether
// the package opens or closes a frame and whether the frame is a key frame; a plain package is
// a whole key frame by itself. Created on the heap; a buffer owns the packages pushed into it.
//
// Used by one thread at a time, that of the session that sends it.
class CDataPackage {
public:
    CDataPackage();
    // The block stays the caller's; the package keeps a duplicate, none when it cannot be made.
    CDataPackage(DATA_Priority aPriority, uint32_t aDataFlag, CRtMessageBlock& aData,
                 uint16_t aSequence);
    virtual ~CDataPackage();

    // Assignment duplicates the other's chain; no holder needs copy construction.
    CDataPackage(const CDataPackage&) = delete;
    CDataPackage& operator=(const CDataPackage& aOther);

    virtual bool IsTheLastPackage() const { return true; }
    virtual bool IsTheFirstPackage() const { return true; }
    virtual bool IsIFrame() const { return true; }
    virtual uint16_t GetFrameCount() const { return 1; }
    // The long form carries every frame fact, the short one only the sequence.
    virtual CRtString DumpInfo(bool aLong) const;

    // Null when the package holds no block.
    CRtMessageBlock* GetData() const { return m_pData; }
    DATA_Priority GetPriority() const { return m_priority; }
    uint32_t GetDataFlag() const { return m_dataFlag; }
    uint16_t GetSequence() const { return m_sequence; }

private:
    void ReleaseData();

    CRtMessageBlock* m_pData;
    DATA_Priority m_priority;
    uint32_t m_dataFlag;
    uint16_t m_sequence;
};

#endif
