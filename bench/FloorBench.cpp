// The floor that drawing is measured against: k full-screen quads of one screen-sized picture,
// nothing else, through the same offscreen GL renderer and present as the game's frames.
//   Floor/W/H/k/blended  one frame (clear, k quads, present) at W x H pixels; blended 1: the
//                        picture's pixels half transparent and blended, 0: opaque and drawn
//                        unblended. A figure of fill is best given in screens: its time over
//                        Floor/W/H/1/1 of the same run (see `screens` of PlayDraw and
//                        CutsceneFrame, which measure it so).
#include "BenchFloor.h"

#include "platform/backend/HeadlessBackend.h"
#include "platform/backend/SdlGraphics.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace benchfloor {

struct FloorScene {
  platform::HeadlessBackend backend;
  SDL_Texture* picture = nullptr;
  int width, height;

  FloorScene(int w, int h, bool blended)
      : backend(platform::HeadlessBackend::Renderer::OffscreenGL, w, h), width(w), height(h) {
    SDL_Renderer* r = backend.graphics().renderer();
    picture = SDL_CreateTexture(r, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, w, h);
    // A gradient, so that nothing about the pixels is uniform.
    std::vector<uint32_t> px(static_cast<size_t>(w) * h);
    const uint32_t a = blended ? 0x80u : 0xFFu;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        px[static_cast<size_t>(y) * w + x] = (a << 24) | (uint32_t(y * 255 / h) << 16) | (uint32_t(x * 255 / w) << 8) | 0x40;
    SDL_UpdateTexture(picture, nullptr, px.data(), w * 4);
    SDL_SetTextureBlendMode(picture, blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(picture, SDL_ScaleModeLinear);
  }
  ~FloorScene() {
    if (picture) SDL_DestroyTexture(picture);
  }
  void frame(int k) {
    SDL_Renderer* r = backend.graphics().renderer();
    backend.graphics().clear(0x000000);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const SDL_Vertex v[4] = {{{0, 0}, {255, 255, 255, 255}, {0, 0}},
                             {{w, 0}, {255, 255, 255, 255}, {1, 0}},
                             {{w, h}, {255, 255, 255, 255}, {1, 1}},
                             {{0, h}, {255, 255, 255, 255}, {0, 1}}};
    const int quad[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < k; ++i) SDL_RenderGeometry(r, picture, v, 4, quad, 6);
    backend.graphics().present();
  }
};

double screenMs(int width, int height) {
  FloorScene scene(width, height, true);
  for (int i = 0; i < 10; ++i) scene.frame(1);
  // The median of five runs of 20 frames each.
  std::vector<double> runs;
  for (int run = 0; run < 5; ++run) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 20; ++i) scene.frame(1);
    runs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / 20);
  }
  std::sort(runs.begin(), runs.end());
  return runs[2];
}

namespace {

void Floor(benchmark::State& st) {
  FloorScene scene(static_cast<int>(st.range(0)), static_cast<int>(st.range(1)), st.range(3) != 0);
  const int k = static_cast<int>(st.range(2));
  for (int i = 0; i < 5; ++i) scene.frame(k);
  for (auto _ : st) scene.frame(k);
  st.SetLabel(scene.backend.rendererName());
}
BENCHMARK(Floor)
    ->ArgsProduct({{1280}, {768}, {0, 1, 2, 4}, {0, 1}})
    ->ArgsProduct({{1920}, {1080}, {0, 1, 2, 4}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace benchfloor
