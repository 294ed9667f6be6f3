#ifndef SPEEX_MODE_H
#define SPEEX_MODE_H

#include <speex/speex.h>

// The speex mode for a sample rate, the same for encoding and decoding: narrowband up to
// 12500 Hz, wideband up to 25000 Hz, ultra-wideband up to 48000 Hz; null above.
const SpeexMode* SpeexModeForRate(int sampleRate);

#endif
