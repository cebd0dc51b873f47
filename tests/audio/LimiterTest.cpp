// The output's look-ahead limiter: nothing passes -1 dBTP, peaks between samples included;
// what stays under it comes out as it went in, only delayed; the gain comes back after a peak;
// how the sound is cut into buffers changes nothing.
#include "platform/audio/Limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

using platform::Limiter;

constexpr int RATE = 44100;
const double CEILING = std::pow(10.0, platform::LIMITER_CEILING_DBTP / 20);

// Interleaved stereo: a sine of `hz` at `amplitude`, starting at `phase` (radians).
std::vector<float> sine(double hz, double amplitude, double seconds, double phase = 0) {
  std::vector<float> out;
  for (size_t n = 0; n < static_cast<size_t>(seconds * RATE); ++n) {
    const float v = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * hz * n / RATE + phase));
    out.push_back(v);
    out.push_back(v);
  }
  return out;
}

double samplePeak(const std::vector<float>& x, size_t fromFrame, size_t toFrame) {
  double top = 0;
  for (size_t i = 2 * fromFrame; i < 2 * toFrame; ++i) top = std::max(top, static_cast<double>(std::fabs(x[i])));
  return top;
}

TEST(Limiter, HoldsASineWhosePeaksFallBetweenItsSamplesUnderTheCeiling) {
  // A quarter of the rate at 45 degrees: every sample at ±0.707 of a true peak of 1.2.
  std::vector<float> x = sine(RATE / 4.0, 1.2, 1, std::numbers::pi / 4);
  ASSERT_LT(samplePeak(x, 0, x.size() / 2), CEILING) << "the samples alone stay under it";
  Limiter limiter(RATE, 2);
  limiter.process(x.data(), x.size() / 2);
  const size_t settled = RATE / 10;
  // Its samples fall at 45 degrees of each cycle: the peak between them is √2 times as high.
  const double truePeak = std::numbers::sqrt2 * samplePeak(x, settled, x.size() / 2);
  EXPECT_LT(truePeak, CEILING);
  EXPECT_GT(truePeak, CEILING * 0.95) << "and no lower than it must";
}

TEST(Limiter, CatchesASuddenPeakWithoutLettingItsFirstSamplesThrough) {
  std::vector<float> x = sine(440, 0.3, 0.5);
  for (size_t n = RATE / 4; n < RATE / 4 + 200; ++n) x[2 * n] = x[2 * n + 1] = (n % 2 ? 1.6f : -1.6f);
  Limiter limiter(RATE, 2);
  limiter.process(x.data(), x.size() / 2);
  for (float v : x) ASSERT_LE(std::fabs(v), CEILING);
  EXPECT_LT(limiter.lowestGain(), CEILING / 1.6);
}

TEST(Limiter, PassesWhatStaysUnderTheCeilingExactlyOnlyLater) {
  const std::vector<float> in = sine(997, 0.8, 0.5);
  std::vector<float> out = in;
  Limiter limiter(RATE, 2);
  limiter.process(out.data(), out.size() / 2);
  EXPECT_EQ(limiter.lowestGain(), 1.0);
  const size_t lag = limiter.latency();
  EXPECT_LT(lag, static_cast<size_t>(0.01 * RATE)) << "a few milliseconds";
  for (size_t i = 0; i < 2 * lag; ++i) ASSERT_EQ(out[i], 0.0f);
  for (size_t i = 2 * lag; i < out.size(); ++i) ASSERT_EQ(out[i], in[i - 2 * lag]) << "sample " << i;
}

TEST(Limiter, GivesTheGainBackAfterAPeak) {
  std::vector<float> x = sine(440, 2, 0.2);
  const std::vector<float> quiet = sine(440, 0.5, 1.5);
  x.insert(x.end(), quiet.begin(), quiet.end());
  Limiter limiter(RATE, 2);
  limiter.process(x.data(), x.size() / 2);
  const size_t end = x.size() / 2;
  EXPECT_NEAR(samplePeak(x, end - RATE / 4, end), 0.5, 0.002) << "back to full gain a second on";
}

TEST(Limiter, GivesTheSameSoundWhateverTheBuffers) {
  std::vector<float> x = sine(220, 1.5, 0.3);
  std::vector<float> y = x;
  Limiter whole(RATE, 2), pieces(RATE, 2);
  whole.process(x.data(), x.size() / 2);
  for (size_t at = 0, step = 1; at < y.size() / 2; at += step, step = step * 3 % 1021 + 1)
    pieces.process(y.data() + 2 * at, std::min(step, y.size() / 2 - at));
  EXPECT_EQ(x, y);
}

}  // namespace
