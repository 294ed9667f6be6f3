#ifndef CBREN_USER_INFO_H
#define CBREN_USER_INFO_H

#include "util/h/RtString.h"

// Packs a typed value into five bytes: a u8 value type (only 0, a u32, exists) and the value.
class CBrenUserInfo {
public:
    // `value` addresses the u32; RT_ERROR_FAILURE for another type or no value, the output
    // unchanged.
    static int Encode(unsigned char& type, void* value, CRtString& out);
    // Fills the u32 that `value` addresses (0 when the input ends before it) and sets `type`
    // to 0; RT_ERROR_FAILURE for an empty input, another type or no value.
    static int Decode(const CRtString& in, unsigned char& type, void* value);
};

#endif
