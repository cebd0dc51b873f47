// Drawing cost of the display tree against raw geometry calls, offscreen at 1280 x 768: 2,000
// pictures of one texture.
//   DisplayTreeDraw     flatten the tree (Stage::render) and submit its batches
//   RawGeometryDraw     the same 2,000 quads, prepared once, in one geometry call
//   DisplayTreeFlatten  Stage::render alone, no drawing
// After the run, the ratio DisplayTreeDraw / RawGeometryDraw is printed (limit 1.25).
// The headless renderer comes from WICKFEN_HEADLESS_RENDERER (software, gl or auto; auto when
// unset), the same for every benchmark of the run, so the ratio compares like with like; each
// drawing benchmark's label names the renderer that drew.
#include "platform/backend/HeadlessBackend.h"
#include "platform/backend/SdlGraphics.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Stage.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {
namespace {

constexpr int kPictures = 2000;

// 2,000 pictures of one 32 x 32 texture (20 x 20 units, 1.6 pixels per unit), scattered
// over the stage by a fixed sequence; `turned`: each also turned and scaled (the renderer's
// triangle path), else upright at scale 1 (pixel-aligned rectangles, its fast path).
struct Scene {
  HeadlessBackend hb{HeadlessBackend::rendererFromEnvironment(HeadlessBackend::Renderer::Auto), 1280, 768};
  std::shared_ptr<BitmapData> data;
  std::vector<std::shared_ptr<Bitmap>> pictures;
  std::shared_ptr<DisplayObject> layer = std::make_shared<DisplayObject>();

  explicit Scene(bool turned) {
    std::vector<uint8_t> px(32 * 32 * 4);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        uint8_t* p = &px[(y * 32 + x) * 4];
        bool inside = (x - 15.5) * (x - 15.5) + (y - 15.5) * (y - 15.5) < 15.5 * 15.5;
        p[0] = static_cast<uint8_t>(120 + 4 * x);
        p[1] = static_cast<uint8_t>(80 + 5 * y);
        p[2] = 200;
        p[3] = inside ? 255 : 0;
      }
    data = BitmapData::whole(hb.graphics().createTexture(32, 32, px.data()), 1.6);
    uint32_t seed = 12345;
    auto next = [&] {
      seed = seed * 1664525u + 1013904223u;
      return (seed >> 8) / double(1 << 24);
    };
    for (int i = 0; i < kPictures; ++i) {
      auto b = std::make_shared<Bitmap>(data);
      if (turned) {
        b->setPosition(next() * 780, next() * 460);
        b->setRotation(next() * 360 - 180);
        b->setScale(0.75 + next() * 0.5);
      } else {
        // Whole pixels: 1.6 pixels per unit, so multiples of 5 units are 8 pixels.
        b->setPosition(5 * static_cast<int>(next() * 156), 5 * static_cast<int>(next() * 92));
      }
      layer->addChild(b);
      pictures.push_back(b);
    }
    hb.stage().addChild(layer);
  }
};

// One scene at a time: the backend is the process's current one.
Scene& scene(bool turned) {
  static std::unique_ptr<Scene> s;
  static bool sTurned = false;
  if (!s || sTurned != turned) {
    s.reset();
    s = std::make_unique<Scene>(turned);
    sTurned = turned;
  }
  return *s;
}

void DisplayTreeDraw(benchmark::State& state) {
  Scene& s = scene(state.range(0) != 0);
  for (auto _ : state) s.hb.draw();
  state.SetItemsProcessed(state.iterations() * kPictures);
  state.SetLabel(s.hb.rendererName());
}
BENCHMARK(DisplayTreeDraw)->ArgName("turned")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void RawGeometryDraw(benchmark::State& state) {
  Scene& s = scene(state.range(0) != 0);
  // The tree's own quads, taken once, so both draw exactly the same pixels.
  s.hb.draw();
  const RenderList& list = s.hb.renderList();
  std::vector<Vertex> vertices = list.vertices();
  std::vector<int> indices = list.indices();
  if (list.batches().size() != 1) state.SkipWithError("the scene should flatten to one batch");
  SdlGraphics& g = s.hb.graphics();
  const Texture* texture = s.data->texture.get();
  for (auto _ : state) {
    g.clear(0x000000);
    g.submitTriangles(texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                      static_cast<int>(indices.size()));
    g.present();
  }
  state.SetItemsProcessed(state.iterations() * kPictures);
  state.SetLabel(s.hb.rendererName());
}
BENCHMARK(RawGeometryDraw)->ArgName("turned")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void DisplayTreeFlatten(benchmark::State& state) {
  Scene& s = scene(state.range(0) != 0);
  RenderList list;
  for (auto _ : state) {
    s.hb.stage().render(list);
    benchmark::DoNotOptimize(list.vertices().data());
  }
  state.SetItemsProcessed(state.iterations() * kPictures);
}
BENCHMARK(DisplayTreeFlatten)->ArgName("turned")->Arg(1)->Unit(benchmark::kMicrosecond);

// The console report, plus the tree / raw ratio at the end: of the medians when the run has
// repetitions (best with --benchmark_enable_random_interleaving on a busy machine).
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.error_occurred) continue;
      if (r.run_type == Run::RT_Iteration) _times[r.run_name.str()].push_back(r.GetAdjustedRealTime());
      // With --benchmark_report_aggregates_only only the aggregates come here.
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
        _medians[r.run_name.str()] = r.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const char* arg : {"/turned:0", "/turned:1"}) {
      double tree = median(std::string("DisplayTreeDraw") + arg);
      double raw = median(std::string("RawGeometryDraw") + arg);
      if (tree > 0 && raw > 0)
        std::printf("DisplayTreeDraw%s / RawGeometryDraw%s = %.3f (limit 1.25)\n", arg, arg, tree / raw);
    }
  }

 private:
  double median(const std::string& name) {
    if (auto m = _medians.find(name); m != _medians.end()) return m->second;
    auto it = _times.find(name);
    if (it == _times.end() || it->second.empty()) return 0;
    std::vector<double> v = it->second;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
  }

  std::map<std::string, std::vector<double>> _times;
  std::map<std::string, double> _medians;
};

}  // namespace
}  // namespace platform

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  platform::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
