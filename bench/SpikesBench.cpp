// A level of many spiked planets, every spike going out and in again: the cost of a step must
// grow with the number of spikes, not with its square (each spike stops its own tweens at
// every turn of the cycle).
#include "app/Defines.h"
#include "app/Main.h"
#include "engine/QBGlobals.h"
#include "levels/WorldData.h"
#include "platform/Random.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/display/Stage.h"
#include "platform/store/Store.h"
#include "platform/tween/Tweens.h"
#include "states/PlayState.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kSpikesPerPlanet = 100;

// A data folder of the shipped art and figures whose first level has `planets` planets, each
// with the most spikes a planet may have, coming out almost at once.
struct SpikedData {
  fs::path dir;
  explicit SpikedData(int planets) {
    std::random_device rd;
    dir = fs::temp_directory_path() / ("wickfen-spikebench-" + std::to_string(rd()));
    const fs::path source = WICKFEN_SOURCE_DATA_DIR;
    fs::create_directories(dir / "levels");
    fs::create_directories(dir / "saves");
    fs::create_directory_symlink(source / "art", dir / "art");
    fs::create_directory_symlink(source / "figures", dir / "figures");
    json list = json::array();
    for (int i = 0; i < planets; ++i)
      list.push_back({{"x", 264 + 260 * (i % 20)},
                      {"y", 200 - 260 * (i / 20)},
                      {"diameter", 120},
                      {"rotateSpeed", i % 2 ? -30 : 30},
                      {"isSpiked", true},
                      {"spikesAmount", kSpikesPerPlanet},
                      {"spikesDelay", 0.05}});
    std::ofstream(dir / "levels" / "world1level1.json") << json{{"planets", list}}.dump();
    Defines::DATA_DIR = dir.string();
    platform::Store::setFolder((dir / "saves").string());
    WorldData::reload();
  }
  ~SpikedData() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

void SpikesStep(benchmark::State& st) {
  const int planets = static_cast<int>(st.range(0));
  SpikedData data(planets);
  platform::HeadlessBackend backend{800, 480};
  platform::seedRandom(5);
  backend.setDrawEveryFrame(false);
  backend.setFixedDelta(16);
  auto game = std::make_shared<Main>();
  backend.stage().addChild(game);
  backend.runFrames(2);
  Defines::CURRENTLEVEL = Defines::CURRENTWORLD = 0;
  auto state = std::make_shared<PlayState>();
  QBGlobals::switchState(state);
  game->step();
  if (state->broken()) st.SkipWithError(("the level cannot be played: " + state->loadError()).c_str());
  for (auto _ : st) {
    game->step();
    platform::Tweens::advance(0.016);
  }
  st.counters["spikes"] = planets * kSpikesPerPlanet;
  platform::Tweens::killAll();
  game->removeFromParent();
}
BENCHMARK(SpikesStep)->ArgName("planets")->Arg(25)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);

}  // namespace
