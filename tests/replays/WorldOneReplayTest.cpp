// World 1's first four levels and their recorded sessions (data/replays/world1levelN.log):
// each session, replayed headless through the real game and the shipped data, completes its
// level with every flower, the three apples and the rabbit, and the record it saves says so;
// the taps in it are what wins (without them, or without the air taps across the gaps, the
// level is not completed); played with long frames (50 and 200 ms) on a machine whose clock
// runs ahead of the frames' recorded time, a session replays to the steps and result it was
// played with; and each level keeps the rules of world 1's levels.
#include "GameLaunch.h"
#include "Main.h"
#include "elements/Hero.h"
#include "engine/QBGlobals.h"
#include "levels/LevelCheck.h"
#include "levels/WorldData.h"
#include "platform/Host.h"
#include "platform/Random.h"
#include "platform/audio/SoundManager.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/display/Stage.h"
#include "platform/store/Store.h"
#include "platform/tween/Tweens.h"
#include "plugins/GameStats.h"
#include "plugins/SharedObjectSaver.h"
#include "states/PlayState.h"
#include "support/GameStatics.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::InputEvent;

const fs::path kData = WICKFEN_SOURCE_DATA_DIR;

struct Row {
  int level;            // global index
  const char* name;     // level file and log share it
  bool crossesAirGaps;  // some gap of the level needs the air jump
};

const Row kRows[] = {
    {0, "world1level1", false},
    {1, "world1level2", true},
    {2, "world1level3", true},
    {3, "world1level4", true},
};

std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string levelFile(const Row& r) { return (kData / "levels" / (std::string(r.name) + ".json")).string(); }
std::string logFile(const Row& r) { return (kData / "replays" / (std::string(r.name) + ".log")).string(); }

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

void resetAll() {
  testsupport::resetGameStatics();
  testsupport::clearFigureCaches();
  PlayState::resetDestinations();
  PlayState::LAST_RUN = {};
  WorldData::reload();
  platform::Store::setFolder("");
}

class WorldOneReplayTest : public ::testing::Test {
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
    resetAll();
    return out.str();
  }

  // The frames of `log` whose taps reach her in the air, found by playing the log in this
  // process frame by frame as the replay does; `result` gets the session's result line.
  std::vector<size_t> airTapFrames(const SessionLog& log, const std::string& saves, std::string& result) {
    Defines::DATA_DIR = kData.string();
    WorldData::reload();
    platform::Store::setFolder(saves);
    PlayState::LAST_RUN = {};
    platform::seedRandom(log.seed);
    std::vector<size_t> air;
    {
      platform::HeadlessBackend backend(log.viewportWidth, log.viewportHeight);
      backend.setDrawEveryFrame(false);
      auto game = std::make_shared<Main>();
      backend.stage().addChild(game);
      // The level starts as --level starts it: at the first frame with a state.
      bool started = false;
      auto starter = std::make_shared<platform::DisplayObject>();
      starter->addEventListener(platform::EventType::EnterFrame, [&](platform::Event&) {
        if (started || !QBGlobals::state()) return;
        started = true;
        Defines::CURRENTWORLD = *log.level / Defines::LEVELS_PER_WORLD;
        Defines::CURRENTLEVEL = *log.level;
        platform::SoundManager::instance().stopAll();
        platform::SoundManager::instance().play("music-game", 1, true);
        QBGlobals::switchState(std::make_shared<PlayState>());
      });
      for (size_t i = 0; i < log.frames.size(); ++i) {
        const auto& events = log.frames[i].events;
        const bool tap = std::any_of(events.begin(), events.end(), [](const InputEvent& e) {
          return e.kind == InputEvent::Kind::PointerDown;
        });
        auto s = PlayState::current();
        if (tap && s && s->hero && s->hero->jumping) air.push_back(i);
        backend.runFrame(log.frames[i]);
      }
      result = resultLine() + "\n";
      platform::Tweens::killAll();
      game->removeFromParent();
      game.reset();
    }
    resetAll();
    return air;
  }
};

int flowersOf(const Row& r) {
  LevelResult level = LevelParser::parse(readText(levelFile(r)), levelFile(r));
  return level.ok() ? static_cast<int>(level.level->coins.size()) : -1;
}

TEST_F(WorldOneReplayTest, EachSessionGathersEverythingAndTheSavedRecordSaysSo) {
  for (const Row& r : kRows) {
    SCOPED_TRACE(r.name);
    std::string error;
    auto log = readSessionLog(logFile(r), error);
    ASSERT_TRUE(log) << error;
    ASSERT_EQ(log->level, r.level) << "the log plays its own level";

    // A player who has come this far: every level before it completed with one apple.
    testsupport::TempDir saves;
    platform::Store::setFolder(saves.str());
    {
      SharedObjectSaver before;
      for (int i = 0; i < r.level; ++i) SharedObjectSaver::DATA.recordCompletion(i, 1, 0, false);
      ASSERT_TRUE(before.saveData());
    }
    platform::Store::setFolder("");
    const Result res = parseResult(replay(logFile(r), saves.str()));
    EXPECT_EQ(res.level, r.level);
    EXPECT_TRUE(res.complete);
    EXPECT_EQ(res.apples, 3);
    EXPECT_EQ(res.rabbits, 1);
    EXPECT_EQ(res.flowersTotal, flowersOf(r)) << "every flower of the level file is in play";
    EXPECT_EQ(res.flowers, res.flowersTotal);

    // The record as a later start of the game reads it back from the save folder.
    platform::Store::setFolder(saves.str());
    SharedObjectSaver saver;
    ASSERT_TRUE(saver.loadData()) << "the completion saved the record";
    const GameStats& stats = SharedObjectSaver::DATA;
    EXPECT_EQ(stats.level_apples[r.level], 3);
    EXPECT_EQ(stats.level_rabbits[r.level], 1);
    EXPECT_EQ(stats.level_flowers[r.level], 1);
    EXPECT_EQ(stats.level_apples[r.level + 1], 0) << "the next level is open";
    EXPECT_EQ(stats.level_apples[r.level + 2], GameStats::CLOSED) << "and only the next";
    for (int i = 0; i < r.level; ++i) {
      EXPECT_EQ(stats.level_apples[i], 1) << "level " << i << " keeps its own record";
      EXPECT_EQ(stats.level_flowers[i], 0) << "level " << i;
    }
  }
}

TEST_F(WorldOneReplayTest, TheSessionsTapsAreWhatWins) {
  for (const Row& r : kRows) {
    SCOPED_TRACE(r.name);
    std::string error;
    auto log = readSessionLog(logFile(r), error);
    ASSERT_TRUE(log) << error;
    testsupport::TempDir logs;

    // Played frame by frame here, the log gives what the replay gives: the air taps found on
    // the way belong to the same session.
    std::string here;
    std::vector<size_t> air;
    {
      testsupport::TempDir saves;
      air = airTapFrames(*log, saves.str(), here);
    }
    testsupport::TempDir saves;
    EXPECT_EQ(here, replay(logFile(r), saves.str()));

    // Without a tap she only runs round the first planet.
    SessionLog idle = *log;
    for (auto& f : idle.frames) f.events.clear();
    const std::string idleLog = logs.write("idle.log", idle.toText());
    testsupport::TempDir idleSaves;
    const Result still = parseResult(replay(idleLog, idleSaves.str()));
    EXPECT_FALSE(still.complete);
    EXPECT_EQ(still.flowers, 0);

    if (!r.crossesAirGaps) {
      EXPECT_TRUE(air.empty()) << "this level is won with plain jumps";
      continue;
    }
    ASSERT_FALSE(air.empty());
    SessionLog grounded = *log;
    for (size_t i : air) grounded.frames[i].events.clear();
    const std::string groundedLog = logs.write("grounded.log", grounded.toText());
    testsupport::TempDir groundedSaves;
    EXPECT_FALSE(parseResult(replay(groundedLog, groundedSaves.str())).complete)
        << "a gap of the level needs the air jump";
  }
}

// How many decimals a number's shortest text has.
int decimals(const nlohmann::ordered_json& v) {
  const std::string s = v.dump();
  const size_t dot = s.find('.');
  return dot == std::string::npos ? 0 : static_cast<int>(s.size() - dot - 1);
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

TEST_F(WorldOneReplayTest, LongFramesReplayToTheStepsAndResultTheyWerePlayedWith) {
  std::string error;
  auto recorded = readSessionLog(logFile(kRows[0]), error);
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

TEST(WorldOneLevelTest, EachLevelKeepsTheRulesOfWorldOne) {
  for (const Row& r : kRows) {
    SCOPED_TRACE(r.name);
    const std::string text = readText(levelFile(r));
    const LevelResult checked = LevelParser::parse(text, levelFile(r));
    ASSERT_TRUE(checked.ok()) << checked.describe();
    const LevelData& level = *checked.level;

    // Pretty-printed with four-space indentation, keys in the order written.
    const auto j = nlohmann::ordered_json::parse(text);
    EXPECT_EQ(j.dump(4) + "\n", text);

    const int planets = static_cast<int>(level.planets.size());
    EXPECT_GE(planets, 4);
    EXPECT_LE(planets, 8);
    EXPECT_GE(level.coins.size(), 11u);
    EXPECT_LE(level.coins.size(), 20u);
    EXPECT_EQ(level.apples.size(), 3u);
    for (const char* creatures :
         {"wolfs", "spiders", "wasps", "bats", "blackWidows", "smokeBombs", "crows", "bees"})
      EXPECT_FALSE(j.contains(creatures)) << creatures << ": no creatures in the first levels";

    int rabbits = 0;
    for (int i = 0; i < planets; ++i) {
      SCOPED_TRACE("planet " + std::to_string(i));
      const PlanetData& p = level.planets[i];
      const auto& pj = j["planets"][i];
      EXPECT_EQ(pj.value("index", -1), i);
      EXPECT_GE(p.diameter, 70);
      EXPECT_LE(p.diameter, 260);
      EXPECT_EQ(std::fmod(p.diameter, 10), 0);
      EXPECT_NE(p.rotateSpeed, 0);
      EXPECT_EQ(std::fmod(p.rotateSpeed, 5), 0);
      EXPECT_FALSE(p.isSpiked || p.isShadow);
      if (p.rabbit) {
        ++rabbits;
        EXPECT_TRUE(*p.rabbit == 1 || *p.rabbit == 2) << *p.rabbit;
        EXPECT_GT(i, 0) << "not on the first planet";
        EXPECT_LT(i, planets - 1) << "nor on the last";
      }
      // Every planet lies right of the one before: the level runs left to right.
      if (i > 0) {
        EXPECT_GT(p.x, level.planets[i - 1].x);
      }
    }
    EXPECT_EQ(rabbits, 1);

    for (const auto& c : j["coins"]) {
      EXPECT_LE(decimals(c["x"]), 2);
      EXPECT_LE(decimals(c["y"]), 2);
    }
    for (const auto& a : j["apples"]) {
      EXPECT_EQ(decimals(a["x"]), 0);
      EXPECT_EQ(decimals(a["y"]), 0);
    }

    // The designer's jump-off notes: one or two on each planet but the last.
    ASSERT_TRUE(j.contains("jumpingPoints"));
    std::vector<int> notes(planets, 0);
    for (const auto& jp : j["jumpingPoints"]) {
      const int parent = jp.value("parentPlanetIndex", -1);
      ASSERT_GE(parent, 0);
      ASSERT_LT(parent, planets - 1);
      ++notes[parent];
      EXPECT_TRUE(jp["angle"].is_number_integer());
      EXPECT_GE(jp.value("angle", 0), 1);
      EXPECT_LE(jp.value("angle", 0), 360);
      EXPECT_EQ(jp.value("isOnPLanet", false), true);
      EXPECT_EQ(jp.value("x", -1), 0);
      EXPECT_EQ(jp.value("y", -1), 0);
    }
    for (int i = 0; i < planets - 1; ++i) {
      EXPECT_GE(notes[i], 1) << "planet " << i;
      EXPECT_LE(notes[i], 2) << "planet " << i;
    }
  }
}

}  // namespace
