/*
 * Packs a 32-bit number with a leading type byte into a string and unpacks it again. Only one
 * value type is supported, and other types are refused in both directions.
 */
#include "Common/apppdu/CBrenUserInfo.h"

#include <cstring>

#include "Common/apppdu/CAppPduCodec.h"

namespace {
const unsigned char kTypeU32 = 0;
// One type byte and a 4-byte number.
const unsigned kPackedLength = 5;
}  // namespace

int CBrenUserInfo::Encode(unsigned char& type, void* value, CRtString& out) {
    if (type != kTypeU32 || !value) return RT_ERROR_FAILURE;
    unsigned int number = 0;
    // The value pointer must refer to at least 4 readable bytes; copying them avoids any demand on
    // its alignment.
    memcpy(&number, value, sizeof(number));
    CRtMessageBlock block(kPackedLength);
    CRtByteStreamIntel os(block);
    os << kTypeU32 << number;
    if (!os.IsGood()) return RT_ERROR_FAILURE;
    out = block.FlattenChained();
    return RT_OK;
}

int CBrenUserInfo::Decode(const CRtString& in, unsigned char& type, void* value) {
    if (in.empty() || !value) return RT_ERROR_FAILURE;
    CRtMessageBlock block(static_cast<unsigned>(in.size()), in.data(), 0,
                          static_cast<unsigned>(in.size()));
    CRtByteStreamIntel is(block);
    unsigned char packedType = 0;
    is >> packedType;
    if (packedType != kTypeU32) return RT_ERROR_FAILURE;
    // A value cut short reads as 0.
    unsigned int number = 0;
    // A 3-byte string with the right type byte therefore still succeeds and yields 0.
    if (in.size() >= kPackedLength) is >> number;
    // Reached only after the checks have passed, so a refused string leaves both outputs
    // untouched.
    memcpy(value, &number, sizeof(number));
    type = kTypeU32;
    return RT_OK;
}
