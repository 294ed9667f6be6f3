/*
 * Adapts a plain context struct to the shared MD5 core: each call wraps the context's arrays in a
 * short-lived core object, so progress between calls lives in the context alone.
 */
#include "util/security/MD5.h"

#include <cstring>

#include "util/security/RtMD5Core.h"

namespace {
CRtMD5Core CoreOf(MD5Context* context) {
    return CRtMD5Core(context->state, context->count, context->buffer);
}
}  // namespace

void MD5Init(MD5Context* context) { CoreOf(context).Start(); }

void MD5Update(MD5Context* context, const char* bytes, unsigned count) {
    CoreOf(context).Add(reinterpret_cast<const unsigned char*>(bytes), count);
}

void MD5Final(unsigned char digest[16], MD5Context* context) {
    CoreOf(context).Finish(digest);
    memset(context, 0, sizeof(*context));
}

void MD5(const char* bytes, int count, unsigned char digest[16]) {
    MD5Context context;
    MD5Init(&context);
    // Without this test a count of -1 would become 4294967295 in the unsigned conversion.
    if (count > 0) {
        MD5Update(&context, bytes, unsigned(count));
    }
    MD5Final(digest, &context);
}
