/*
 * Sums the channels in 32 bits, then applies the gain and clamps once at the end, so loud channels
 * can still cancel out or be turned down.
 */
#include "conference/VoiceEngine/AudioMixer.h"

#include <algorithm>

#include "conference/VoiceEngine/PlayChannel.h"
#include "conference/VoiceEngine/VoeTypes.h"

namespace voe {

void AudioMixer::Mix(PlayChannel* const* channels, size_t count, int gain256, int16_t* out) {
    int32_t sum[kBlockSamples] = {};
    for (size_t c = 0; c < count; ++c) {
        if (!channels[c]->GetBlock(m_block)) continue;
        for (int i = 0; i < kBlockSamples; ++i) sum[i] += m_block[i];
    }
    for (int i = 0; i < kBlockSamples; ++i) {
        // 20000 + 20000 at gain 128 gives 20000; at gain 256 the 40000 is clamped to 32767.
        int32_t value = static_cast<int32_t>((int64_t(sum[i]) * gain256) >> 8);
        out[i] = static_cast<int16_t>(std::min<int32_t>(32767, std::max<int32_t>(-32768, value)));
    }
}

}  // namespace voe
