// The real frame on a synthetic busy level: 40 planets, 60 flowers, 3 apples, a rabbit, 14
// bats, 8 spiders, 7 wasps, 4 black widows, 10 smoke triggers and 3 wolves (creatures the
// game does not load yet are skipped by the loader), with the game's own pictures and figures.
//   PlayDraw/W/H/R     one drawn frame (a step, the tween clock, flatten, submit, present) at
//                      W x H pixels, R 0 = software, 1 = GL (label: the renderer that drew);
//                      (CPU: the main thread's time, flatten and submit included; counter
//                      `flatten_ms`: flattening alone; `quads`: what the frame drew)
//                      limits (GL): 10 ms at 1280 x 768, 20 ms at 1920 x 1080; counter
//                      `process_cpu_ms`: the CPU time of every thread of the process, the GL
//                      driver's rasterizers too, per frame: what the frame costs however busy
//                      the machine is; `screens` (GL): the frames' time over that of frames
//                      of one blended full-screen quad (bench/FloorBench.cpp) drawn between
//                      them on the same renderer, limit 1.5; `fill_screens` (GL): the pixels
//                      the frame fills (what is painted over or shows nothing left out), in
//                      screens
//   PlayDrawAll/W/H/R  the same, drawing also what a later opaque picture paints over (left
//                      out on GL): what leaving it out saves
//   PlayStepFigures    one engine step with every figure animating, after a drawn frame has
//                      told the figures which are on screen; limit 25 µs
//   LevelStart/W/H/warm from the call that starts a level to its first drawn frame, nothing
//                      rasterized in memory; warm 1: the disk cache of pictures holds the
//                      level's pictures, 0: it is empty; limit 50 ms warm at 1920 x 1080
//   FlightJudder/Hz/between  how evenly her flight moves on screen at a display's frame times
//                      (Hz: 60, 75, 144; between 1: drawn between the steps, 0: as each
//                      step left her); counters `judder_pct`: the root mean square of each
//                      frame's on-screen speed against the mean of the nine frames around it,
//                      % of that mean; `spread_pct`: the speed's standard deviation over the
//                      flight, % of its mean; `frames`: the flight's frames measured
// Counter `texture_MiB` (PlayDraw, LevelStart): the textures alive in the level.
#include "BenchFiles.h"
#include "BenchFloor.h"
#include "app/Defines.h"
#include "app/Main.h"
#include "app/ResourceData.h"
#include "engine/QBGame.h"
#include "engine/QBGlobals.h"
#include "elements/Hero.h"
#include "engine/QBState.h"
#include "levels/WorldData.h"
#include "platform/Random.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/backend/SdlGraphics.h"
#include "platform/display/Stage.h"
#include "platform/skeleton/WorldClock.h"
#include "platform/store/Store.h"
#include "platform/tween/Tweens.h"
#include "states/PlayState.h"
#if __has_include("platform/backend/PictureDiskCache.h")
#include "platform/backend/PictureDiskCache.h"
#define WICKFEN_HAS_PICTURE_CACHE 1
#endif

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

std::string busyLevel() {
  json planets = benchfiles::planetRow(40), coins = json::array(), bats = json::array(), spiders = json::array(),
       wasps = json::array(), widows = json::array(), smoke = json::array(), wolves = json::array();
  for (int i = 0; i < 60; ++i) coins.push_back({{"x", 380 + 220.5 * i}, {"y", 20 + (i % 5) * 18.25}});
  for (int i = 0; i < 14; ++i) bats.push_back({{"x", 700 + 930 * i}, {"y", 80 + (i % 3) * 30}});
  for (int i = 0; i < 8; ++i)
    spiders.push_back(
        {{"x", 1100 + 1600 * i}, {"y", -200}, {"distance", 200}, {"delay", i % 3}, {"duration", 3}});
  for (int i = 0; i < 7; ++i) wasps.push_back({{"x", 1500 + 1800 * i}, {"y", 90}, {"activationRange", 120}});
  for (int i = 0; i < 4; ++i) widows.push_back({{"planet", 2 + 9 * i}, {"speed", 0.75}, {"delay", 0.5}});
  for (int i = 0; i < 10; ++i) smoke.push_back({{"x", 900 + 1300 * i}, {"y", 50}});
  for (int i = 0; i < 3; ++i) wolves.push_back({{"planet", 6 + 12 * i}, {"rotation", 120}});
  json level = {{"planets", planets},
                {"coins", coins},
                {"apples", {{{"x", 900}, {"y", 60}}, {{"x", 5900}, {"y", 40}}, {{"x", 11900}, {"y", 80}}}},
                {"bats", bats},
                {"spiders", spiders},
                {"wasps", wasps},
                {"blackWidows", widows},
                {"smokeBombs", smoke},
                {"wolfs", wolves}};
  return level.dump();
}

// A data folder of the game's art and figures (stand-ins where none are drawn yet) and the
// busy level as world 1, level 1; saves and the picture cache in a scratch folder.
struct BusyData {
  fs::path scratch;

  BusyData() {
    const fs::path source = WICKFEN_SOURCE_DATA_DIR;
    std::random_device rd;
    scratch = fs::temp_directory_path() / ("wickfen-framebench-" + std::to_string(rd()));
    const fs::path dir = scratch / "data";
    fs::create_directories(dir / "levels");
    fs::create_directories(scratch / "saves");
    platform::Store::setFolder((scratch / "saves").string());
    fs::create_directory_symlink(source / "art", dir / "art");
    if (fs::exists(source / "figures" / "red" / "skeleton.json"))
      fs::create_directory_symlink(source / "figures", dir / "figures");
    else
      benchfiles::writeStandInFigures(dir);
    benchfiles::writeFile(dir / "levels" / "world1level1.json", busyLevel());
    Defines::DATA_DIR = dir.string();
    WorldData::reload();
    useFreshCache();
  }
  ~BusyData() {
    std::error_code ec;
    fs::remove_all(scratch, ec);
  }
  // An empty disk cache of pictures (nothing where there is none).
  void useFreshCache() {
#ifdef WICKFEN_HAS_PICTURE_CACHE
    static int n = 0;
    platform::PictureDiskCache::setFolder((scratch / ("cache" + std::to_string(n++))).string());
#endif
  }
};

BusyData& busyData() {
  static BusyData data;
  return data;
}

// Textures alive, MiB (0 where the renderer does not count them).
double textureMiB() {
#ifdef WICKFEN_HAS_PICTURE_CACHE
  return platform::SdlTexture::held().bytes / (1024.0 * 1024.0);
#else
  return 0;
#endif
}

// CPU time of the whole process, every thread (a GL driver's rasterizing threads too), ms.
double processCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

void forgetPictures() {
  QBGlobals::resetFactoryCache();
  ResourceData::clearPictureCache();
}

// The game root on a headless stage of the given size and renderer, on an empty screen.
struct BusyGame {
  platform::HeadlessBackend backend;
  std::shared_ptr<Main> game;

  BusyGame(int w, int h, bool gl)
      : backend(gl ? platform::HeadlessBackend::Renderer::OffscreenGL
                   : platform::HeadlessBackend::Renderer::Software,
                w, h) {
    busyData();
    platform::seedRandom(5);
    backend.setFixedDelta(16);
    backend.setDrawEveryFrame(false);
    game = std::make_shared<Main>();
    backend.stage().addChild(game);
    backend.runFrames(2);
    empty();
  }
  ~BusyGame() {
    empty();
    platform::Tweens::killAll();
    game->removeFromParent();
    game.reset();
    forgetPictures();
  }
  void empty() {
    QBGlobals::switchState(std::make_shared<QBState>());
    game->step();
    platform::Tweens::killAll();
  }
  // Starts the level as the level selection does; its first frame is drawn.
  void start() {
    PlayState::startLevel(0);
    backend.setDrawEveryFrame(true);
    backend.runFrame();
    backend.setDrawEveryFrame(false);
  }
  bool playing() const {
    auto s = PlayState::current();
    return s && !s->broken();
  }
};

void drawFrames(benchmark::State& st, bool skipCovered) {
  const int w = static_cast<int>(st.range(0)), h = static_cast<int>(st.range(1));
  const bool gl = st.range(2) != 0;
  BusyGame g(w, h, gl);
  g.backend.graphics().setSkipCovered(skipCovered);
  g.start();
  g.backend.runFrames(90);  // past the glide and her arrival
  if (!g.playing()) st.SkipWithError("the busy level cannot be played");
  g.backend.setDrawEveryFrame(true);
  std::unique_ptr<benchfloor::FloorQuads> floor;
  if (gl) floor = std::make_unique<benchfloor::FloorQuads>(g.backend.graphics(), w, h, true);
  platform::RenderList list;
  double flatten = 0, process = 0, wall = 0, floorMs = 0;
  int n = 0, floorRuns = 0;
  for (auto _ : st) {
    const double before = processCpuMs();
    const auto w0 = Clock::now();
    g.backend.runFrame();
    wall += std::chrono::duration<double, std::milli>(Clock::now() - w0).count();
    process += processCpuMs() - before;
    st.PauseTiming();
    // Flattening measured apart, on a list of its own (nothing is submitted).
    auto t0 = Clock::now();
    g.backend.stage().render(list);
    flatten += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    // And every 20 frames a run of the floor's.
    if (++n % 20 == 0 && floor) {
      floorMs += floor->timeRun();
      ++floorRuns;
      g.backend.runFrames(2);
    }
    st.ResumeTiming();
  }
  st.counters["flatten_ms"] = n ? flatten / n : 0;
  st.counters["process_cpu_ms"] = n ? process / n : 0;
  st.counters["quads"] = static_cast<double>(list.indices().size() / 6);
  st.counters["texture_MiB"] = textureMiB();
  if (floorRuns > 0) st.counters["screens"] = (wall / n) / (floorMs / floorRuns);
  if (gl) st.counters["fill_screens"] = benchfloor::filledScreens(list, w, h);
  st.SetLabel(g.backend.rendererName());
}
void PlayDraw(benchmark::State& st) { drawFrames(st, true); }
void PlayDrawAll(benchmark::State& st) { drawFrames(st, false); }
BENCHMARK(PlayDraw)
    ->Args({1280, 768, 0})
    ->Args({1920, 1080, 0})
    ->Args({1280, 768, 1})
    ->Args({1920, 1080, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(PlayDrawAll)->Args({1920, 1080, 1})->Unit(benchmark::kMillisecond);

void PlayStepFigures(benchmark::State& st) {
  BusyGame g(1280, 768, true);
  g.start();
  g.backend.runFrames(90);
  if (!g.playing()) st.SkipWithError("the busy level cannot be played");
  g.backend.draw();
  for (auto _ : st) {
    g.game->step();
    platform::Tweens::advance(0.016);
  }
  st.counters["figures"] = platform::WorldClock::shared().count();
}
BENCHMARK(PlayStepFigures)->Unit(benchmark::kMicrosecond);

// Her on-screen place as the next frame draws her, pixels.
platform::Point drawnOnScreen(const platform::Stage& stage, const Hero& hero) {
  return platform::Matrix::multiply(stage.viewMatrix(), hero.drawnGlobalMatrix()).apply({0, 0});
}

void FlightJudder(benchmark::State& st) {
  const int hz = static_cast<int>(st.range(0));
  platform::DisplayObject::setDrawingBetweenSteps(st.range(1) != 0);
  BusyGame g(1280, 768, false);
  g.start();
  g.backend.runFrames(90);
  if (!g.playing()) st.SkipWithError("the busy level cannot be played");
  double judder = 0, spread = 0;
  size_t count = 0;
  for (auto _ : st) {
    auto hero = PlayState::current()->hero;
    // Off toward the next planet: a jump from a little past her planet's top.
    for (int f = 0; f < 900 && (hero->jumping || hero->preparing || hero->crawling || hero->rotation() < 20 ||
                                hero->rotation() > 40);
         ++f)
      g.backend.runFrame();
    g.backend.tap(400, 300);
    // The display's frame times in whole ms whose running total stays on the exact time.
    std::vector<double> speeds;
    platform::Point last = drawnOnScreen(g.backend.stage(), *hero);
    for (int f = 0; f < 240; ++f) {
      const auto ms = static_cast<uint32_t>(std::lround((f + 1) * 1000.0 / hz) - std::lround(f * 1000.0 / hz));
      g.backend.setFixedDelta(ms);
      g.backend.runFrame();
      const platform::Point now = drawnOnScreen(g.backend.stage(), *hero);
      // The whole flight but its first and last frames (the take-off and the landing change
      // her anchor).
      if (f > 2 && hero->jumping) speeds.push_back(std::hypot(now.x - last.x, now.y - last.y) / ms);
      else if (f > 2 && !speeds.empty()) break;
      last = now;
    }
    if (speeds.size() > 12) speeds.erase(speeds.end() - 2, speeds.end());
    if (speeds.size() < 10) {
      st.SkipWithError("no flight to measure");
      break;
    }
    double sum = 0, sq = 0, dev = 0;
    for (double v : speeds) sum += v;
    const double mean = sum / speeds.size();
    for (double v : speeds) sq += (v - mean) * (v - mean);
    size_t n = 0;
    for (size_t i = 4; i + 4 < speeds.size(); ++i, ++n) {
      double local = 0;
      for (size_t j = i - 4; j <= i + 4; ++j) local += speeds[j];
      local /= 9;
      if (local > 0) dev += (speeds[i] - local) * (speeds[i] - local) / (local * local);
    }
    judder = 100 * std::sqrt(dev / n);
    spread = 100 * std::sqrt(sq / speeds.size()) / mean;
    count = speeds.size();
    st.PauseTiming();
    g.backend.setFixedDelta(16);
    g.backend.runFrames(120);  // to the ground again
    st.ResumeTiming();
  }
  platform::DisplayObject::setDrawingBetweenSteps(true);
  st.counters["judder_pct"] = judder;
  st.counters["spread_pct"] = spread;
  st.counters["frames"] = static_cast<double>(count);
}
BENCHMARK(FlightJudder)
    ->ArgsProduct({{60, 75, 144}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void LevelStart(benchmark::State& st) {
  const bool warm = st.range(2) != 0;
  BusyGame g(static_cast<int>(st.range(0)), static_cast<int>(st.range(1)), true);
  busyData().useFreshCache();
  if (warm) {
    g.start();
    g.empty();
  }
  double mib = 0;
  for (auto _ : st) {
    st.PauseTiming();
    g.empty();
    forgetPictures();
    if (!warm) busyData().useFreshCache();
    st.ResumeTiming();
    g.start();
    st.PauseTiming();
    if (!g.playing()) st.SkipWithError("the busy level cannot be played");
    mib = textureMiB();
    st.ResumeTiming();
  }
  st.counters["texture_MiB"] = mib;
  st.SetLabel(g.backend.rendererName());
}
BENCHMARK(LevelStart)
    ->Args({1280, 768, 0})
    ->Args({1280, 768, 1})
    ->Args({1920, 1080, 0})
    ->Args({1920, 1080, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
