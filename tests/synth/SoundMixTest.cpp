// The game's mix, measured on the rendered sounds as a player hears them: K-weighted loudness
// (LUFS) at the volume each sound is played at. The music pieces sit together, the level music
// a little under them, every effect stands out of the music it is heard over, a burst of
// flowers stays under one jump, the love song lasts its sequence, the story music has died
// away wherever a scene stops it.
#include "SoundMeasures.h"

#include "platform/audio/synth/Loudness.h"
#include "platform/audio/synth/SessionMix.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <ostream>
#include <set>

namespace {

using namespace synthtest;
using platform::synth::LoudnessTrace;

double volumeDb(double volume) { return 20 * std::log10(volume); }

const LoudnessTrace& trace(const std::string& name) {
  static std::map<std::string, LoudnessTrace> traces;
  auto it = traces.find(name);
  if (it == traces.end()) it = traces.emplace(name, LoudnessTrace(gameSound(name))).first;
  return it->second;
}

// Integrated loudness as heard, at the volume the game plays it.
double heard(const std::string& name, double volume) { return trace(name).integrated() + volumeDb(volume); }

struct Played {
  const char* name;
  double volume;
};
void PrintTo(const Played& p, std::ostream* os) { *os << p.name; }

// Every piece of music but the level music, at its volume (the story music plays at 1.5).
const Played MUSIC[] = {{"music-main", 1},    {"music-intro", 1.5},  {"music-end", 1}, {"music-love", 1},
                        {"music-credits", 1}, {"music-game-end", 1}, {"music-dog", 1}};
constexpr double MUSIC_SPREAD_LU = 1.5;
constexpr double LEVEL_MUSIC_BELOW_LU = 5;
constexpr double EFFECT_OVER_MUSIC_DB = 4;

double musicMean() {
  double sum = 0;
  for (const Played& p : MUSIC) sum += heard(p.name, p.volume);
  return sum / static_cast<double>(std::size(MUSIC));
}

class MusicPiece : public testing::TestWithParam<Played> {};

TEST_P(MusicPiece, SitsWithinOneAndAHalfLuOfTheOthersAndPeaksUnderFullScaleAtItsVolume) {
  const Played& p = GetParam();
  for (const Played& other : MUSIC)
    EXPECT_LE(std::fabs(heard(p.name, p.volume) - heard(other.name, other.volume)), 2 * MUSIC_SPREAD_LU)
        << p.name << " against " << other.name;
  EXPECT_LE(std::fabs(heard(p.name, p.volume) - musicMean()), MUSIC_SPREAD_LU) << p.name;
  double top = 0;
  for (int c = 0; c < gameSound(p.name).channels; ++c)
    top = std::max(top, peak(channel(gameSound(p.name), c)));
  EXPECT_LT(dbfs(top) + volumeDb(p.volume), -1) << p.name << " clips at its volume";
}

INSTANTIATE_TEST_SUITE_P(Mix, MusicPiece, testing::ValuesIn(MUSIC), [](const auto& info) {
  std::string n = info.param.name;
  std::replace(n.begin(), n.end(), '-', '_');
  return n;
});

TEST(SoundMix, TheLevelMusicIsNoMoreThanFiveLuUnderTheOtherMusic) {
  const double level = heard("music-game", 1), others = musicMean();
  EXPECT_GE(level, others - LEVEL_MUSIC_BELOW_LU) << "level music " << level << " LUFS, others " << others;
  EXPECT_LT(level, others) << "the level music is there to sit under the effects";
}

struct OverMusic {
  const char* effect;
  double volume;
  const char* music;
};
void PrintTo(const OverMusic& o, std::ostream* os) { *os << o.effect << " over " << o.music; }

const OverMusic EFFECTS[] = {
    {"jump", 0.7, "music-game"}, {"flower", 1, "music-game"}, {"apple", 1, "music-game"},
    {"rabbit", 1, "music-game"}, {"laugh", 1, "music-game"},  {"fall", 1, "music-game"},
    {"wolf", 1, "music-game"},   {"dust", 1, "music-game"},   {"lobo", 1, "music-main"},
    {"locked", 1, "music-main"},
};

class EffectOverMusic : public testing::TestWithParam<OverMusic> {};

TEST_P(EffectOverMusic, ItsLoudestFiftyMillisecondsStandFourDbOverTheMusicsLoudestThreeSeconds) {
  const OverMusic& o = GetParam();
  const double effect = trace(o.effect).loudest(0.05) + volumeDb(o.volume);
  const double music = trace(o.music).loudest(3);
  EXPECT_GE(effect - music, EFFECT_OVER_MUSIC_DB) << o.effect << " " << effect << " LUFS over " << music;
}

INSTANTIATE_TEST_SUITE_P(Mix, EffectOverMusic, testing::ValuesIn(EFFECTS), [](const auto& info) {
  std::string n = info.param.effect;
  return n;
});

TEST(SoundMix, FourFlowersATenthOfASecondApartAreNeverLouderThanOneJump) {
  platform::SoundLog burst;
  for (int k = 0; k < 4; ++k)
    burst.events.push_back({platform::NullAudioBackend::Event::Kind::Play, "flower", 1, false,
                            static_cast<platform::SoundHandle>(k + 1), 0.1 * k});
  burst.length = 2;
  platform::SoundLog jump;
  jump.events.push_back({platform::NullAudioBackend::Event::Kind::Play, "jump", 0.7, false, 1, 0});
  jump.length = 1;
  auto lookup = [](const std::string& name) { return &gameSound(name); };
  auto flowers = platform::synth::mixSession(burst, lookup), one = platform::synth::mixSession(jump, lookup);
  auto top = [](const std::vector<std::vector<float>>& m) {
    float p = 0;
    for (const auto& x : m)
      for (float v : x) p = std::max(p, std::fabs(v));
    return p;
  };
  EXPECT_LE(top(flowers), top(one));
  EXPECT_LE(LoudnessTrace(flowers, 44100, false).loudest(0.05),
            LoudnessTrace(one, 44100, false).loudest(0.05));
}

// The love sequence runs 45 s and its closing fade 2 s more; then every sound is stopped.
TEST(SoundMix, TheLoveSongLastsItsSequenceAndEndsOnSilence) {
  const synth::PcmSound& s = gameSound("music-love");
  EXPECT_FALSE(s.loops);
  EXPECT_GE(s.seconds(), 45.0);
  EXPECT_LE(s.seconds(), 47.0);
  const LoudnessTrace& t = trace("music-love");
  EXPECT_LT(t.window(s.seconds() - 1, 1), t.integrated() - 30) << "its last second is not silence";
  EXPECT_GT(t.window(40, 3), t.integrated() - 10) << "it stops long before its sequence does";
}

struct Cut {
  const char* music;
  double at;  // s from the music's start
  const char* where;
};
void PrintTo(const Cut& c, std::ostream* os) { *os << c.music << " at " << c.at << " s"; }

// Where the story scenes stop their music: the fourth story changes music at 8 s; the
// two-scene stories stop it after 16 s and 1 s of black, the first story after 24 + 1 s;
// the ending stops music-end at 17 s, the fourth story (which starts it at 8 s) at 26 s.
const Cut CUTS[] = {{"music-intro", 8, "fourth story"},
                    {"music-intro", 17, "two-scene stories"},
                    {"music-intro", 25, "first story"},
                    {"music-end", 17, "ending"},
                    {"music-end", 18, "fourth story"}};

class StoryCut : public testing::TestWithParam<Cut> {};

TEST_P(StoryCut, TheMusicHasDiedAwayWhereTheSceneStopsIt) {
  const Cut& c = GetParam();
  const LoudnessTrace& t = trace(c.music);
  const double before = t.window(c.at - 0.4, 0.4);
  EXPECT_LT(before, t.integrated() - 15) << c.where << ": " << before << " LUFS in the last 400 ms";
}

INSTANTIATE_TEST_SUITE_P(Mix, StoryCut, testing::ValuesIn(CUTS), [](const auto& info) {
  std::string n = std::string(info.param.music) + "_" + std::to_string(static_cast<int>(info.param.at));
  std::replace(n.begin(), n.end(), '-', '_');
  return n;
});

struct InKey {
  const char* sound;
  const char* music;
  std::set<int> scale;  // pitch classes, C = 0
};
void PrintTo(const InKey& k, std::ostream* os) { *os << k.sound << " over " << k.music; }

const std::set<int> C_MAJOR{0, 2, 4, 5, 7, 9, 11}, F_MAJOR{5, 7, 9, 10, 0, 2, 4};
const InKey KEYS[] = {{"lobo", "music-main", F_MAJOR},   {"wolf", "music-game", C_MAJOR},
                      {"apple", "music-game", C_MAJOR},  {"fall", "music-game", C_MAJOR},
                      {"flower", "music-game", C_MAJOR}, {"jump", "music-game", C_MAJOR}};

class EffectInKey : public testing::TestWithParam<InKey> {};

// Every pitched note lands (after its sweep) on a note of the key of the music under it.
TEST_P(EffectInKey, EveryNoteLandsOnTheScaleOfTheMusicUnderIt) {
  const InKey& k = GetParam();
  synth::Score s = synth::readScoreFile(audioDir() + "/" + k.sound + ".json");
  for (const synth::Note& n : s.notes) {
    if (s.instruments[n.instrument].wave == synth::Wave::Noise) continue;
    const double hz = n.freqTo > 0 ? n.freqTo : n.freq;
    const double midi = 69 + 12 * std::log2(hz / 440);
    const long nearest = std::lround(midi);
    EXPECT_LT(std::fabs(midi - nearest) * 100, 5) << k.sound << ": " << hz << " Hz is between notes";
    EXPECT_TRUE(k.scale.count(static_cast<int>(nearest % 12)))
        << k.sound << ": " << hz << " Hz is out of key";
  }
}

INSTANTIATE_TEST_SUITE_P(Mix, EffectInKey, testing::ValuesIn(KEYS),
                         [](const auto& info) { return std::string(info.param.sound); });

class MusicOnASmallSpeaker : public testing::TestWithParam<Played> {};

// A phone's speaker loses what lies below 200 Hz: bass lines and drums sound higher or with
// harmonics, so the piece keeps its beat and most of its loudness there.
TEST_P(MusicOnASmallSpeaker, KeepsItsBassAndDrums) {
  const synth::PcmSound& s = gameSound(GetParam().name);
  auto ch = synth::toChannels(s);
  EXPECT_LT(synth::energyBelow(ch, s.sampleRate, 60), 0.06) << GetParam().name;
  const double phone =
      LoudnessTrace(synth::throughSmallSpeaker(ch, s.sampleRate), s.sampleRate, s.loops).integrated();
  EXPECT_GT(phone, trace(GetParam().name).integrated() - 4) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Mix, MusicOnASmallSpeaker,
                         testing::Values(Played{"music-main", 1}, Played{"music-game", 1},
                                         Played{"music-intro", 1}, Played{"music-end", 1},
                                         Played{"music-love", 1}, Played{"music-credits", 1},
                                         Played{"music-game-end", 1}, Played{"music-dog", 1}),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           std::replace(n.begin(), n.end(), '-', '_');
                           return n;
                         });

nlohmann::json source(const std::string& name) {
  std::ifstream in(audioDir() + "/" + name + ".json");
  return nlohmann::json::parse(in);
}

TEST(SoundMix, TheStoryMusicsBarsDivideItsEightSecondPages) {
  for (const char* name : {"music-intro", "music-end"}) {
    nlohmann::json j = source(name);
    const double bar = j.value("beatsPerBar", 4.0) * 60 / j.at("tempo").get<double>();
    const double perPage = 8 / bar;
    EXPECT_NEAR(perPage, std::round(perPage), 1e-9) << name << ": a bar of " << bar << " s";
  }
}

TEST(SoundMix, EveryPieceSwingsAllItsTracksAlikeOrNone) {
  for (const Played& p : std::initializer_list<Played>{
           {"music-game", 1}, {"music-main", 1}, {"music-credits", 1}, {"music-dog", 1}, {"music-love", 1}}) {
    nlohmann::json j = source(p.name);
    std::set<double> swings;
    for (const auto& t : j.at("tracks")) swings.insert(t.value("swing", 0.0));
    EXPECT_EQ(swings.size(), 1u) << p.name << " mixes swung and straight tracks";
  }
}

}  // namespace
