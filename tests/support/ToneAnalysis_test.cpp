#include "support/ToneAnalysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace {

const double kRate = 16000;
const std::vector<double> kTones = {440, 620, 850};

// A second of playout as a listener gets it: the 850 Hz tone that `aTone` shapes (its amplitude
// and phase, in periods, at each sample), another talker's 440 Hz tone and the coder's noise.
std::vector<int16_t> Second(const std::function<void(size_t, double&, double&)>& aTone) {
    std::vector<int16_t> x(static_cast<size_t>(kRate));
    unsigned noise = 12345;
    for (size_t i = 0; i < x.size(); ++i) {
        double amplitude = 1500, phase = 0;
        aTone(i, amplitude, phase);
        noise = noise * 1103515245u + 12345u;
        const double hiss = (double((noise >> 16) & 0x7FFF) / 0x7FFF - 0.5) * 1500;
        x[i] = int16_t(amplitude * std::sin(2 * M_PI * (850 * i / kRate + phase)) +
                       1500 * std::sin(2 * M_PI * 440 * i / kRate) + hiss);
    }
    return x;
}

// The level above the floor follows how loud the tone is over the second, not whether its phase
// runs on: a 30 ms packet skipped or concealed moves an 850 Hz tone by half a period, which a
// person hears as a click, and which over a whole second once read as the tone gone (24 dB
// below). A tone gone for part of the second, or quieter, costs what it cost then.
TEST(ToneAnalysis, ToneAboveFloorFollowsTheLoudnessNotThePhase) {
    const double whole = toneanalysis::ToneAboveFloorDb(Second([](size_t, double&, double&) {}), 0,
                                                        size_t(kRate), 850, kRate, kTones);
    ASSERT_GT(whole, 40);
    const size_t jump = size_t(0.54 * kRate), gap = size_t(0.03 * kRate);
    const struct {
        const char* what;
        std::function<void(size_t, double&, double&)> tone;
        double least, most;  // dB below the unbroken tone
    } rows[] = {
        // What is left of the second is the click's own noise over the floor.
        {"half a period on from 54%",
         [jump](size_t i, double&, double& phase) { phase = i >= jump ? 0.5 : 0; }, 0, 3},
        {"30 ms concealed as silence, then half a period on",
         [jump, gap](size_t i, double& amplitude, double& phase) {
             if (i >= jump && i < jump + gap) amplitude = 0;
             phase = i >= jump + gap ? 0.5 : 0;
         },
         0, 3},
        {"gone for the second half",
         [](size_t i, double& amplitude, double&) { amplitude = i >= 8000 ? 0 : amplitude; }, 5, 7},
        {"20 dB quieter", [](size_t, double& amplitude, double&) { amplitude /= 10; }, 19, 21},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const double level =
            toneanalysis::ToneAboveFloorDb(Second(row.tone), 0, size_t(kRate), 850, kRate, kTones);
        EXPECT_GE(whole - level, row.least);
        EXPECT_LE(whole - level, row.most);
    }
    // Gone altogether, the other talker's tone beside it and the noise stay near the floor.
    EXPECT_LT(toneanalysis::ToneAboveFloorDb(
                  Second([](size_t, double& amplitude, double&) { amplitude = 0; }), 0,
                  size_t(kRate), 850, kRate, kTones),
              6);
}

}  // namespace
