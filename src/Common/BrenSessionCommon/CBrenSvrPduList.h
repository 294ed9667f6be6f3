#ifndef CBREN_SVR_PDU_LIST_H
#define CBREN_SVR_PDU_LIST_H

#include <list>

#include "Common/BrenSessionCommon/CBrenSID.h"
#include "Common/BrenSessionCommon/CPhoneInfo.h"
#include "util/h/RtByteStream.h"
#include "util/h/RtMessageBlock.h"

// The lists of the telephone PDUs: a u16 count, then the entries through the PDU's stream.
// Decoding appends only entries that were read whole and stops where the data ends, so a
// count never makes more entries than the bytes hold.
class CBrenSvrPduList {
public:
    // RT_ERROR_FAILURE, writing nothing, for a list longer than its 16-bit count can tell.
    template <class EntryType>
    static int Write(CRtByteStreamIntel& aStream, const std::list<EntryType>& aList) {
        if (aList.size() > 0xFFFF) {
            RT_WARNING_TRACE("CBrenSvrPduList::Write, too many entries, size="
                             << static_cast<unsigned>(aList.size()));
            return RT_ERROR_FAILURE;
        }
        aStream << static_cast<unsigned short>(aList.size());
        for (const EntryType& entry : aList) aStream << entry;
        return RT_OK;
    }

    static void Read(CRtByteStreamIntel& aStream, std::list<CPhoneInfo>& aList);
    // Identifiers through their own validating Decode, whose results are not combined.
    static void ReadIdentifiers(CRtByteStreamIntel& aStream, CRtMessageBlock& aBlock,
                                std::list<CBrenSID>& aList);

    static unsigned int GetLength(const std::list<CPhoneInfo>& aList);
    // Counts each identifier as 16 bytes.
    static unsigned int GetLength(const std::list<CBrenSID>& aList) {
        return static_cast<unsigned int>(2 + 16 * aList.size());
    }
};

#endif
