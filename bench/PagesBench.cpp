// Opening the settings or the controls page over a paused level, as the pause panel's buttons
// do, up to the first frame drawn with it, on the game's data (world 1 level 1).
//   PageOpen/W/H/page  page 0 = settings, 1 = controls; warm: the pictures were rasterized
//                      once before (the disk cache holds them), as on every opening after a
//                      game's first; limit 50 ms at 1280 x 768
// The page is closed between iterations, untimed.
#include "app/Defines.h"
#include "app/Main.h"
#include "engine/QBGlobals.h"
#include "levels/WorldData.h"
#include "platform/Random.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/backend/PictureDiskCache.h"
#include "platform/display/Stage.h"
#include "platform/display/Event.h"
#include "platform/store/Store.h"
#include "platform/tween/Tweens.h"
#include "states/PlayState.h"
#include "ui/OverlayPanel.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Scratch {
  fs::path dir;
  Scratch() {
    std::random_device rd;
    dir = fs::temp_directory_path() / ("wickfen-pagesbench-" + std::to_string(rd()));
    fs::create_directories(dir / "saves");
    platform::Store::setFolder((dir / "saves").string());
    platform::PictureDiskCache::setFolder((dir / "cache").string());
    Defines::DATA_DIR = WICKFEN_SOURCE_DATA_DIR;
    WorldData::reload();
  }
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

void PageOpen(benchmark::State& st) {
  static Scratch scratch;
  platform::HeadlessBackend backend(platform::HeadlessBackend::rendererFromEnvironment(),
                                    static_cast<int>(st.range(0)), static_cast<int>(st.range(1)));
  platform::seedRandom(3);
  backend.setFixedDelta(16);
  backend.setDrawEveryFrame(false);
  auto game = std::make_shared<Main>();
  backend.stage().addChild(game);
  backend.runFrames(2);
  PlayState::startLevel(0);
  backend.runFrames(90);
  auto play = PlayState::current();
  if (!play) {
    st.SkipWithError("the level did not start");
    return;
  }
  backend.key(platform::Key::Escape);
  backend.runFrame();
  auto open = [&] {
    if (st.range(2) == 0)
      play->openSettings(true);
    else
      play->openHelp(true);
    backend.setDrawEveryFrame(true);
    backend.runFrame();
    backend.setDrawEveryFrame(false);
  };
  auto closeIt = [&] {
    if (play->overlay()) play->overlay()->close();
    backend.runFrame();
  };
  open();  // the first opening rasterizes; the rest are warm
  closeIt();
  for (auto _ : st) {
    open();
    st.PauseTiming();
    if (!play->overlay()) st.SkipWithError("the page did not open");
    closeIt();
    st.ResumeTiming();
  }
  st.SetLabel(std::string(st.range(2) == 0 ? "settings " : "controls ") + backend.rendererName());
  platform::Tweens::killAll();
  play.reset();
  game->removeFromParent();
  game.reset();
}
BENCHMARK(PageOpen)
    ->Args({1280, 768, 0})
    ->Args({1280, 768, 1})
    ->Args({1920, 1080, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

}  // namespace
