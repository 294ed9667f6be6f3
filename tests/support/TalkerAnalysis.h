#ifndef TALKER_ANALYSIS_H
#define TALKER_ANALYSIS_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

// How loud each of several talkers is, window by window, in a recording of them all talking at
// once. The power of independent voices adds, so a window of the recording's power envelope
// is fitted, by least squares with gains of at least 0, as the sum of the talkers' own power
// envelopes, each at its own delay. A talker's gain is then its loudness in the recording
// against its loudness at its microphone.
namespace talkeranalysis {

constexpr size_t kFrame = 320;  // 20 ms at 16 kHz

inline std::vector<double> PowerEnvelope(const std::vector<int16_t>& aSamples) {
    std::vector<double> power;
    for (size_t at = 0; at + kFrame <= aSamples.size(); at += kFrame) {
        double sum = 0;
        for (size_t i = 0; i < kFrame; ++i) sum += double(aSamples[at + i]) * aSamples[at + i];
        power.push_back(sum / kFrame);
    }
    return power;
}

inline double At(const std::vector<double>& aEnvelope, long aIndex) {
    return aIndex >= 0 && aIndex < long(aEnvelope.size()) ? aEnvelope[size_t(aIndex)] : 0;
}

// The delay, in frames, at which the talker's envelope correlates best with the recording's
// over their overlap of at least 5 s; negative when the talker began before the recording.
inline long BestDelay(const std::vector<double>& aTalker, const std::vector<double>& aHeard) {
    const long minOverlap = 250;
    long best = 0;
    double bestScore = -2;
    for (long lag = minOverlap - long(aTalker.size()); lag <= long(aHeard.size()) - minOverlap;
         ++lag) {
        const long from = std::max(0L, lag),
                   to = std::min(long(aHeard.size()), lag + long(aTalker.size()));
        const long n = to - from;
        double mt = 0, mh = 0;
        for (long i = from; i < to; ++i) mt += aTalker[size_t(i - lag)], mh += aHeard[size_t(i)];
        mt /= n, mh /= n;
        double th = 0, tt = 0, hh = 0;
        for (long i = from; i < to; ++i) {
            const double t = aTalker[size_t(i - lag)] - mt, h = aHeard[size_t(i)] - mh;
            th += t * h, tt += t * t, hh += h * h;
        }
        const double score = th / std::sqrt(std::max(tt * hh, 1e-12));
        if (score > bestScore) bestScore = score, best = lag;
    }
    return best;
}

struct Fit {
    double gain[2] = {0, 0};
    double residual = 0;
};

// Least squares of h = g0 t0 + g1 t1 over the window, with g0, g1 >= 0.
inline Fit FitTwo(const std::vector<double>& aHeard, const std::vector<double>& aTalker0,
                  const std::vector<double>& aTalker1, long aFrom, long aCount, long aDelay0,
                  long aDelay1) {
    double s00 = 0, s11 = 0, s01 = 0, s0h = 0, s1h = 0, shh = 0;
    for (long i = aFrom; i < aFrom + aCount; ++i) {
        const double h = At(aHeard, i), t0 = At(aTalker0, i - aDelay0),
                     t1 = At(aTalker1, i - aDelay1);
        s00 += t0 * t0, s11 += t1 * t1, s01 += t0 * t1, s0h += t0 * h, s1h += t1 * h, shh += h * h;
    }
    Fit fit;
    const double det = s00 * s11 - s01 * s01;
    if (det > 1e-9 * std::max(s00 * s11, 1e-30)) {
        fit.gain[0] = (s0h * s11 - s1h * s01) / det;
        fit.gain[1] = (s1h * s00 - s0h * s01) / det;
    }
    if (fit.gain[0] <= 0 || fit.gain[1] <= 0 || det <= 0) {
        // One gain at 0: the better of the two single fits.
        const double g0 = s00 > 0 ? std::max(0.0, s0h / s00) : 0;
        const double g1 = s11 > 0 ? std::max(0.0, s1h / s11) : 0;
        const double r0 = shh - 2 * g0 * s0h + g0 * g0 * s00;
        const double r1 = shh - 2 * g1 * s1h + g1 * g1 * s11;
        fit.gain[0] = r0 <= r1 ? g0 : 0;
        fit.gain[1] = r0 <= r1 ? 0 : g1;
    }
    const double g0 = fit.gain[0], g1 = fit.gain[1];
    fit.residual =
        shh - 2 * g0 * s0h - 2 * g1 * s1h + g0 * g0 * s00 + g1 * g1 * s11 + 2 * g0 * g1 * s01;
    return fit;
}

// Per window of aWindow frames from aFrom on, both talkers' gains in dB (-100 for none), each
// at its delay from BestDelay refined by up to aSlack frames in the window, as a jitter
// buffer moves the playout between talk spurts.
inline std::vector<std::pair<double, double>> GainsDb(const std::vector<double>& aHeard,
                                                      const std::vector<double>& aTalker0,
                                                      const std::vector<double>& aTalker1,
                                                      long aDelay0, long aDelay1, long aFrom,
                                                      long aWindow, long aSlack) {
    std::vector<std::pair<double, double>> gains;
    for (long from = aFrom; from + aWindow <= long(aHeard.size()); from += aWindow) {
        Fit best;
        bool found = false;
        for (long d0 = aDelay0 - aSlack; d0 <= aDelay0 + aSlack; ++d0)
            for (long d1 = aDelay1 - aSlack; d1 <= aDelay1 + aSlack; ++d1) {
                const Fit fit = FitTwo(aHeard, aTalker0, aTalker1, from, aWindow, d0, d1);
                if (!found || fit.residual < best.residual) best = fit, found = true;
            }
        auto db = [](double gain) { return gain > 0 ? 10 * std::log10(gain) : -100.0; };
        gains.push_back({db(best.gain[0]), db(best.gain[1])});
    }
    return gains;
}

}  // namespace talkeranalysis

#endif
