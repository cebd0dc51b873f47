// The game's mix, measured on the rendered sounds as a player hears them: K-weighted loudness
// (LUFS) at the volume each sound is played at. The music pieces sit together, the level music
// a little under them, every effect stands out of the music it is heard over, a burst of
// flowers stays under one jump, the love song lasts its sequence, the story music has died
// away wherever a scene stops it.
#include "SoundMeasures.h"

#include "platform/audio/Limiter.h"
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

nlohmann::json source(const std::string& name) {
  std::ifstream in(audioDir() + "/" + name + ".json");
  return nlohmann::json::parse(in);
}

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

TEST(SoundMix, TheLevelMusicIsNoMoreThanFiveLuUnderTheOtherMusicInEveryChapter) {
  const double others = musicMean();
  double sum = 0;
  for (const std::string& m : LEVEL_MUSIC) sum += heard(m, 1);
  const double chapters = sum / static_cast<double>(LEVEL_MUSIC.size());
  for (const std::string& m : LEVEL_MUSIC) {
    const double level = heard(m, 1);
    EXPECT_GE(level, others - LEVEL_MUSIC_BELOW_LU) << m << " " << level << " LUFS, others " << others;
    EXPECT_LT(level, others) << m << ": the level music is there to sit under the effects";
    EXPECT_LE(std::fabs(level - chapters), MUSIC_SPREAD_LU)
        << m << " " << level << " LUFS against the chapters' " << chapters << ": a new chapter jumps in level";
  }
}

// The notes of a piece in one stretch of it: pitch and onset (to the sixteenth, from the
// stretch's start), drums and noise left out, so that a phrase played again shows.
std::set<std::pair<long, int>> phraseNotes(const synth::Score& s, double from, double seconds, double beat) {
  std::set<std::pair<long, int>> out;
  for (const synth::Note& n : s.notes) {
    const synth::Instrument& ins = s.instruments[n.instrument];
    if (ins.wave == synth::Wave::Noise || ins.pitch.time > 0) continue;
    if (n.start < from - 0.02 || n.start >= from + seconds - 0.02) continue;
    out.insert({std::lround((n.start - from) / beat * 4), static_cast<int>(std::lround(69 + 12 * std::log2(n.freq / 440)))});
  }
  return out;
}

// The share of two phrases' notes that they have in common (1: the same phrase again).
double alike(const std::set<std::pair<long, int>>& a, const std::set<std::pair<long, int>>& b) {
  size_t common = 0;
  for (const auto& n : a) common += b.count(n);
  const size_t all = a.size() + b.size() - common;
  return all ? static_cast<double>(common) / static_cast<double>(all) : 1.0;
}

constexpr double SAME_PHRASE = 0.75;

class LevelMusic : public testing::TestWithParam<std::string> {};

// Levels last 6 to 19 s and restart on every death: a player hears the start of the piece
// again and again, so it must carry on somewhere new for a whole minute.
TEST_P(LevelMusic, LastsAtLeastNinetySecondsAndPlaysNoPhraseTwiceInItsFirstMinute) {
  const std::string& name = GetParam();
  const synth::PcmSound& pcm = gameSound(name);
  EXPECT_TRUE(pcm.loops);
  EXPECT_GE(pcm.seconds(), 90.0);
  const synth::Score s = synth::readScoreFile(audioDir() + "/" + name + ".json");
  nlohmann::json j = source(name);
  const double beat = 60 / j.at("tempo").get<double>();
  const double phrase = 4 * j.value("beatsPerBar", 4.0) * beat;
  std::vector<std::set<std::pair<long, int>>> phrases;
  for (double at = 0; at < 60; at += phrase) phrases.push_back(phraseNotes(s, at, phrase, beat));
  ASSERT_GE(phrases.size(), 7u);
  for (size_t a = 0; a < phrases.size(); ++a)
    for (size_t b = a + 1; b < phrases.size(); ++b)
      EXPECT_LT(alike(phrases[a], phrases[b]), SAME_PHRASE)
          << name << ": the phrases at " << a * phrase << " s and " << b * phrase << " s are one phrase";
}

INSTANTIATE_TEST_SUITE_P(Mix, LevelMusic, testing::ValuesIn(LEVEL_MUSIC), [](const auto& info) {
  std::string n = info.param;
  std::replace(n.begin(), n.end(), '-', '_');
  return n;
});

// The old level music, a 4-bar phrase played twice, is what the measure above finds.
TEST(SoundMix, APhrasePlayedAgainWithOtherDrumsIsFoundTheSamePhrase) {
  const std::string phrase = "E5:1/2 G5 r G5 A5 G5 E5:1 | C5:1/2 E5 r E5 D5 C5 A4:1 | F4:1 A4 C5 F5 | D5:2 G4 |";
  const synth::Score s = synth::readScore(
      R"({"tempo": 120, "bars": 12, "loop": true, "instruments": {"lead": {}, "hat": {"wave": "noise"}},
          "tracks": [{"instrument": "lead", "humanize": {"timing": 0.01, "velocity": 0.2},
                      "notes": ")" + phrase + phrase + R"( C5:2 E5 | F5 G5 | A5 C6 | G5:4 |"},
                     {"instrument": "hat", "notes": "[x:1/2]x32 [x:1/4]x64 [x:1/2]x32"}]})",
      "twice.json");
  EXPECT_GE(alike(phraseNotes(s, 0, 8, 0.5), phraseNotes(s, 8, 8, 0.5)), SAME_PHRASE);
  EXPECT_LT(alike(phraseNotes(s, 0, 8, 0.5), phraseNotes(s, 16, 8, 0.5)), SAME_PHRASE);
}

// The effects heard over each piece: the level's over every arrangement of the level music,
// "lobo" and "locked" over the menu's.
struct OverMusic {
  std::string music;
  std::vector<Played> effects;
};
void PrintTo(const OverMusic& o, std::ostream* os) { *os << "over " << o.music; }

const std::vector<Played> LEVEL_EFFECTS{{"jump", 0.7}, {"flower", 1}, {"apple", 1}, {"rabbit", 1},
                                        {"laugh", 1},  {"fall", 1},   {"wolf", 1},  {"dust", 1}};

std::vector<OverMusic> overMusic() {
  std::vector<OverMusic> out;
  for (const std::string& m : LEVEL_MUSIC) out.push_back({m, LEVEL_EFFECTS});
  out.push_back({"music-main", {{"lobo", 1}, {"locked", 1}}});
  return out;
}

class EffectOverMusic : public testing::TestWithParam<OverMusic> {};

TEST_P(EffectOverMusic, ItsLoudestFiftyMillisecondsStandFourDbOverTheMusicsLoudestThreeSeconds) {
  const OverMusic& o = GetParam();
  const double music = trace(o.music).loudest(3);
  for (const Played& e : o.effects) {
    const double effect = trace(e.name).loudest(0.05) + volumeDb(e.volume);
    EXPECT_GE(effect - music, EFFECT_OVER_MUSIC_DB) << e.name << " " << effect << " LUFS over " << o.music << " "
                                                    << music;
  }
}

INSTANTIATE_TEST_SUITE_P(Mix, EffectOverMusic, testing::ValuesIn(overMusic()), [](const auto& info) {
  std::string n = info.param.music;
  std::replace(n.begin(), n.end(), '-', '_');
  return n;
});

// Flowers come in bursts: as the game plays them, each the next step of the chime, and a
// third stops the oldest (at most two ring at once).
struct Burst {
  int flowers;
  double apart;  // s
};
void PrintTo(const Burst& b, std::ostream* os) { *os << b.flowers << " flowers " << b.apart << " s apart"; }

class FlowerBurst : public testing::TestWithParam<Burst> {};

TEST_P(FlowerBurst, IsNeverLouderThanOneJump) {
  using Kind = platform::NullAudioBackend::Event::Kind;
  const Burst& b = GetParam();
  platform::SoundLog burst;
  for (int k = 0; k < b.flowers; ++k) {
    const double at = b.apart * k;
    if (k >= 2) burst.events.push_back({Kind::Stop, {}, 0, false, static_cast<platform::SoundHandle>(k - 1), at});
    burst.events.push_back({Kind::Play, FLOWER_CHIMES[static_cast<size_t>(std::min(k, 7))], 1, false,
                            static_cast<platform::SoundHandle>(k + 1), at});
  }
  burst.length = b.apart * b.flowers + 1;
  platform::SoundLog jump;
  jump.events.push_back({Kind::Play, "jump", 0.7, false, 1, 0});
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
  EXPECT_LE(LoudnessTrace(flowers, 44100, false).loudest(0.05), LoudnessTrace(one, 44100, false).loudest(0.05));
}

INSTANTIATE_TEST_SUITE_P(Mix, FlowerBurst, testing::Values(Burst{4, 0.1}, Burst{3, 0.067}, Burst{8, 0.05}),
                         [](const auto& info) {
                           return std::to_string(info.param.flowers) + "_flowers_" +
                                  std::to_string(static_cast<int>(info.param.apart * 1000)) + "_ms_apart";
                         });

// The chime climbs the C major pentatonic scale, step by step.
TEST(SoundMix, TheFlowerChimeClimbsAScaleInTheLevelMusicsKey) {
  const std::set<int> pentatonic{0, 2, 4, 7, 9};
  double last = 0;
  for (const std::string& name : FLOWER_CHIMES) {
    synth::Score s = synth::readScoreFile(audioDir() + "/" + name + ".json");
    const synth::Note* first = nullptr;
    for (const synth::Note& n : s.notes)
      if (s.instruments[n.instrument].wave != synth::Wave::Noise && (!first || n.start < first->start)) first = &n;
    ASSERT_NE(first, nullptr) << name;
    const long midi = std::lround(69 + 12 * std::log2(first->freq / 440));
    EXPECT_TRUE(pentatonic.count(static_cast<int>(midi % 12))) << name << " starts off the scale";
    EXPECT_GT(first->freq, last * 1.05) << name << " does not climb";
    last = first->freq;
  }
}

// The count's tick: one in each 0.05 s (one a counted flower), 45 ms into it, so the stop at
// the count's end comes before the tick of a flower more.
TEST(SoundMix, TheFlowerCountTicksOnceEachTwentiethOfASecond) {
  const synth::PcmSound& s = gameSound("flower-count");
  ASSERT_TRUE(s.loops);
  const std::vector<double> x = channel(s);
  const size_t twentieth = 2205;
  ASSERT_EQ(x.size(), 3 * twentieth);
  for (size_t k = 0; k < 3; ++k) {
    const size_t at = k * twentieth;
    // Quiet in the 4 ms before 45 ms, the tick in the 4 ms after.
    EXPECT_LT(dbfs(rms(x, at + 1800, at + 1980)), dbfs(rms(x, at + 1990, at + 2170)) - 20)
        << "tick " << k << " does not start 45 ms into its 0.05 s";
  }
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
                                         Played{"music-game-autumn", 1}, Played{"music-game-night", 1},
                                         Played{"music-game-volcano", 1}, Played{"music-game-caves", 1},
                                         Played{"music-intro", 1}, Played{"music-end", 1},
                                         Played{"music-love", 1}, Played{"music-credits", 1},
                                         Played{"music-game-end", 1}, Played{"music-dog", 1}),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           std::replace(n.begin(), n.end(), '-', '_');
                           return n;
                         });

TEST(SoundMix, TheStoryMusicsBarsDivideItsEightSecondPages) {
  for (const char* name : {"music-intro", "music-end"}) {
    nlohmann::json j = source(name);
    const double bar = j.value("beatsPerBar", 4.0) * 60 / j.at("tempo").get<double>();
    const double perPage = 8 / bar;
    EXPECT_NEAR(perPage, std::round(perPage), 1e-9) << name << ": a bar of " << bar << " s";
  }
}

TEST(SoundMix, EveryPieceSwingsAllItsTracksAlikeOrNone) {
  for (const Played& p : std::initializer_list<Played>{{"music-game", 1},
                                                       {"music-game-autumn", 1},
                                                       {"music-game-night", 1},
                                                       {"music-game-volcano", 1},
                                                       {"music-game-caves", 1},
                                                       {"music-main", 1},
                                                       {"music-credits", 1},
                                                       {"music-dog", 1},
                                                       {"music-love", 1}}) {
    nlohmann::json j = source(p.name);
    std::set<double> swings;
    for (const auto& t : j.at("tracks")) swings.insert(t.value("swing", 0.0));
    EXPECT_EQ(swings.size(), 1u) << p.name << " mixes swung and straight tracks";
  }
}

}  // namespace

namespace {

using Kind = platform::NullAudioBackend::Event::Kind;

platform::NullAudioBackend::Event play(const std::string& name, double volume, bool loop, platform::SoundHandle h,
                               double at) {
  return {Kind::Play, name, volume, loop, h, at};
}
platform::NullAudioBackend::Event stopAll(double at) { return {Kind::StopAll, {}, 0, false, platform::NO_SOUND, at}; }

std::vector<std::vector<float>> mixed(const platform::SoundLog& log) {
  return platform::synth::mixSession(log, [](const std::string& name) { return &gameSound(name); });
}

// Bass lines, drones and drums stand on 80 Hz or above, with harmonics, so that phone and
// laptop speakers keep their roots.
TEST(SoundMix, EveryNoteOfTheMusicLiesAtEightyHertzOrAbove) {
  std::vector<std::string> pieces = LEVEL_MUSIC;
  for (const Played& p : MUSIC) pieces.push_back(p.name);
  for (const std::string& name : pieces) {
    const synth::Score s = synth::readScoreFile(audioDir() + "/" + name + ".json");
    for (const synth::Note& n : s.notes) {
      if (s.instruments[n.instrument].wave == synth::Wave::Noise) continue;
      EXPECT_GE(n.freq, 80.0) << name << ": a note at " << n.freq << " Hz, " << n.start << " s in";
    }
  }
}

struct Scene {
  const char* name;
  std::vector<platform::NullAudioBackend::Event> sounds;
  double handOver;  // s: the stop-all that starts the level music (or the credits)
};
void PrintTo(const Scene& s, std::ostream* os) { *os << s.name; }

// The story scenes' music as the scenes play it, up to their hand-over (the last second of
// black included).
const Scene SCENES[] = {
    {"first_story", {play("music-intro", 1.5, false, 1, 0)}, 25},
    {"two_scene_stories", {play("music-intro", 1.5, false, 1, 0)}, 17},
    {"fourth_story", {play("music-intro", 1.5, false, 1, 0), stopAll(8), play("music-end", 1, false, 2, 8)}, 26},
    {"ending", {play("music-end", 1, false, 1, 0)}, 17},
};

class StoryScene : public testing::TestWithParam<Scene> {};

TEST_P(StoryScene, NeverFallsSilentForASecondAndAHalfBeforeItsHandOver) {
  const Scene& scene = GetParam();
  platform::SoundLog log;
  log.events = scene.sounds;
  log.length = scene.handOver;
  const auto mix = mixed(log);
  const size_t win = 44100 / 20;  // 50 ms
  double run = 0, longest = 0, at = 0;
  for (size_t n = 0; n + win <= mix[0].size(); n += win) {
    double loudest = 0;
    for (const auto& ch : mix) {
      double sum = 0;
      for (size_t i = n; i < n + win; ++i) sum += static_cast<double>(ch[i]) * ch[i];
      loudest = std::max(loudest, std::sqrt(sum / win));
    }
    run = 20 * std::log10(std::max(loudest, 1e-9)) < -40 ? run + 0.05 : 0;
    if (run > longest) longest = run, at = static_cast<double>(n + win) / 44100 - run;
  }
  EXPECT_LT(longest, 1.5) << scene.name << ": silent for " << longest << " s from " << at << " s";
}

INSTANTIATE_TEST_SUITE_P(Mix, StoryScene, testing::ValuesIn(SCENES),
                         [](const auto& info) { return std::string(info.param.name); });

// The level selection starts the level music and the story scene it opens stops every sound
// in the same frame: not a sample of the level music is heard before the scene's own.
TEST(SoundMix, ALevelMusicStoppedInTheFrameItStartsIsNeverHeard) {
  platform::SoundLog log;
  log.events = {play("music-game", 1, true, 1, 0.5), stopAll(0.5)};
  log.length = 1;
  for (const auto& ch : mixed(log))
    EXPECT_EQ(*std::max_element(ch.begin(), ch.end(), [](float a, float b) { return std::fabs(a) < std::fabs(b); }),
              0.0f);
}

// The loudest moment of a level: a death (fall and wolf) with a jump, flowers, an apple and the
// rabbit at once over the level music.
platform::SoundLog worstMoment(const std::string& music) {
  platform::SoundLog log;
  log.events = {play(music, 1, true, 1, 0),       play("jump", 0.7, false, 2, 1), play("flower", 1, false, 3, 1),
                play("flower-2", 1, false, 4, 1.02), play("apple", 1, false, 5, 1), play("rabbit", 1, false, 6, 1),
                play("laugh", 1, false, 7, 1),      play("fall", 1, false, 8, 1.01), play("wolf", 1, false, 9, 1.01)};
  log.length = 3;
  return log;
}

// The true peak of a mix from 0.9 s to 2 s (around the moment of worstMoment, and in the
// other mix the jump and the flower), and its samples' peak elsewhere.
double truePeakDb(const std::vector<std::vector<float>>& mix) {
  double top = 0;
  for (const auto& ch : mix) {
    const size_t from = std::min(ch.size(), size_t{39690}), to = std::min(ch.size(), size_t{88200});
    top = std::max(top, truePeak(std::vector<double>(ch.begin() + static_cast<std::ptrdiff_t>(from),
                                                     ch.begin() + static_cast<std::ptrdiff_t>(to))));
    for (float v : ch) top = std::max(top, static_cast<double>(std::fabs(v)));
  }
  return 20 * std::log10(top);
}

class LimitedMoment : public testing::TestWithParam<std::string> {};

TEST_P(LimitedMoment, TheLimiterKeepsTheLoudestMomentOfALevelUnderMinusOneDbtp) {
  auto mix = mixed(worstMoment(GetParam()));
  const double before = truePeakDb(mix);
  EXPECT_GT(before, platform::LIMITER_CEILING_DBTP) << "not a moment for the limiter";
  platform::limitRecording(mix, 44100);
  EXPECT_LT(truePeakDb(mix), platform::LIMITER_CEILING_DBTP) << "(" << before << " dBTP before)";
}

INSTANTIATE_TEST_SUITE_P(Mix, LimitedMoment, testing::ValuesIn(LEVEL_MUSIC), [](const auto& info) {
  std::string n = info.param;
  std::replace(n.begin(), n.end(), '-', '_');
  return n;
});

TEST(SoundMix, TheLimiterLeavesAMixUnderItsCeilingAsItWas) {
  platform::SoundLog log;
  log.events = {play("music-game", 1, true, 1, 0), play("jump", 0.7, false, 2, 0.5), play("flower", 1, false, 3, 1)};
  log.length = 2;
  const auto mix = mixed(log);
  ASSERT_LT(truePeakDb(mix), platform::LIMITER_CEILING_DBTP - platform::Limiter::MARGIN_DB - 0.1);
  auto limited = mix;
  EXPECT_EQ(platform::limitRecording(limited, 44100), 1.0);
  EXPECT_EQ(limited, mix);
}

}  // namespace
