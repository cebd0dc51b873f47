// The gain curve every sound plays through: starts rise from silence, stops fall to silence,
// both within their few milliseconds and without a step; volumes above 1 are honoured and a
// change of volume glides instead of jumping.
#include "platform/audio/SoundShape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using platform::SoundShape;

constexpr int RATE = 44100;

std::vector<float> curve(SoundShape& s, size_t frames) {
  std::vector<float> out;
  for (size_t i = 0; i < frames; ++i) out.push_back(s.next());
  return out;
}

float largestStep(const std::vector<float>& c) {
  float most = 0;
  for (size_t i = 1; i < c.size(); ++i) most = std::max(most, std::fabs(c[i] - c[i - 1]));
  return most;
}

TEST(SoundShape, AStartRisesFromSilenceToItsGainWithinFiveToTenMilliseconds) {
  SoundShape s(RATE, 1.5);
  std::vector<float> c = curve(s, RATE / 50);
  EXPECT_EQ(c.front(), 0.0f);
  size_t reached = 0;
  while (reached < c.size() && c[reached] < 1.5f - 1e-4f) ++reached;
  EXPECT_GE(reached, static_cast<size_t>(0.005 * RATE));
  EXPECT_LE(reached, static_cast<size_t>(0.010 * RATE));
  EXPECT_FLOAT_EQ(c.back(), 1.5f);  // above 1: the file is played louder
  EXPECT_LT(largestStep(c), 1.5f / (0.005f * RATE) + 1e-4f);
}

TEST(SoundShape, AStopFallsToSilenceWithinTwentyToFiftyMillisecondsAndStaysThere) {
  SoundShape s(RATE, 1);
  curve(s, RATE / 10);
  s.stop();
  std::vector<float> c = curve(s, RATE / 10);
  EXPECT_NEAR(c.front(), 1.0f, 1e-3);
  size_t silentFrom = 0;
  while (silentFrom < c.size() && c[silentFrom] > 0) ++silentFrom;
  EXPECT_GE(silentFrom, static_cast<size_t>(0.020 * RATE));
  EXPECT_LE(silentFrom, static_cast<size_t>(0.050 * RATE));
  for (size_t i = silentFrom; i < c.size(); ++i) ASSERT_EQ(c[i], 0.0f) << i;
  EXPECT_TRUE(s.silent());
  EXPECT_LT(largestStep(c), 1.0f / (0.020f * RATE) + 1e-4f);
}

TEST(SoundShape, AStopDuringTheFadeInNeverJumpsAndAVolumeChangeGlides) {
  SoundShape s(RATE, 1);
  curve(s, 100);
  s.stop();
  std::vector<float> stopped = curve(s, RATE / 10);
  EXPECT_LT(largestStep(stopped), 1.0f / (0.005f * RATE) + 1e-4f);
  EXPECT_TRUE(s.silent());

  SoundShape g(RATE, 1);
  curve(g, RATE / 10);
  g.setGain(0);  // muting
  std::vector<float> muted = curve(g, RATE / 10);
  EXPECT_GT(muted.front(), 0.9f);
  EXPECT_EQ(muted.back(), 0.0f);
  EXPECT_LT(largestStep(muted), 1.0f / (0.004f * RATE));
}

TEST(SoundShape, SamplesAreScaledAndHeldWithinSixteenBits) {
  SoundShape s(RATE, 4);
  std::vector<int16_t> x(2 * RATE / 10, 20000);
  s.apply(x.data(), x.size() / 2, 2);
  EXPECT_EQ(x[0], 0);
  EXPECT_EQ(x[1], 0);
  EXPECT_EQ(x.back(), 32767);  // held at full scale, not wrapped round
}

}  // namespace

namespace {

// The level selection starts the level music and a story scene stops it in the same frame:
// nothing of it may be heard. A stop later in the fade-in falls from the level reached.
TEST(SoundShape, AStopBeforeTheFirstFrameIsSilentAndOneInTheFadeInFallsFromWhereItWas) {
  SoundShape at_once(RATE, 1);
  at_once.stop();
  EXPECT_EQ(at_once.next(), 0.0f);
  EXPECT_TRUE(at_once.silent());

  SoundShape early(RATE, 1);
  const std::vector<float> rising = curve(early, static_cast<size_t>(0.002 * RATE));
  early.stop();
  const std::vector<float> after = curve(early, RATE / 10);
  float most = 0;
  for (float v : after) most = std::max(most, v);
  EXPECT_LE(most, rising.back() + 1e-6f) << "no further rise after the stop";
  EXPECT_TRUE(early.silent());
}

}  // namespace
