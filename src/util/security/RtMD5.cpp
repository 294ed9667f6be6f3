/*
 * Runs the shared MD5 core over a context that stores the finished digest beside the running
 * state, so callers read the result from the context.
 */
#include "util/security/RtMD5.h"

#include <cstring>

#include "util/security/RtMD5Core.h"

namespace {
CRtMD5Core CoreOf(RtMD5Context* context) {
    return CRtMD5Core(context->state, context->count, context->buffer);
}
}  // namespace

void RtMD5Init(RtMD5Context* context) { CoreOf(context).Start(); }

void RtMD5Update(RtMD5Context* context, char* bytes, int count) {
    // A negative count converted to size_t would become a huge length.
    if (count > 0) {
        CoreOf(context).Add(reinterpret_cast<const unsigned char*>(bytes), size_t(count));
    }
}

void RtMD5Final(RtMD5Context* context) { CoreOf(context).Finish(context->digest); }

unsigned char* RtMD5(const char* bytes, unsigned long count, unsigned char* output) {
    static unsigned char s_digest[CRtMD5Core::DIGEST_SIZE];
    RtMD5Context context;
    CRtMD5Core core = CoreOf(&context);
    core.Start();
    core.Add(reinterpret_cast<const unsigned char*>(bytes), count);
    core.Finish(context.digest);
    // The digest is completed in the local context first, so the target buffer is written only by
    // the final copy.
    unsigned char* target = output ? output : s_digest;
    memcpy(target, context.digest, sizeof(context.digest));
    return target;
}
