/*
 * Measures the session header and peeks at bytes of a block, logging failures on behalf of the
 * package kinds.
 */
#include "Common/BrenSessionCommon/videobuffer/PackageBytes.h"

#include "Common/BrenSessionCommon/CBrenSvrSessApplicationData.h"
#include "util/h/RtDebug.h"

namespace PackageBytes {

unsigned SessionDataHeadLength() {
    // Built on the first call and kept, so later calls only ask it for its length.
    static const CBrenSvrSessApplicationData empty;
    return empty.GetLength();
}

bool Peek(const CRtMessageBlock& aData, unsigned aPosition, void* aOut, unsigned aCount,
          const char* aFailText) {
    RtResult rv = aData.Peek(aOut, aCount, aPosition);
    if (rv == RT_OK) return true;
    RT_ERROR_TRACE(aFailText << rv);
    return false;
}

void LogDuplicateFailed(const char* aFailText) { RT_ERROR_TRACE(aFailText); }

}  // namespace PackageBytes
