// The dot product the helpers declare, as upstream computes it: each term shifted before it is
// summed, the sum saturated to 32 bits.
#include <common_audio/signal_processing/dot_product_with_scale.h>

#include <cstdint>
#include <limits>

int32_t WebRtcSpl_DotProductWithScale(const int16_t* vector1, const int16_t* vector2, size_t length,
                                      int scaling) {
    int64_t sum = 0;
    for (size_t i = 0; i < length; ++i) sum += (vector1[i] * vector2[i]) >> scaling;
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(sum);
}
