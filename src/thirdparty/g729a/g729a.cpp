#include "thirdparty/g729a/g729a.h"

// The library's headers declare C functions without saying so.
extern "C" {
#include <bcg729/encoder.h>
}

#include <cstdlib>

namespace {
const int kFrameBytes = 10;
}  // namespace

// The coder's whole state lives in the library's channel context, one per record; silence
// detection stays off, so every frame is a full 10-byte speech frame.
struct g729a_encoder {
    bcg729EncoderChannelContextStruct* channel;
};

extern "C" {

g729a_encoder* g729a_create_encoder(void) {
    g729a_encoder* handle = static_cast<g729a_encoder*>(malloc(sizeof(g729a_encoder)));
    if (!handle) return nullptr;
    handle->channel = initBcg729EncoderChannel(0);
    if (!handle->channel) {
        free(handle);
        return nullptr;
    }
    return handle;
}

void g729a_reset_encoder(g729a_encoder* handle) {
    if (!handle) return;
    bcg729EncoderChannelContextStruct* fresh = initBcg729EncoderChannel(0);
    if (!fresh) return;  // keeps the running state rather than none
    closeBcg729EncoderChannel(handle->channel);
    handle->channel = fresh;
}

int g729a_encode(g729a_encoder* handle, const short* pcm, unsigned char* out) {
    if (!handle || !pcm || !out) return 0;
    uint8_t length = 0;
    bcg729Encoder(handle->channel, pcm, out, &length);
    return length == kFrameBytes ? kFrameBytes : 0;
}

void g729a_destroy_encoder(g729a_encoder* handle) {
    if (!handle) return;
    closeBcg729EncoderChannel(handle->channel);
    free(handle);
}

}  // extern "C"
