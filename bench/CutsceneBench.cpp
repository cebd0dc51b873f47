// One frame of the busiest story scene: the first scene of the first intro, whose three layers
// (fifteen pictures, the largest of the game, panned and zoomed) are all on screen under the
// cover, at 1920 x 1080 with the GL renderer (software when GL cannot start; the label says
// which). Each iteration moves the scene's timeline to the next point of its 1 to 7 s pan and
// draws the frame. Limit 4 ms. Counter `screens`: the frames' time over that of frames of one
// blended full-screen quad (bench/FloorBench.cpp) drawn between them, limit 1.6;
// `fill_screens`: the pixels the frame fills, in screens.
#include "BenchFloor.h"
#include "app/Defines.h"
#include "app/Main.h"
#include "engine/QBGlobals.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/display/Stage.h"
#include "platform/store/Store.h"
#include "platform/tween/Timeline.h"
#include "platform/tween/Tweens.h"
#include "states/Intro1State.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace {

void CutsceneFrame(benchmark::State& st) {
  namespace fs = std::filesystem;
  const fs::path saves = fs::temp_directory_path() / "wickfen-cutscene-bench";
  fs::create_directories(saves);
  platform::Store::setFolder(saves.string());
  Defines::DATA_DIR = WICKFEN_SOURCE_DATA_DIR;
  {
    platform::HeadlessBackend backend{platform::HeadlessBackend::Renderer::OffscreenGL, 1920, 1080};
    backend.setFixedDelta(16);
    backend.setDrawEveryFrame(false);
    auto game = std::make_shared<Main>();
    backend.stage().addChild(game);
    backend.runFrames(2);
    auto scene = std::make_shared<Intro1State>();
    QBGlobals::switchState(scene);
    backend.runFrames(2);
    backend.draw();  // every picture rasterized and uploaded before timing
    benchfloor::FloorQuads floor(backend.graphics(), 1920, 1080, true);
    double t = 1, wall = 0, floorMs = 0;
    int n = 0, floorRuns = 0;
    for (auto _ : st) {
      const auto w0 = std::chrono::steady_clock::now();
      scene->timeline1->seek(t);
      backend.draw();
      wall += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - w0).count();
      // Every 20 frames a run of the floor's.
      if (++n % 20 == 0) {
        st.PauseTiming();
        floorMs += floor.timeRun();
        ++floorRuns;
        backend.draw();
        backend.draw();
        st.ResumeTiming();
      }
      t = t >= 7 ? 1 : t + 0.016;
    }
    if (floorRuns > 0) st.counters["screens"] = (wall / n) / (floorMs / floorRuns);
    st.counters["fill_screens"] = benchfloor::filledScreens(backend.renderList(), 1920, 1080);
    st.SetLabel(backend.rendererName());
    platform::Tweens::killAll();
    game->removeFromParent();
  }
  platform::Store::setFolder("");
  std::error_code ec;
  fs::remove_all(saves, ec);
}
BENCHMARK(CutsceneFrame)->Unit(benchmark::kMillisecond);

}  // namespace
