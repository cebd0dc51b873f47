// The game's 19 sounds and their arrangements (the level music of each chapter, the steps of
// the flower chime, the count's tick), rendered from data/audio/ through the library: each is there, audible,
// below -1 dBFS, of a length that fits its moment; loops meet themselves without a jump;
// one-shots start and end at rest; in a level nothing is louder than the jump and the effects
// sit above the music.
#include "SoundMeasures.h"

#include "platform/audio/synth/ScoreReader.h"
#include "platform/audio/synth/Synthesizer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <string>

namespace {

using namespace synthtest;

const std::string& AUDIO_DIR = audioDir();
const double BELOW_MINUS_1_DB = 32768 * 0.891250938;  // -1 dBFS

const synth::PcmSound& sound(const std::string& name) { return gameSound(name); }

// A death restarts the level at once, and the new attempt opens with a 1 s camera glide: the
// death's sounds ("fall", "wolf") are over by then.
struct Expected {
  const char* name;
  bool loops;
  double minSeconds, maxSeconds;
};

void PrintTo(const Expected& e, std::ostream* os) { *os << e.name; }

const Expected SOUNDS[] = {
    {"music-main", true, 16, 32},   {"music-game", true, 90, 100},   {"music-game-end", false, 3, 4.5},
    {"music-intro", false, 24, 25.5}, {"music-dog", true, 16, 32},   {"music-end", false, 18, 20},
    {"music-love", false, 45, 47},  {"music-credits", true, 16, 32}, {"flower", false, 0.2, 1.2},
    {"flowers", false, 0.8, 3},     {"jump", false, 0.1, 0.5},       {"rabbit", false, 0.1, 0.8},
    {"laugh", false, 0.3, 1.5},     {"apple", false, 0.1, 0.6},      {"fall", false, 0.5, 1},
    {"wolf", false, 0.5, 1},        {"lobo", false, 1, 4},           {"dust", false, 0.1, 0.6},
    {"locked", false, 0.15, 0.5},
    // Arrangements: the level music of the other chapters, the chime's steps, the count's tick
    // (three ticks of 0.05 s a loop).
    {"music-game-autumn", true, 90, 100}, {"music-game-night", true, 90, 100},
    {"music-game-volcano", true, 90, 100}, {"music-game-caves", true, 90, 100},
    {"flower-2", false, 0.2, 1.2},  {"flower-3", false, 0.2, 1.2},   {"flower-4", false, 0.2, 1.2},
    {"flower-5", false, 0.2, 1.2},  {"flower-6", false, 0.2, 1.2},   {"flower-7", false, 0.2, 1.2},
    {"flower-8", false, 0.2, 1.2},  {"flower-count", true, 0.149, 0.151},
};

TEST(SoundSources, TheFolderHoldsExactlyTheGamesSoundsAndTheirArrangements) {
  std::set<std::string> want, have;
  for (const Expected& e : SOUNDS) want.insert(e.name);
  for (const auto& entry : std::filesystem::directory_iterator(AUDIO_DIR))
    if (entry.path().extension() == ".json") have.insert(entry.path().stem().string());
  EXPECT_EQ(have, want);
  EXPECT_EQ(want.size(), 19u + 4 + 7 + 1);
}

class EachSound : public testing::TestWithParam<Expected> {};

TEST_P(EachSound, IsAudibleBelowMinusOneDbAndFitsItsLength) {
  const Expected& e = GetParam();
  const synth::PcmSound& s = sound(e.name);
  EXPECT_EQ(s.sampleRate, 44100);
  EXPECT_TRUE(s.channels == 1 || s.channels == 2);
  EXPECT_EQ(s.loops, e.loops);
  EXPECT_GE(s.seconds(), e.minSeconds);
  EXPECT_LE(s.seconds(), e.maxSeconds);
  for (int c = 0; c < s.channels; ++c) {
    std::vector<double> x = channel(s, c);
    EXPECT_LT(peak(x), BELOW_MINUS_1_DB) << "channel " << c;
    EXPECT_GT(dbfs(rms(x)), -40) << "channel " << c << " is close to silent";
  }
}

TEST_P(EachSound, MeetsItselfAtTheLoopOrStartsAndEndsAtRest) {
  const Expected& e = GetParam();
  const synth::PcmSound& s = sound(e.name);
  for (int c = 0; c < s.channels; ++c) {
    std::vector<double> x = channel(s, c);
    ASSERT_GT(x.size(), 2u);
    if (e.loops) {
      double steps = 0;
      for (size_t i = 1; i < x.size(); ++i) steps += std::fabs(x[i] - x[i - 1]);
      double typical = steps / static_cast<double>(x.size() - 1);
      EXPECT_LE(std::fabs(x.front() - x.back()), 4 * typical + 2)
          << "seam jump on channel " << c << " (typical step " << typical << ")";
    } else {
      EXPECT_LE(std::fabs(x.front()), 100) << "starts with a click";
      EXPECT_LE(std::fabs(x.back()), 100) << "ends with a click";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sounds, EachSound, testing::ValuesIn(SOUNDS), [](const auto& info) {
  std::string n = info.param.name;
  for (char& ch : n)
    if (ch == '-') ch = '_';
  return n;
});

// The jump plays at volume 0.7; everything else heard in a level plays at full volume. (How
// far the effects stand above the music is the mix's test.)
TEST(SoundSources, InALevelNothingIsLouderThanTheJump) {
  const char* levelEffects[] = {"flower",   "flower-2", "flower-3", "flower-4", "flower-5", "flower-6",
                                "flower-7", "flower-8", "apple",    "rabbit",   "laugh",    "fall",
                                "wolf",     "dust"};
  std::vector<double> jump = channel(sound("jump"));
  const double jumpPeak = 0.7 * peak(jump), jumpLoud = 0.7 * loudest50ms(jump, 44100);
  for (const char* name : levelEffects) {
    std::vector<double> x = channel(sound(name));
    double loud = loudest50ms(x, 44100);
    EXPECT_LT(peak(x), jumpPeak) << name << " peaks above the jump";
    EXPECT_LT(loud, jumpLoud) << name << " is heard louder than the jump";
  }
}

}  // namespace
