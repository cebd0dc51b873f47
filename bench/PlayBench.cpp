// The play state's hot paths, headless at 800 x 480 without drawing. PlayStateBuild and
// PlayStep play the busiest level a shipped level may be (bench/fixtures/busiestLevel.json:
// 10 planets, one of them a shadow planet, 28 flowers, 14 bats, 8 spiders, 7 wasps, 4 black
// widows, 10 smoke triggers, 3 wolves), laid out so that the heroine runs on her first planet
// out of every creature's reach; LevelReplay the largest level of data/levels (most planets,
// then most elements) or, while no level ships, a generated level of that size.
//   PlayStateBuild  switch to a new play state of the busiest level from one of the same level
//                   (its set-up and first step), factories and pictures already loaded; limit
//                   3 ms
//   PlayStep        one engine step of the busiest level with 10 ghosts on its shadow planet,
//                   and the 16 ms of tween clock it goes with; limit 50 µs; counter `allocs`
//                   = heap allocations per step after the first second, which should be 0
//   LevelReplay     a minute of play replayed frame by frame as --replay does (taps every
//                   1.2 s: jumps, landings, falls and restarts); counter `speedup` = game
//                   seconds / wall seconds, at least 1,000
#include "AllocCounter.h"
#include "BenchFiles.h"
#include "app/Defines.h"
#include "app/Main.h"
#include "app/ResourceData.h"
#include "elements/Hero.h"
#include "elements/Planet.h"
#include "engine/QBGame.h"
#include "engine/QBGlobals.h"
#include "engine/QBState.h"
#include "levels/WorldData.h"
#include "platform/Random.h"
#include "platform/backend/FrameInput.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/display/Stage.h"
#include "platform/store/Store.h"
#include "platform/tween/Tweens.h"
#include "states/PlayState.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using benchfiles::generatedLevel;
using benchfiles::readFile;
using benchfiles::writeFile;
using benchfiles::writeStandInFigures;

size_t levelSize(const json& level, size_t& planets) {
  planets = level.contains("planets") ? level["planets"].size() : 0;
  size_t n = 0;
  for (const auto& [key, value] : level.items())
    if (value.is_array()) n += value.size();
  return n;
}

// The data folder and the levels the benchmarks play: a scratch folder with the game's art and
// figures (or stand-ins), the largest shipped level (or the generated one) and the busiest
// level the format allows.
struct BenchData {
  fs::path dir;
  // The largest shipped level (LevelReplay).
  int level = 0;
  std::string name;
  // The busiest level (PlayStateBuild, PlayStep), in a slot of its own.
  int busiest = Defines::WORLD_COUNT * Defines::LEVELS_PER_WORLD - 1;
  fs::path scratch;

  BenchData() {
    const fs::path source = WICKFEN_SOURCE_DATA_DIR;
    std::random_device rd;
    scratch = fs::temp_directory_path() / ("wickfen-playbench-" + std::to_string(rd()));
    fs::create_directories(scratch / "saves");
    platform::Store::setFolder((scratch / "saves").string());

    const bool figures = fs::exists(source / "figures" / "red" / "skeleton.json");
    // The largest shipped level, by planets and then by everything in it.
    size_t bestPlanets = 0, bestSize = 0;
    Defines::DATA_DIR = source.string();
    for (int w = 0; w < Defines::WORLD_COUNT; ++w)
      for (int l = 0; l < Defines::LEVELS_PER_WORLD; ++l) {
        const std::string path = WorldData::levelPath(w, l);
        if (!fs::exists(path)) continue;
        const json text = json::parse(readFile(path), nullptr, false);
        if (text.is_discarded()) continue;
        size_t planets = 0;
        const size_t size = levelSize(text, planets);
        if (planets > bestPlanets || (planets == bestPlanets && size > bestSize)) {
          bestPlanets = planets;
          bestSize = size;
          this->level = w * Defines::LEVELS_PER_WORLD + l;
          name = WorldData::levelName(w, l);
        }
      }
    dir = scratch / "data";
    fs::create_directories(dir / "levels");
    fs::create_directory_symlink(source / "art", dir / "art");
    if (figures)
      fs::create_directory_symlink(source / "figures", dir / "figures");
    else
      writeStandInFigures(dir);
    auto slotPath = [&](int global) {
      return dir / "levels" /
             (WorldData::levelName(global / Defines::LEVELS_PER_WORLD, global % Defines::LEVELS_PER_WORLD) +
              ".json");
    };
    if (bestPlanets > 0) {
      writeFile(slotPath(level), readFile(WorldData::levelPath(level / 12, level % 12)));
    } else {
      level = 0;
      name = "generated";
      writeFile(slotPath(level), generatedLevel());
    }
    if (busiest == level) --busiest;
    writeFile(slotPath(busiest), readFile(fs::path(WICKFEN_BENCH_DIR) / "fixtures" / "busiestLevel.json"));
    Defines::DATA_DIR = dir.string();
    WorldData::reload();
  }
  ~BenchData() {
    std::error_code ec;
    fs::remove_all(scratch, ec);
  }
};

BenchData& benchData() {
  static BenchData data;
  return data;
}

// The game root on a headless stage, playing the bench level.
struct BenchGame {
  platform::HeadlessBackend backend{800, 480};
  std::shared_ptr<Main> game;

  BenchGame() {
    benchData();
    platform::seedRandom(11);
    backend.setDrawEveryFrame(false);
    backend.setFixedDelta(16);
    game = std::make_shared<Main>();
    backend.stage().addChild(game);
    backend.runFrames(2);
    start();
  }
  ~BenchGame() {
    platform::Tweens::killAll();
    game->removeFromParent();
  }
  // A new play state of `level` (by default the largest shipped one), current after the next
  // step.
  std::shared_ptr<PlayState> start(int level = -1) {
    Defines::CURRENTLEVEL = level < 0 ? benchData().level : level;
    Defines::CURRENTWORLD = Defines::CURRENTLEVEL / Defines::LEVELS_PER_WORLD;
    auto state = std::make_shared<PlayState>();
    QBGlobals::switchState(state);
    game->step();
    return state;
  }
};

void PlayStateBuild(benchmark::State& st) {
  BenchGame g;
  // Each run starts the level again from the play state of the run before, as a restart after a
  // fall does: the pictures and figures it asks for stay loaded (a switch to another screen
  // would let them go, and the next start would load them again).
  g.start(benchData().busiest);
  for (auto _ : st) {
    st.PauseTiming();
    platform::Tweens::killAll();
    st.ResumeTiming();
    auto state = g.start(benchData().busiest);
    benchmark::DoNotOptimize(state.get());
    if (state->broken())
      st.SkipWithError(("the bench level cannot be played: " + state->loadError()).c_str());
  }
  st.SetLabel("busiest level");
}
BENCHMARK(PlayStateBuild)->Unit(benchmark::kMillisecond);

// One step of the game as a frame gives it: the engine step and its 16 ms of tween clock.
void stepFrame(BenchGame& g) {
  g.game->step();
  platform::Tweens::advance(0.016);
}

void PlayStep(benchmark::State& st) {
  BenchGame g;
  auto state = g.start(benchData().busiest);
  for (int i = 0; i < 63; ++i) stepFrame(g);  // her arrival, the bats' first flaps: a second
  // Ten ghosts on the shadow planet, as ten landings there would leave them: each rises where
  // she stands, so she is placed there for the call and put back.
  std::shared_ptr<Planet> shadow;
  for (const auto& p : state->planets)
    if (p->ghost()) shadow = p;
  if (shadow && state->hero) {
    auto& hero = *state->hero;
    const double x = hero.x(), y = hero.y(), r = hero.rotation();
    for (int i = 0; i < 10; ++i) {
      hero.setX(shadow->x());
      hero.setY(shadow->y());
      hero.setRotation(36.0 * i);
      state->addGhostAt(shadow);
    }
    hero.setX(x);
    hero.setY(y);
    hero.setRotation(r);
  }
  for (int i = 0; i < 63; ++i) stepFrame(g);  // the ghosts' rise
  size_t allocs = 0;
  for (auto _ : st) {
    benchalloc::start();
    stepFrame(g);
    allocs += benchalloc::stop();
  }
  st.counters["allocs"] = benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
  if (!state->isPlaying || PlayState::current() != state)
    st.SkipWithError("the play state stopped playing: the heroine was reached");
  st.SetLabel("busiest level");
}
BENCHMARK(PlayStep)->Unit(benchmark::kMicrosecond);

// A minute of frames as the window backend would record them (16, 17, 17 ms), a tap every
// 1.2 s.
std::vector<platform::FrameInput> minuteOfPlay() {
  std::vector<platform::FrameInput> frames;
  double exact = 0;
  uint64_t now = 0;
  for (int i = 0; i < 3600; ++i) {
    exact += 1000.0 / 60;
    const auto target = static_cast<uint64_t>(std::floor(exact + 1e-6));
    platform::FrameInput f;
    f.deltaMs = static_cast<uint32_t>(target - now);
    now = target;
    if (i % 72 == 40)
      f.events = {platform::InputEvent::pointerDown(400, 300), platform::InputEvent::pointerUp(400, 300)};
    frames.push_back(f);
  }
  return frames;
}

void LevelReplay(benchmark::State& st) {
  BenchGame g;
  const auto frames = minuteOfPlay();
  double gameSeconds = 0, wallSeconds = 0;
  for (auto _ : st) {
    st.PauseTiming();
    g.start();
    st.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    for (const auto& f : frames) g.backend.runFrame(f);
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    for (const auto& f : frames) gameSeconds += f.deltaMs / 1000.0;
  }
  st.counters["speedup"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
  // How the minute went, from one more replay: level runs started (1 + restarts).
  g.start();
  int runs = 1;
  PlayState* last = PlayState::current().get();
  for (const auto& f : frames) {
    g.backend.runFrame(f);
    if (PlayState::current().get() != last) {
      last = PlayState::current().get();
      ++runs;
    }
  }
  st.counters["runs"] = runs;
  st.SetLabel(benchData().name);
}
BENCHMARK(LevelReplay)->Unit(benchmark::kMillisecond);

}  // namespace
