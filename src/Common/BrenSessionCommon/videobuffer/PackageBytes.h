#ifndef PACKAGE_BYTES_H
#define PACKAGE_BYTES_H

#include <cstdint>

#include "util/h/RtMessageBlock.h"

// What the package kinds share when they read their frame facts out of an encoded session
// application-data PDU: the header length the payload starts at, a peek that logs its failure,
// and the byte orders of the fields.
namespace PackageBytes {

// The header length of a session application-data PDU with every header field present.
unsigned SessionDataHeadLength();

// Copies `aCount` bytes that start `aPosition` bytes into the unread data, without consuming
// them; on failure logs `aFailText` with the result code at ERROR.
bool Peek(const CRtMessageBlock& aData, unsigned aPosition, void* aOut, unsigned aCount,
          const char* aFailText);

inline uint16_t BigEndian16(const unsigned char* aBytes) {
    return static_cast<uint16_t>(aBytes[0] << 8 | aBytes[1]);
}

inline uint32_t BigEndian32(const unsigned char* aBytes) {
    return static_cast<uint32_t>(aBytes[0]) << 24 | static_cast<uint32_t>(aBytes[1]) << 16 |
           static_cast<uint32_t>(aBytes[2]) << 8 | aBytes[3];
}

inline uint32_t LittleEndian32(const unsigned char* aBytes) {
    return static_cast<uint32_t>(aBytes[3]) << 24 | static_cast<uint32_t>(aBytes[2]) << 16 |
           static_cast<uint32_t>(aBytes[1]) << 8 | aBytes[0];
}

void LogDuplicateFailed(const char* aFailText);

// A package without its block has nothing to send: the caller gets none instead, as for a
// block too short, and the package is deleted.
template <class Package>
Package* KeepIfDuplicated(Package* aPackage, const char* aFailText) {
    if (aPackage->GetData()) return aPackage;
    LogDuplicateFailed(aFailText);
    delete aPackage;
    return nullptr;
}

}  // namespace PackageBytes

#endif
