#ifndef TONE_ANALYSIS_H
#define TONE_ANALYSIS_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

// Measures on recorded sound: the frequency of a tone, its SNR against the best-fitting sine and
// its level above the floor, the longest stretch of (near) silence, and the lag and match of two
// envelopes.
namespace toneanalysis {

inline double PowerAt(const std::vector<int16_t>& x, size_t from, size_t count, double f,
                      double rate) {
    double re = 0, im = 0, w = 2 * M_PI * f / rate;
    for (size_t i = 0; i < count; ++i) {
        re += x[from + i] * std::cos(w * i);
        im += x[from + i] * std::sin(w * i);
    }
    return re * re + im * im;
}

// How far a tone of f stands above the floor over a stretch, in dB: its power against the mean
// power at frequencies between 300 Hz and 3 kHz that are away from every tone in `tones`. The
// tone's amplitude is taken over each quarter of the stretch on its own and the four are added:
// for a tone whose phase runs on unbroken that is its power over the whole stretch, a gap or a
// fade costing what it costs there, but a packet skipped or concealed moves a tone's phase (by
// half a period, for 850 Hz and 30 ms), and over the whole stretch the parts before and after
// such a jump cancel, which reads a click as the tone gone.
inline double ToneAboveFloorDb(const std::vector<int16_t>& x, size_t from, size_t count, double f,
                               double rate, const std::vector<double>& tones) {
    double floor = 0;
    int probes = 0;
    for (double probe = 307; probe < 3000; probe += 37.3) {
        if (std::any_of(tones.begin(), tones.end(),
                        [probe](double tone) { return std::abs(probe - tone) < 15; }))
            continue;
        floor += PowerAt(x, from, count, probe, rate);
        ++probes;
    }
    const size_t quarter = count / 4;
    double amplitude = 0;
    for (size_t part = 0; part < 4; ++part)
        amplitude += std::sqrt(PowerAt(x, from + part * quarter, quarter, f, rate));
    return 10 * std::log10(std::max(amplitude * amplitude, 1.0) / std::max(floor / probes, 1.0));
}

// The strongest frequency in [low, high], to about 0.05 Hz.
inline double Frequency(const std::vector<int16_t>& x, size_t from, size_t count, double rate,
                        double low, double high) {
    double best = low, bestPower = -1;
    for (double f = low; f <= high; f += 1.0) {
        double p = PowerAt(x, from, count, f, rate);
        if (p > bestPower) bestPower = p, best = f;
    }
    double centre = best;
    for (double f = centre - 1.0; f <= centre + 1.0; f += 0.05) {
        double p = PowerAt(x, from, count, f, rate);
        if (p > bestPower) bestPower = p, best = f;
    }
    return best;
}

// The share of a stretch's power that a tone of f holds, 0 to 1.
inline double ToneShare(const std::vector<int16_t>& x, size_t from, size_t count, double f,
                        double rate) {
    double meanSquare = 0;
    for (size_t i = 0; i < count; ++i) meanSquare += double(x[from + i]) * x[from + i];
    meanSquare /= count;
    return 2 * PowerAt(x, from, count, f, rate) /
           (double(count) * count * std::max(meanSquare, 1e-9));
}

// Signal over residual after the least-squares fit of a sine of frequency f (and an offset).
inline double SnrDb(const std::vector<int16_t>& x, size_t from, size_t count, double f,
                    double rate) {
    double w = 2 * M_PI * f / rate;
    double ss = 0, cc = 0, sc = 0, sx = 0, cx = 0, mean = 0;
    for (size_t i = 0; i < count; ++i) mean += x[from + i];
    mean /= count;
    for (size_t i = 0; i < count; ++i) {
        double s = std::sin(w * i), c = std::cos(w * i), v = x[from + i] - mean;
        ss += s * s, cc += c * c, sc += s * c, sx += s * v, cx += c * v;
    }
    double det = ss * cc - sc * sc;
    double a = (sx * cc - cx * sc) / det, b = (cx * ss - sx * sc) / det;
    double signal = 0, noise = 0;
    for (size_t i = 0; i < count; ++i) {
        double fit = a * std::sin(w * i) + b * std::cos(w * i);
        double v = x[from + i] - mean;
        signal += fit * fit;
        noise += (v - fit) * (v - fit);
    }
    return 10 * std::log10(signal / std::max(noise, 1e-9));
}

// The longest run, in samples, of 2.5 ms windows whose RMS is below `fraction` of the median
// window RMS over [from, from + count).
inline size_t LongestGap(const std::vector<int16_t>& x, size_t from, size_t count, double rate,
                         double fraction = 0.1) {
    size_t window = static_cast<size_t>(rate / 400);
    std::vector<double> rms;
    for (size_t at = from; at + window <= from + count; at += window) {
        double e = 0;
        for (size_t i = 0; i < window; ++i) e += double(x[at + i]) * x[at + i];
        rms.push_back(std::sqrt(e / window));
    }
    if (rms.empty()) return 0;
    std::vector<double> sorted = rms;
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    double threshold = sorted[sorted.size() / 2] * fraction;
    size_t longest = 0, run = 0;
    for (double r : rms) {
        run = r < threshold ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest * window;
}

// RMS envelope in frames of `frame` samples.
inline std::vector<double> Envelope(const std::vector<int16_t>& x, size_t frame) {
    std::vector<double> env;
    for (size_t at = 0; at + frame <= x.size(); at += frame) {
        double e = 0;
        for (size_t i = 0; i < frame; ++i) e += double(x[at + i]) * x[at + i];
        env.push_back(std::sqrt(e / frame));
    }
    return env;
}

// The correlation of b, delayed by `lag` frames, with a.
inline double Correlation(const std::vector<double>& a, const std::vector<double>& b, size_t lag) {
    size_t n = std::min(a.size(), b.size() > lag ? b.size() - lag : 0);
    if (n < 2) return 0;
    double ma = 0, mb = 0;
    for (size_t i = 0; i < n; ++i) ma += a[i], mb += b[i + lag];
    ma /= n, mb /= n;
    double sab = 0, saa = 0, sbb = 0;
    for (size_t i = 0; i < n; ++i) {
        double da = a[i] - ma, db = b[i + lag] - mb;
        sab += da * db, saa += da * da, sbb += db * db;
    }
    return sab / std::sqrt(std::max(saa * sbb, 1e-12));
}

// The lag (in frames, up to maxLag) at which b matches a best, and that match.
inline std::pair<size_t, double> BestLag(const std::vector<double>& a, const std::vector<double>& b,
                                         size_t maxLag) {
    std::pair<size_t, double> best{0, -2};
    for (size_t lag = 0; lag <= maxLag; ++lag) {
        double c = Correlation(a, b, lag);
        if (c > best.second) best = {lag, c};
    }
    return best;
}

// A sine of `amplitude` at f, `count` samples.
inline std::vector<int16_t> Tone(double f, double rate, size_t count, double amplitude) {
    std::vector<int16_t> x(count);
    for (size_t i = 0; i < count; ++i)
        x[i] = static_cast<int16_t>(amplitude * std::sin(2 * M_PI * f * i / rate));
    return x;
}

}  // namespace toneanalysis

#endif
