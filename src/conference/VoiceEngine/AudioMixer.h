#ifndef VOE_AUDIO_MIXER_H
#define VOE_AUDIO_MIXER_H

#include <cstddef>
#include <cstdint>

namespace voe {

class PlayChannel;

// Mixes one 10 ms block of every playing channel into one block, saturating at the 16-bit
// range, and scales it by the speaker volume. Runs on the playout thread; no allocation.
class AudioMixer {
public:
    // `gain256` is the volume as a factor of 256ths (256 keeps the level).
    void Mix(PlayChannel* const* channels, size_t count, int gain256, int16_t* out);

private:
    int16_t m_block[160];
};

}  // namespace voe

#endif
