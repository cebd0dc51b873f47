// CommonFactoryBuild: building the commonGameResources figure factory from its files (skeleton
// parsed, atlas sheet rasterized at the pixel scale of a 1920 x 1080 window), the cost the
// first level run of the program pays; budget 150 ms.
// ArmatureFrame: 200 animated armatures of that factory advanced one engine step by the shared
// clock and drawn offscreen at 1280 x 768; budget 4 ms per frame. On GL the frame's time is
// the rasterizer's (one frame is in flight; the main thread's CPU is about a millisecond), as in
// the game's window, whose swap waits for each frame: counter `screens` gives it over
// that of frames of one blended full-screen quad drawn between them (bench/FloorBench.cpp),
// `quads` and `area_screens` what it draws (the quads' area, overlaps counted, in screens).
// Both use the headless renderer that WICKFEN_HEADLESS_RENDERER names (software, gl or auto;
// auto when unset) and say it in their label.
// Both skip (with a message) until data/figures/ holds the figures.
#include "BenchFloor.h"
#include "app/Defines.h"
#include "app/ResourceData.h"
#include "engine/QBGlobals.h"
#include "engine/armature/QBArmature.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/display/RenderList.h"
#include "platform/display/Stage.h"
#include "platform/skeleton/Armature.h"
#include "platform/skeleton/ArmatureFactory.h"
#include "platform/skeleton/WorldClock.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

platform::HeadlessBackend::Renderer benchRenderer() {
  return platform::HeadlessBackend::rendererFromEnvironment(platform::HeadlessBackend::Renderer::Auto);
}

bool commonFiguresShipped() {
  const ResourceData::Triple& t = ResourceData::triples().front();
  return ResourceData::hasEntry(t.atlas) && ResourceData::hasEntry(t.textureData) &&
         ResourceData::hasEntry(t.skeletonData);
}

void CommonFactoryBuild(benchmark::State& state) {
  if (Defines::DATA_DIR.empty()) Defines::DATA_DIR = WICKFEN_SOURCE_DATA_DIR;
  if (!commonFiguresShipped()) {
    state.SkipWithError("data/figures/red is not there yet");
    return;
  }
  platform::HeadlessBackend backend(benchRenderer(), 1920, 1080);
  state.SetLabel(backend.rendererName());
  state.counters["pixelScale"] = backend.stage().pixelScale();
  for (auto _ : state) {
    QBGlobals::resetFactoryCache();
    auto factory = ResourceData::commonGameResources();
    benchmark::DoNotOptimize(factory.get());
  }
  QBGlobals::resetFactoryCache();
}
BENCHMARK(CommonFactoryBuild)->Unit(benchmark::kMillisecond)->Iterations(10);

void ArmatureFrame(benchmark::State& state) {
  if (Defines::DATA_DIR.empty()) Defines::DATA_DIR = WICKFEN_SOURCE_DATA_DIR;
  if (!commonFiguresShipped()) {
    state.SkipWithError("data/figures/red is not there yet");
    return;
  }
  platform::HeadlessBackend backend(benchRenderer(), 1280, 768);
  state.SetLabel(backend.rendererName());
  QBGlobals::resetFactoryCache();
  auto factory = ResourceData::commonGameResources();
  // Every armature of the set in turn, each playing its first looping animation (or its
  // first one), spread over the screen.
  std::vector<std::shared_ptr<QBArmature>> figures;
  const std::vector<std::string> names = factory->armatureNames();
  for (int i = 0; i < 200; ++i) {
    auto a = std::make_shared<QBArmature>(factory->buildArmature(names[i % names.size()]), 40 + (i % 20) * 38,
                                          40 + (i / 20) * 42);
    a->setScaleX(0.6);
    a->setScaleY(0.6);
    const auto anims = a->armature->animation().animationNames();
    std::string pick = anims.empty() ? "" : anims.front();
    for (const auto& n : anims)
      if (a->armature->data().animation(n)->playTimes == 0) {
        pick = n;
        break;
      }
    if (!pick.empty()) a->playAnimation(pick);
    backend.stage().addChild(a);
    figures.push_back(a);
  }
  const bool gl = backend.renderer() == platform::HeadlessBackend::Renderer::OffscreenGL;
  std::unique_ptr<benchfloor::FloorQuads> floor;
  if (gl) floor = std::make_unique<benchfloor::FloorQuads>(backend.graphics(), 1280, 768, true);
  double wall = 0, floorMs = 0;
  int n = 0, floorRuns = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    platform::WorldClock::shared().advanceTime(0.016);
    backend.draw();
    wall += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    // Every 20 frames a run of the floor's, and two frames of its own before timing again.
    if (++n % 20 == 0 && floor) {
      state.PauseTiming();
      floorMs += floor->timeRun();
      ++floorRuns;
      for (int i = 0; i < 2; ++i) {
        platform::WorldClock::shared().advanceTime(0.016);
        backend.draw();
      }
      state.ResumeTiming();
    }
  }
  state.counters["armatures"] = static_cast<double>(figures.size());
  if (floorRuns > 0) state.counters["screens"] = (wall / n) / (floorMs / floorRuns);
  // What the frame draws: its quads, and their area (every triangle's, overlaps counted) in
  // screens.
  const platform::RenderList& list = backend.renderList();
  double area = 0;
  for (size_t k = 0; k + 2 < list.indices().size(); k += 3) {
    const platform::Vertex& a = list.vertices()[list.indices()[k]];
    const platform::Vertex& b = list.vertices()[list.indices()[k + 1]];
    const platform::Vertex& c = list.vertices()[list.indices()[k + 2]];
    area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
  }
  state.counters["quads"] = static_cast<double>(list.indices().size() / 6);
  state.counters["area_screens"] = area / (1280.0 * 768.0);
  for (auto& f : figures) {
    f->destroy();
    f->removeFromParent();
  }
  QBGlobals::resetFactoryCache();
}
BENCHMARK(ArmatureFrame)->Unit(benchmark::kMillisecond);

}  // namespace
