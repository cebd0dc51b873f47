// The floor that drawing is measured against: k full-screen quads of one screen-sized picture,
// nothing else, through the same offscreen GL renderer and present as the game's frames.
//   Floor/W/H/k/blended  one frame (clear, k quads, present) at W x H pixels; blended 1: the
//                        picture's pixels half transparent and blended, 0: opaque and drawn
//                        unblended. PlayDraw and CutsceneFrame give their time in screens
//                        (`screens`): over frames of Floor/W/H/1/1 timed between theirs.
#include "BenchFloor.h"

#include "platform/backend/HeadlessBackend.h"
#include "platform/backend/SdlGraphics.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include "platform/display/PaintedOver.h"
#include "platform/display/RenderList.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace benchfloor {

double filledScreens(const platform::RenderList& list, int width, int height) {
  const auto areas = platform::areasToDraw(list, width, height);
  double filled = 0;
  for (size_t i = 0; i < areas.size(); ++i) {
    const platform::DrawBatch& b = list.batches()[i];
    if (b.indexCount <= 0) continue;
    if (!areas[i].whole) {
      for (const platform::PixelRect& r : areas[i].rects) filled += static_cast<double>(r.area());
      continue;
    }
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (int k = 0; k < b.indexCount; ++k) {
      const platform::Vertex& p = list.vertices()[list.indices()[b.firstIndex + k]];
      x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    x0 = std::max(x0, 0.0f), y0 = std::max(y0, 0.0f);
    x1 = std::min(x1, static_cast<float>(width)), y1 = std::min(y1, static_cast<float>(height));
    if (x1 > x0 && y1 > y0) filled += static_cast<double>(x1 - x0) * (y1 - y0);
  }
  return filled / (static_cast<double>(width) * height);
}

FloorQuads::FloorQuads(platform::SdlGraphics& graphics, int width, int height, bool blended)
    : _graphics(graphics), _width(width), _height(height) {
  _picture = SDL_CreateTexture(graphics.renderer(), SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, width, height);
  // A gradient, so that nothing about the pixels is uniform.
  std::vector<uint32_t> px(static_cast<size_t>(width) * height);
  const uint32_t a = blended ? 0x80u : 0xFFu;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      px[static_cast<size_t>(y) * width + x] =
          (a << 24) | (uint32_t(y * 255 / height) << 16) | (uint32_t(x * 255 / width) << 8) | 0x40;
  SDL_UpdateTexture(_picture, nullptr, px.data(), width * 4);
  SDL_SetTextureBlendMode(_picture, blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(_picture, SDL_ScaleModeLinear);
}

FloorQuads::~FloorQuads() {
  if (_picture) SDL_DestroyTexture(_picture);
}

void FloorQuads::frame(int k) {
  _graphics.clear(0x000000);
  const float w = static_cast<float>(_width), h = static_cast<float>(_height);
  const SDL_Vertex v[4] = {{{0, 0}, {255, 255, 255, 255}, {0, 0}},
                           {{w, 0}, {255, 255, 255, 255}, {1, 0}},
                           {{w, h}, {255, 255, 255, 255}, {1, 1}},
                           {{0, h}, {255, 255, 255, 255}, {0, 1}}};
  const int quad[6] = {0, 1, 2, 0, 2, 3};
  for (int i = 0; i < k; ++i) SDL_RenderGeometry(_graphics.renderer(), _picture, v, 4, quad, 6);
  _graphics.present();
}

double FloorQuads::timeRun(int n) {
  frame(1);
  frame(1);
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < n; ++i) frame(1);
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / n;
}

namespace {

void Floor(benchmark::State& st) {
  platform::HeadlessBackend backend(platform::HeadlessBackend::Renderer::OffscreenGL, static_cast<int>(st.range(0)),
                                    static_cast<int>(st.range(1)));
  FloorQuads quads(backend.graphics(), static_cast<int>(st.range(0)), static_cast<int>(st.range(1)), st.range(3) != 0);
  const int k = static_cast<int>(st.range(2));
  for (int i = 0; i < 5; ++i) quads.frame(k);
  for (auto _ : st) quads.frame(k);
  st.SetLabel(backend.rendererName());
}
BENCHMARK(Floor)
    ->ArgsProduct({{1280}, {768}, {0, 1, 2, 4}, {0, 1}})
    ->ArgsProduct({{1920}, {1080}, {0, 1, 2, 4}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace benchfloor
