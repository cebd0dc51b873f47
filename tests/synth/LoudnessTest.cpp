// The loudness meter against the reference values of K-weighted loudness: a 997 Hz sine of
// amplitude A on one speaker measures 20 log10(A) - 3.01 LUFS, on both 3 dB more; deep bass
// counts for less and presence for more; silence between sounds is gated out; a loop's
// windows run on across its seam.
#include "platform/audio/synth/Loudness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using platform::synth::LoudnessTrace;

std::vector<float> sine(double hz, double amplitude, double seconds, int rate = 44100) {
  std::vector<float> x(static_cast<size_t>(seconds * rate));
  for (size_t n = 0; n < x.size(); ++n)
    x[n] =
        static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * hz * static_cast<double>(n) / rate));
  return x;
}

TEST(Loudness, ASineMeasuresItsReferenceLevelAndAMonoSoundCountsOnBothSpeakers) {
  const double a = std::pow(10.0, -20.0 / 20);  // -20 dBFS
  std::vector<float> x = sine(997, a, 3);
  std::vector<float> silent(x.size(), 0.0f);
  EXPECT_NEAR(LoudnessTrace({x, silent}, 44100, false).integrated(), -23.01, 0.1);
  EXPECT_NEAR(LoudnessTrace({x, x}, 44100, false).integrated(), -20.0, 0.1);
  EXPECT_NEAR(LoudnessTrace({x}, 44100, false).integrated(), -20.0, 0.1);
}

TEST(Loudness, BassCountsForLessAndPresenceForMore) {
  const double low = LoudnessTrace({sine(40, 0.1, 3)}, 44100, false).integrated();
  const double mid = LoudnessTrace({sine(997, 0.1, 3)}, 44100, false).integrated();
  const double high = LoudnessTrace({sine(4000, 0.1, 3)}, 44100, false).integrated();
  EXPECT_LT(low, mid - 2);
  EXPECT_GT(high, mid + 3);
}

TEST(Loudness, SilenceIsGatedOutAndTheLoudestWindowFindsTheBurst) {
  std::vector<float> x(44100 * 4, 0.0f);
  std::vector<float> tone = sine(997, 0.1, 1);
  std::copy(tone.begin(), tone.end(), x.begin() + 44100);
  LoudnessTrace t({x}, 44100, false);
  const double alone = LoudnessTrace({tone}, 44100, false).integrated();
  EXPECT_NEAR(t.integrated(), alone, 1.5);  // the blocks astride its edges count too
  EXPECT_NEAR(t.loudest(0.05), alone, 0.3);
  EXPECT_LT(t.loudest(3), alone - 4);  // one second of tone in three
  EXPECT_LT(t.window(3, 0.5), -100);
}

TEST(Loudness, ALoopsWindowsRunAcrossItsSeam) {
  std::vector<float> x(44100, 0.0f);
  std::vector<float> tone = sine(997, 0.1, 0.2);
  std::copy(tone.begin(), tone.begin() + 4410, x.end() - 4410);  // 0.1 s at the end
  std::copy(tone.begin() + 4410, tone.end(), x.begin());         // and 0.1 s at the start
  const double whole = LoudnessTrace({tone}, 44100, false).integrated();
  EXPECT_NEAR(LoudnessTrace({x}, 44100, true).loudest(0.2), whole, 0.3);
  EXPECT_LT(LoudnessTrace({x}, 44100, false).loudest(0.2), whole - 2.5);
}

}  // namespace
