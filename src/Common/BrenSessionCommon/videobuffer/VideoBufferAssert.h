#ifndef VIDEO_BUFFER_ASSERT_H
#define VIDEO_BUFFER_ASSERT_H

#include "Common/BrenSessionCommon/BrenAssert.h"

// The send buffers and their packages name their module in assertion lines, whatever file the
// code lives in, like the records and PDUs do.
const char* const BREN_MODULE_VIDEO_BUFFER = "../../../src/Common/BrenSessionCommon/videobuffer";

#define VIDEOBUFFER_ASSERT_TEXT(text) BrenAssertFailed(BREN_MODULE_VIDEO_BUFFER, __LINE__, text)

#define VIDEOBUFFER_ASSERTE_RETURN_VOID(expr) \
    do {                                      \
        if (!(expr)) {                        \
            VIDEOBUFFER_ASSERT_TEXT(#expr);   \
            return;                           \
        }                                     \
    } while (0)

#endif
