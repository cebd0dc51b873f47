// The proof sessions of data/replays (see its README): every level that ships has a winning
// session and a full one; replayed headless through the real game and the shipped data, each
// completes its level with its counts, and the record it saves says so; and played with long
// frames (50 and 200 ms) on a machine whose clock runs ahead of the frames' recorded time, a
// session replays to the steps and result it was played with; with its seed line changed to
// any of the nine seeds after its own, each still completes with its counts (replayed drawing
// nothing, which plays exactly as drawing every frame does: a test shows it). A level paused in
// a window, its frames drawn again only where they change, shows exactly what drawing them
// whole shows.
#include "app/Defines.h"
#include "app/GameLaunch.h"
#include "app/Starters.h"
#include "app/Main.h"
#include "levels/LevelCheck.h"
#include "levels/WorldData.h"
#include "platform/Host.h"
#include "platform/Random.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/backend/KeptFrame.h"
#include "platform/backend/PictureDiskCache.h"
#include "platform/backend/SdlGraphics.h"
#include "platform/backend/WindowBackend.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/skeleton/Armature.h"
#include "platform/display/Event.h"
#include "platform/display/Stage.h"
#include "platform/store/Store.h"
#include "platform/tween/Tweens.h"
#include "plugins/GameStats.h"
#include "plugins/SharedObjectSaver.h"
#include "elements/Hero.h"
#include "engine/QBObject.h"
#include "states/PlayState.h"
#include "support/GameStatics.h"
#include "support/TempDir.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

namespace fs = std::filesystem;
const fs::path kData = WICKFEN_SOURCE_DATA_DIR;

// One proof session of data/replays: <level>.win.log completes the level, <level>.full.log
// completes it with every flower, the three apples and the rabbit.
struct Row {
  int level = -1;    // global index, from the name
  std::string name;  // worldWlevelL: the level file and the logs share it
  bool full = false;
  fs::path log;
};

// Every session present, in level order, the winning one before the full one.
std::vector<Row> sessions() {
  static const std::regex re(R"(world([1-5])level([0-9]+)\.(win|full)\.log)");
  std::vector<Row> rows;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(kData / "replays", ec)) {
    std::smatch m;
    const std::string file = e.path().filename().string();
    if (!std::regex_match(file, m, re)) continue;
    Row r;
    r.level = (std::stoi(m[1]) - 1) * Defines::LEVELS_PER_WORLD + std::stoi(m[2]) - 1;
    r.name = "world" + std::string(m[1]) + "level" + std::string(m[2]);
    r.full = m[3] == "full";
    r.log = e.path();
    rows.push_back(r);
  }
  std::sort(rows.begin(), rows.end(),
            [](const Row& a, const Row& b) { return std::tie(a.level, a.full) < std::tie(b.level, b.full); });
  return rows;
}

std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string levelFile(const Row& r) { return (kData / "levels" / (r.name + ".json")).string(); }

struct Result {
  int level = -1;
  bool complete = false;
  int apples = -1, rabbits = -1, flowers = -1, flowersTotal = -1;
};

Result parseResult(const std::string& line) {
  static const std::regex re(
      R"(result: level=(\d+) complete=(yes|no) apples=(\d+) rabbits=(\d+) flowers=(\d+)/(\d+) steps=\d+\n?)");
  std::smatch m;
  Result r;
  if (!std::regex_match(line, m, re)) return r;
  r.level = std::stoi(m[1]);
  r.complete = m[2] == "yes";
  r.apples = std::stoi(m[3]);
  r.rabbits = std::stoi(m[4]);
  r.flowers = std::stoi(m[5]);
  r.flowersTotal = std::stoi(m[6]);
  return r;
}

// Between two replays of one test: the game's statics as at a start, the figures and pictures
// kept (every replay reads the same data, as one run of the game would).
void resetRun() {
  testsupport::resetGameStatics();
  PlayState::resetDestinations();
  PlayState::LAST_RUN = {};
  PlayState::DEATH_CUE_STEPS = PlayState::DEATH_CUE_STEPS_DEFAULT;
  WorldData::reload();
  platform::Store::setFolder("");
}

void resetAll() {
  resetRun();
  testsupport::clearFigureCaches();
}

int flowersOf(const Row& r) {
  LevelResult level = LevelParser::parse(readText(levelFile(r)), levelFile(r));
  return level.ok() ? static_cast<int>(level.level->coins.size()) : -1;
}

class SessionReplayTest : public ::testing::Test {
 protected:
  void SetUp() override { resetAll(); }
  void TearDown() override { resetAll(); }

  // `wickfen --headless --replay LOG --data-dir <the shipped data> --save-dir SAVES`.
  std::string replay(const std::string& log, const std::string& saves) {
    std::string error;
    auto p = platform::parseOptions(
        {"--headless", "--replay", log, "--data-dir", kData.string(), "--save-dir", saves}, error,
        gameFlags());
    EXPECT_TRUE(p) << error;
    if (!p) return "";
    auto o = launchOptions(*p, error);
    EXPECT_TRUE(o) << error;
    if (!o) return "";
    std::ostringstream out, err;
    EXPECT_EQ(runGame(*o, out, err), LAUNCH_OK) << err.str();
    resetRun();
    return out.str();
  }

  // The record as a later start of the game reads it back from the save folder.
  GameStats savedRecord(const std::string& saves) {
    platform::Store::setFolder(saves);
    SharedObjectSaver saver;
    EXPECT_TRUE(saver.loadData()) << "the completion saved the record";
    GameStats stats = SharedObjectSaver::DATA;
    resetRun();
    return stats;
  }
};

TEST_F(SessionReplayTest, TheProofSessionsAreThere) {
  const auto rows = sessions();
  ASSERT_FALSE(rows.empty()) << "no sessions in " << (kData / "replays");
  // Every level file that ships has both of its sessions, and every session its level file.
  for (int w = 0; w < Defines::WORLD_COUNT; ++w)
    for (int l = 0; l < Defines::LEVELS_PER_WORLD; ++l) {
      const std::string name = "world" + std::to_string(w + 1) + "level" + std::to_string(l + 1);
      const bool level = fs::exists(kData / "levels" / (name + ".json"));
      for (const char* kind : {"win", "full"})
        EXPECT_EQ(level, fs::exists(kData / "replays" / (name + "." + kind + ".log")))
            << name << "." << kind << ".log: a shipped level has it, and only a shipped level";
    }
}

// Under a cache of a megabyte, each picture of the level-complete window is rasterized once
// for the whole session: a picture kept for later is not lost to the trim its own store
// starts before the window opens.
TEST_F(SessionReplayTest, UnderAOneMegabyteCacheEachLevelCompletePictureIsRasterizedOnce) {
  testsupport::TempDir cache, saves;
  struct Env {
    std::string name, was;
    bool had;
    Env(const char* n, const std::string& value) : name(n), had(std::getenv(n) != nullptr) {
      if (had) was = std::getenv(n);
      setenv(n, value.c_str(), 1);
    }
    ~Env() {
      if (had)
        setenv(name.c_str(), was.c_str(), 1);
      else
        unsetenv(name.c_str());
    }
  } dir("WICKFEN_CACHE_DIR", cache.str()), limit("WICKFEN_CACHE_MAX_MB", "1");
  const std::map<std::string, int> before = platform::SdlGraphics::rasterized();
  const std::string out = replay((kData / "replays" / "world1level1.full.log").string(), saves.str());
  EXPECT_NE(out.find("complete=yes"), std::string::npos) << out;
  platform::PictureDiskCache::waitForTrim();
  int pictures = 0;
  for (const auto& [file, times] : platform::SdlGraphics::rasterized()) {
    if (file.find("LevelComplete") == std::string::npos) continue;
    const auto was = before.find(file);
    const int now = times - (was == before.end() ? 0 : was->second);
    if (now == 0) continue;
    ++pictures;
    EXPECT_EQ(now, 1) << file;
  }
  EXPECT_GE(pictures, 12) << "the window's pictures";
  platform::PictureDiskCache::setFolder("");
  platform::PictureDiskCache::setLimit(platform::PictureDiskCache::DEFAULT_LIMIT_BYTES);
}

// The levels with sessions, for one test per level (ctest runs them side by side).
std::vector<int> levelsWithSessions() {
  std::vector<int> levels;
  for (const Row& r : sessions())
    if (levels.empty() || levels.back() != r.level) levels.push_back(r.level);
  return levels;
}

class LevelSessionsTest : public SessionReplayTest, public ::testing::WithParamInterface<int> {
 protected:
  // A save folder whose record is that of a player who has done every level before `level`:
  // with one apple each (`full` false) or with everything (`full` true), as the full sessions
  // played in order leave it.
  void prepare(const std::string& saves, int level, bool full) {
    platform::Store::setFolder(saves);
    {
      SharedObjectSaver before;
      for (int i = 0; i < level; ++i)
        SharedObjectSaver::DATA.recordCompletion(i, full ? 3 : 1, full ? 1 : 0, full);
      ASSERT_TRUE(before.saveData());
    }
    resetRun();
  }
};

// The winning session, played by a player who has come this far (every level before it
// completed with one apple): it completes its level, and the saved record keeps what it
// gathered, opens the next level and leaves the levels before as they were. The full session,
// played after the full sessions before it: every flower, the three apples and the rabbit, the
// record says so, and at the end of a world the next world's thresholds are met.
TEST_P(LevelSessionsTest, BothSessionsCompleteTheLevelWithTheirCounts) {
  const int level = GetParam();
  for (const Row& r : sessions()) {
    if (r.level != level) continue;
    SCOPED_TRACE(r.log.filename().string());
    std::string error;
    auto log = readSessionLog(r.log.string(), error);
    ASSERT_TRUE(log) << error;
    ASSERT_EQ(log->level, r.level) << "the log plays its own level";

    testsupport::TempDir saves;
    prepare(saves.str(), r.level, r.full);
    const Result res = parseResult(replay(r.log.string(), saves.str()));
    EXPECT_EQ(res.level, r.level);
    EXPECT_TRUE(res.complete);
    EXPECT_EQ(res.flowersTotal, flowersOf(r)) << "every flower of the level file is in play";
    if (r.full) {
      EXPECT_EQ(res.apples, 3);
      EXPECT_EQ(res.rabbits, 1);
      EXPECT_EQ(res.flowers, res.flowersTotal);
    }

    const GameStats stats = savedRecord(saves.str());
    EXPECT_EQ(stats.level_apples[r.level], std::max(res.apples, 0));
    EXPECT_EQ(stats.level_rabbits[r.level], res.rabbits);
    EXPECT_EQ(stats.level_flowers[r.level], res.flowers == res.flowersTotal ? 1 : 0);
    EXPECT_GE(stats.level_apples[r.level + 1], 0) << "the next level is open";
    if (r.level + 2 < GameStats::LEVEL_COUNT) {
      EXPECT_EQ(stats.level_apples[r.level + 2], GameStats::CLOSED) << "and only the next";
    }
    for (int i = 0; i < r.level; ++i)
      EXPECT_EQ(stats.level_apples[i], r.full ? 3 : 1) << "level " << i << " keeps its record";

    const int world = r.level / Defines::LEVELS_PER_WORLD;
    if (r.full && r.level % Defines::LEVELS_PER_WORLD == Defines::LEVELS_PER_WORLD - 1 &&
        world + 1 < Defines::WORLD_COUNT) {
      platform::Store::setFolder(saves.str());
      SharedObjectSaver saver;
      ASSERT_TRUE(saver.loadData());
      EXPECT_GE(GameStats::totalApples(), Defines::REQUIRED_APPLES[world + 1])
          << "world " << world + 2 << " opens";
      EXPECT_GE(GameStats::totalRabits(), Defines::REQUIRED_RABBITS[world + 1])
          << "world " << world + 2 << " opens";
      resetRun();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelSessionsTest, ::testing::ValuesIn(levelsWithSessions()),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return WorldData::levelName(info.param / Defines::LEVELS_PER_WORLD,
                                                       info.param % Defines::LEVELS_PER_WORLD);
                         });

// How a replay here draws: as a window does (every picture a texture, every frame drawn, the
// figures posed as they animate), or not at all (pictures only their sizes, figures posed only
// when drawn), as the checks under many seeds replay.
enum class Drawing { EveryFrame, Nothing };

// What a replay did, frame by frame: her position and the camera's after each frame, and the
// sounds, as the game played them.
struct Trace {
  std::vector<std::array<double, 5>> frames;  // her x, y; the camera's x, y, scale
  std::vector<std::string> sounds;            // "play NAME VOLUME LOOP @TIME", "stop NAME @TIME", ...
};

// Figures posed only when drawn, for as long as it lives.
struct FiguresPosedWhenDrawn {
  explicit FiguresPosedWhenDrawn(bool on) { platform::Armature::setPosedOnlyWhenDrawn(on); }
  ~FiguresPosedWhenDrawn() { platform::Armature::setPosedOnlyWhenDrawn(false); }
};

// A session played live from its log's frames under `seed` (the log's seed line changed), up
// to the completion (what she has gathered by then is all she gathers), from a fresh record
// as the solver plays it; with `trace`, every frame of it.
PlayState::RunSummary playUnderSeed(const SessionLog& log, uint64_t seed, const std::string& saves,
                                    Drawing drawing = Drawing::Nothing, Trace* trace = nullptr) {
  Defines::DATA_DIR = kData.string();
  WorldData::reload();
  platform::Store::setFolder(saves);
  platform::seedRandom(seed);
  PlayState::RunSummary out;
  {
    const bool drawn = drawing == Drawing::EveryFrame;
    const FiguresPosedWhenDrawn posing(!drawn);
    platform::HeadlessBackend backend(log.viewportWidth, log.viewportHeight);
    backend.setDrawEveryFrame(drawn);
    backend.graphics().setDrawsPictures(drawn);
    auto game = std::make_shared<Main>();
    backend.stage().addChild(game);
    {
      LevelStarter starter(*log.level);
      for (const auto& f : log.frames) {
        backend.runFrame(f);
        if (trace) {
          const auto play = PlayState::current();
          if (play && play->hero && play->content)
            trace->frames.push_back({play->hero->x(), play->hero->y(), play->content->x(), play->content->y(),
                                     play->content->scaleX()});
          else
            trace->frames.push_back({});
        }
        if (PlayState::LAST_RUN.level == *log.level && PlayState::LAST_RUN.complete) break;
      }
    }
    out = PlayState::LAST_RUN;
    if (trace)
      if (const platform::NullAudioBackend* audio = backend.audio())
        for (const auto& e : audio->events()) {
          using Kind = platform::NullAudioBackend::Event::Kind;
          std::ostringstream line;
          if (e.kind == Kind::Play)
            line << "play " << e.name << " " << e.volume << " " << e.loop;
          else if (e.kind == Kind::Stop)
            line << "stop " << e.name;
          else
            line << "stop all";
          line << " @" << e.time;
          trace->sounds.push_back(line.str());
        }
    platform::Tweens::killAll();
    game->removeFromParent();
  }
  resetRun();
  return out;
}

// The seeds a proof session must hold under besides its own: the nine after it. The game's
// random draws (a wasp's flight, a spiked planet's jolt) must not decide a level's outcome.
constexpr uint64_t kOtherSeeds = 9;

// Both sessions of the level, their seed lines changed to each of the nine seeds after the
// recorded one: the winning one still completes the level, the full one still gathers
// everything.
TEST_P(LevelSessionsTest, BothSessionsHoldUnderTenSeeds) {
  const int level = GetParam();
  // Eighteen runs of one level, which draw nothing: each picture's size and trimmed box come
  // from the test runner's picture cache (shared by the levels' tests, so each picture is
  // rasterized once for them all) the first time, and from memory after.
  struct CachedPictures {
    CachedPictures() {
      const char* folder = std::getenv("WICKFEN_CACHE_DIR");
      platform::PictureDiskCache::setFolder(folder ? folder : "");
    }
    ~CachedPictures() { platform::PictureDiskCache::setFolder(""); }
  } pictures;
  for (const Row& r : sessions()) {
    if (r.level != level) continue;
    std::string error;
    auto log = readSessionLog(r.log.string(), error);
    ASSERT_TRUE(log) << error;
    ASSERT_TRUE(log->level);
    const int flowers = flowersOf(r);
    for (uint64_t k = 1; k <= kOtherSeeds; ++k) {
      const uint64_t seed = log->seed + k;
      SCOPED_TRACE(r.log.filename().string() + " under seed " + std::to_string(seed));
      testsupport::TempDir saves;
      const PlayState::RunSummary res = playUnderSeed(*log, seed, saves.str());
      EXPECT_EQ(res.level, r.level);
      EXPECT_TRUE(res.complete);
      if (r.full) {
        EXPECT_EQ(res.apples, 3);
        EXPECT_EQ(res.rabbits, 1);
        EXPECT_EQ(res.flowers, flowers);
      }
    }
  }
}

// What is drawn never changes how the game plays: a session replayed drawing every frame as a
// window does, and replayed drawing nothing (as the checks under ten seeds replay), moves her
// and the camera alike in every frame, plays the same sounds at the same times and ends alike.
// The sessions: levels with every kind of creature and with spiked planets, and one that loses
// her (its taps after the fourth left out), each in a small window (the stage is the same at
// any size; drawing costs less).
TEST_F(SessionReplayTest, ASessionPlaysAlikeDrawnEveryFrameAndDrawingNothing) {
  std::vector<std::tuple<std::string, SessionLog, bool>> logs;
  for (const char* name : {"world5level12.full.log", "world4level12.win.log"}) {
    std::string error;
    auto log = readSessionLog((kData / "replays" / name).string(), error);
    ASSERT_TRUE(log) << error;
    logs.emplace_back(name, *log, true);
  }
  {
    SessionLog lost = std::get<1>(logs.front());
    int taps = 0;
    size_t cut = lost.frames.size();
    for (size_t i = 0; i < lost.frames.size(); ++i) {
      if (taps >= 4) {
        lost.frames[i].events.clear();
        cut = std::min(cut, i + 300);  // long enough to fall, or be caught, and start again
      }
      taps += static_cast<int>(lost.frames[i].events.size());
    }
    lost.frames.resize(cut);
    logs.emplace_back("world5level12.full.log, its first four taps only", lost, false);
  }
  for (auto& [name, log, completes] : logs) {
    SCOPED_TRACE(name);
    log.viewportWidth = 400;
    log.viewportHeight = 240;
    Trace drawn, undrawn;
    testsupport::TempDir drawnSaves, undrawnSaves;
    const PlayState::RunSummary a = playUnderSeed(log, log.seed, drawnSaves.str(), Drawing::EveryFrame, &drawn);
    const PlayState::RunSummary b = playUnderSeed(log, log.seed, undrawnSaves.str(), Drawing::Nothing, &undrawn);
    EXPECT_EQ(std::tie(a.level, a.complete, a.apples, a.rabbits, a.flowers, a.flowersTotal, a.steps),
              std::tie(b.level, b.complete, b.apples, b.rabbits, b.flowers, b.flowersTotal, b.steps));
    ASSERT_EQ(drawn.frames.size(), undrawn.frames.size());
    for (size_t i = 0; i < drawn.frames.size(); ++i) ASSERT_EQ(drawn.frames[i], undrawn.frames[i]) << "frame " << i;
    EXPECT_EQ(drawn.sounds, undrawn.sounds);
    EXPECT_GT(drawn.sounds.size(), 5u);
    EXPECT_EQ(a.complete, completes);
  }
}

// Without a tap she only runs round the first planet: the taps of a session are what wins.
TEST_F(SessionReplayTest, WithoutItsTapsNoSessionWins) {
  const auto rows = sessions();
  ASSERT_FALSE(rows.empty());
  const Row& r = rows.front();
  std::string error;
  auto log = readSessionLog(r.log.string(), error);
  ASSERT_TRUE(log) << error;
  SessionLog idle = *log;
  for (auto& f : idle.frames) f.events.clear();
  testsupport::TempDir logs, saves;
  const Result still = parseResult(replay(logs.write("idle.log", idle.toText()), saves.str()));
  EXPECT_FALSE(still.complete);
  EXPECT_EQ(still.flowers, 0);
}

// The clock of a machine that is busy with the frame: each reading is the frame's recorded time
// plus a lag that differs from frame to frame, as a window's clock is.
class LaggingHost : public platform::Host {
 public:
  explicit LaggingHost(platform::HeadlessHost& frames) : _frames(frames) {}
  uint64_t timerMs() const override {
    static constexpr uint64_t kLag[] = {0, 9, 3, 14, 6, 1, 11};
    return _frames.timerMs() + kLag[_reads++ % std::size(kLag)];
  }
  bool openURL(const std::string& url) override { return _frames.openURL(url); }
  void exitApplication() override { _frames.exitApplication(); }
  bool exitRequested() const override { return _frames.exitRequested(); }
  void showPointer(bool visible) override { _frames.showPointer(visible); }

 private:
  platform::HeadlessHost& _frames;
  mutable size_t _reads = 0;
};

TEST_F(SessionReplayTest, LongFramesReplayToTheStepsAndResultTheyWerePlayedWith) {
  const auto rows = sessions();
  ASSERT_FALSE(rows.empty());
  std::string error;
  auto recorded = readSessionLog(rows.front().log.string(), error);
  ASSERT_TRUE(recorded) << error;
  // The same taps, on a machine that now and then stalls for 50 or 200 ms.
  SessionLog log = *recorded;
  int longFrames = 0;
  for (size_t i = 0; i < log.frames.size(); ++i) {
    if (i % 31 == 17) {
      log.frames[i].deltaMs = 200;
    } else if (i % 9 == 4) {
      log.frames[i].deltaMs = 50;
    } else {
      continue;
    }
    ++longFrames;
  }
  ASSERT_GT(longFrames, 50);

  // Played live, as --record plays it.
  testsupport::TempDir saves;
  std::string live;
  {
    Defines::DATA_DIR = kData.string();
    WorldData::reload();
    platform::Store::setFolder(saves.str());
    platform::seedRandom(log.seed);
    // A loss restarts as the log says (this log predates the death cue: at once).
    PlayState::DEATH_CUE_STEPS = log.deathCueSteps;
    platform::HeadlessBackend backend(log.viewportWidth, log.viewportHeight);
    backend.setDrawEveryFrame(false);
    LaggingHost clock(backend.host());
    platform::Host::setCurrent(&clock);
    auto game = std::make_shared<Main>();
    backend.stage().addChild(game);
    {
      LevelStarter starter(*log.level);
      for (const auto& f : log.frames) backend.runFrame(f);
    }
    live = resultLine() + "\n";
    platform::Tweens::killAll();
    game->removeFromParent();
    game.reset();
    platform::Host::setCurrent(&backend.host());
  }
  resetAll();
  EXPECT_EQ(live.find("steps=0\n"), std::string::npos) << live;

  // Replayed from its log.
  testsupport::TempDir logs, replaySaves;
  EXPECT_EQ(replay(logs.write("long-frames.log", log.toText()), replaySaves.str()), live);
}

TEST_F(SessionReplayTest, AWindowSessionPausedAndResumedShowsThePausedRateAndReplaysHeadlessToItsResult) {
  const auto rows = sessions();
  ASSERT_FALSE(rows.empty());
  std::string error;
  auto proof = readSessionLog(rows.front().log.string(), error);
  ASSERT_TRUE(proof) << error;
  // The proof session's first taps played in a window at its own pace, paused with Escape at
  // frame 60 and resumed eight frames later; what the window recorded is replayed headless.
  constexpr size_t kFrames = 140, kPause = 60, kResume = 68;
  ASSERT_GT(proof->frames.size(), kFrames);
  SessionLog played = *proof;
  played.frames.clear();
  played.viewportWidth = 400;
  played.viewportHeight = 240;
  std::vector<double> rates;
  testsupport::TempDir saves;
  std::string live;
  {
    Defines::DATA_DIR = kData.string();
    WorldData::reload();
    platform::Store::setFolder(saves.str());
    platform::seedRandom(played.seed);
    platform::WindowBackend window(played.viewportWidth, played.viewportHeight);
    auto game = std::make_shared<Main>();
    window.stage().addChild(game);
    size_t next = 0;
    window.setInputHook([&](platform::FrameInput& in) {
      in.events = proof->frames[next].events;
      if (next == kPause || next == kResume) in.events.push_back(platform::InputEvent::key(platform::Key::Escape));
      return ++next <= kFrames;
    });
    window.setInputRecorder([&](const platform::FrameInput& f) { played.frames.push_back(f); });
    {
      LevelStarter starter(*played.level);
      while (window.runFrame()) rates.push_back(window.stage().frameRate());
    }
    live = resultLine() + "\n";
    platform::Tweens::killAll();
    game->removeFromParent();
    game.reset();
  }
  resetAll();
  ASSERT_EQ(rates.size(), kFrames);
  for (size_t i = 0; i < kFrames; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rates[i], i >= kPause && i < kResume ? PlayState::PAUSED_FRAMERATE : 60);
  }
  EXPECT_EQ(live.find("steps=0\n"), std::string::npos) << live;

  testsupport::TempDir logs, replaySaves;
  EXPECT_EQ(replay(logs.write("window-pause.log", played.toText()), replaySaves.str()), live);
}

// The window's drawn pixels (before they are presented), without their alpha.
std::vector<uint32_t> windowPixels(platform::SdlGraphics& g) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(g.renderer(), &w, &h);
  std::vector<uint32_t> out(static_cast<size_t>(w) * h);
  EXPECT_EQ(SDL_RenderReadPixels(g.renderer(), nullptr, SDL_PIXELFORMAT_RGB888, out.data(), w * 4), 0);
  for (uint32_t& p : out) p &= 0xFFFFFF;
  return out;
}

// Under OpenGL in X (SDL_VIDEODRIVER=x11), the pixels the window shows, as the X server holds
// them (xdotool finds the window, ImageMagick's import takes it), top row first, without
// alpha; nothing elsewhere.
std::vector<uint32_t> shownPixels(platform::SdlGraphics& g, const std::string& file) {
  SDL_RendererInfo info;
  const char* video = SDL_GetCurrentVideoDriver();
  if (SDL_GetRendererInfo(g.renderer(), &info) != 0 || std::string(info.name) != "opengl" || !video ||
      std::string(video) != "x11")
    return {};
  SDL_Delay(50);  // the X server has the copy in hand
  const std::string cmd = "import -window \"$(xdotool search --pid " + std::to_string(getpid()) +
                          " | tail -1)\" bmp3:" + file;
  if (std::system(cmd.c_str()) != 0) return {};
  SDL_Surface* bmp = SDL_LoadBMP(file.c_str());
  SDL_Surface* px = bmp ? SDL_ConvertSurfaceFormat(bmp, SDL_PIXELFORMAT_RGB888, 0) : nullptr;
  SDL_FreeSurface(bmp);
  if (!px) return {};
  std::vector<uint32_t> out(static_cast<size_t>(px->w) * px->h);
  for (int y = 0; y < px->h; ++y)
    for (int x = 0; x < px->w; ++x)
      out[static_cast<size_t>(y) * px->w + x] =
          reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(px->pixels) + y * px->pitch)[x] & 0xFFFFFF;
  SDL_FreeSurface(px);
  return out;
}

TEST_F(SessionReplayTest, APausedLevelInAWindowDrawnAgainWhereItChangesShowsWhatDrawingItWholeShows) {
  testsupport::TempDir saves;
  Defines::DATA_DIR = kData.string();
  WorldData::reload();
  platform::Store::setFolder(saves.str());
  platform::seedRandom(7);
  {
    platform::WindowBackend window(640, 384);
    auto game = std::make_shared<Main>();
    window.stage().addChild(game);
    {
      // Level 20 (spikes, figures) played a moment and paused with Escape.
      LevelStarter starter(20);
      size_t next = 0;
      window.setInputHook([&](platform::FrameInput& in) {
        in.deltaMs = 16;
        in.events.clear();
        if (next == 90) in.events.push_back(platform::InputEvent::key(platform::Key::Escape));
        return ++next <= 100;
      });
      while (window.runFrame()) {
      }
    }
    ASSERT_TRUE(PlayState::current() && PlayState::current()->paused());
    // The paused frames, each drawn in places into the window and compared with the same
    // frame drawn whole.
    platform::SdlGraphics& g = window.graphics();
    platform::KeptFrame kept(g, true);
    platform::RenderList list, shown, whole;
    const platform::RenderList* known = nullptr;
    int inPlaces = 0;
    for (int n = 0; n < 30; ++n) {
      SCOPED_TRACE("paused frame " + std::to_string(n));
      platform::FrameInput in;
      in.deltaMs = 100;
      platform::runFramePhases(window.stage(), in);
      window.stage().render(list);
      const auto way = kept.draw(list, known, 0x000000);
      if (n >= 10 && way == platform::KeptFrame::Way::Places) ++inPlaces;
      const std::vector<uint32_t> drawn = windowPixels(g);
      window.stage().render(whole);
      g.clear(0x000000);
      g.draw(whole);
      const std::vector<uint32_t> expected = windowPixels(g);
      size_t differ = 0;
      for (size_t i = 0; i < drawn.size() && i < expected.size(); ++i) differ += drawn[i] != expected[i];
      ASSERT_EQ(differ, 0u);
      ASSERT_EQ(drawn.size(), expected.size());
      kept.present();
      // Under OpenGL in X, what the window shows, which a frame drawn in places reaches only in
      // those places.
      if (const auto seen = shownPixels(g, saves.str() + "/shown.bmp"); !seen.empty()) {
        ASSERT_EQ(seen.size(), expected.size());
        differ = 0;
        for (size_t i = 0; i < seen.size(); ++i) differ += seen[i] != expected[i];
        ASSERT_EQ(differ, 0u) << "shown";
      }
      std::swap(list, shown);
      known = &shown;
    }
    // Once the pause panel has come in, the level changes in places only.
    EXPECT_EQ(inPlaces, 20);
    platform::Tweens::killAll();
    game->removeFromParent();
  }
  resetAll();
}

}  // namespace
