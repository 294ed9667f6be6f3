#ifndef G729A_H
#define G729A_H

// A G.729 Annex A speech encoder: 80 samples of 8 kHz 16-bit PCM (10 ms) in, the frame's 80
// bits out as 10 bytes in the RTP payload order (each parameter most significant bit first,
// from the top bit of byte 0 on). Each handle keeps its own coder state, so any number of
// encoders may run side by side, one thread per handle at a time.

#ifdef __cplusplus
extern "C" {
#endif

typedef struct g729a_encoder g729a_encoder;

// A new encoder in its starting state; null when memory runs out.
g729a_encoder* g729a_create_encoder(void);
// Back to the starting state; null is ignored.
void g729a_reset_encoder(g729a_encoder* handle);
// Codes exactly 80 samples into 10 bytes at `out` and answers 10; 0, writing nothing, when any
// argument is null.
int g729a_encode(g729a_encoder* handle, const short* pcm, unsigned char* out);
// Null is ignored.
void g729a_destroy_encoder(g729a_encoder* handle);

#ifdef __cplusplus
}
#endif

#endif
