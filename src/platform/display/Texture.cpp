#include "platform/display/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace platform {

namespace {

// Whether the n R, G, B, A pixels from p are all fully opaque, read as whole words so that the
// compiler can take many at a time.
bool pixelsOpaque(const uint8_t* p, int n) {
  uint32_t all = 0xFFFFFFFFu;
  for (int i = 0; i < n; ++i) {
    uint32_t w;
    std::memcpy(&w, p + static_cast<size_t>(i) * 4, 4);
    all &= w;
  }
  uint8_t bytes[4];
  std::memcpy(bytes, &all, 4);
  return bytes[3] == 255;
}

}  // namespace

namespace {
// The alpha byte of an R, G, B, A pixel read as a native word.
uint32_t alphaMask() {
  const uint8_t bytes[4] = {0, 0, 0, 0xFF};
  uint32_t m;
  std::memcpy(&m, bytes, 4);
  return m;
}
}  // namespace

Texture::ShownTiles Texture::findShownTiles(const uint8_t* rgba, int width, int height) {
  ShownTiles t;
  if (!rgba || width <= 0 || height <= 0) return t;
  t.columns = (width + TILE - 1) / TILE;
  t.rows = (height + TILE - 1) / TILE;
  const size_t count = static_cast<size_t>(t.columns) * t.rows;
  std::vector<uint8_t> shows(count, 0), opaque(count, 1);
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = rgba + static_cast<size_t>(y) * width * 4;
    uint8_t* tiles = shows.data() + static_cast<size_t>(y / TILE) * t.columns;
    uint8_t* solid = opaque.data() + static_cast<size_t>(y / TILE) * t.columns;
    for (int c = 0; c < t.columns; ++c) {
      if (tiles[c] && !solid[c]) continue;
      // The alphas of the tile's row together, read as whole words without a branch, so
      // that the compiler can take many at a time.
      const int x0 = c * TILE, n = std::min(width, x0 + TILE) - x0;
      uint32_t any = 0, all = 0xFFFFFFFFu;
      for (int i = 0; i < n; ++i) {
        uint32_t w;
        std::memcpy(&w, row + static_cast<size_t>(x0 + i) * 4, 4);
        any |= w;
        all &= w;
      }
      tiles[c] = tiles[c] || (any & alphaMask()) != 0;
      solid[c] = solid[c] && (all & alphaMask()) == alphaMask();
    }
  }
  const int w = t.columns + 1;
  auto sum = [&](const std::vector<uint8_t>& per, std::vector<int>& out) {
    out.assign(static_cast<size_t>(w) * (t.rows + 1), 0);
    for (int r = 0; r < t.rows; ++r)
      for (int c = 0; c < t.columns; ++c)
        out[(r + 1) * w + c + 1] =
            per[static_cast<size_t>(r) * t.columns + c] + out[r * w + c + 1] + out[(r + 1) * w + c] - out[r * w + c];
  };
  sum(shows, t.sums);
  sum(opaque, t.opaqueSums);
  return t;
}

bool Texture::mayShow(int x0, int y0, int x1, int y1) const {
  if (!_shown.known()) return true;
  x0 = std::max(x0, 0), y0 = std::max(y0, 0);
  x1 = std::min(x1, _width - 1), y1 = std::min(y1, _height - 1);
  if (x0 > x1 || y0 > y1) return false;
  const int c0 = x0 / TILE, c1 = x1 / TILE + 1, r0 = y0 / TILE, r1 = y1 / TILE + 1;
  const int w = _shown.columns + 1;
  const auto& s = _shown.sums;
  return s[r1 * w + c1] - s[r0 * w + c1] - s[r1 * w + c0] + s[r0 * w + c0] > 0;
}

bool Texture::allOpaque(int x0, int y0, int x1, int y1) const {
  if (!_shown.known() || _shown.opaqueSums.empty()) return false;
  if (x0 < 0 || y0 < 0 || x1 >= _width || y1 >= _height || x0 > x1 || y0 > y1) return false;
  const int c0 = x0 / TILE, c1 = x1 / TILE + 1, r0 = y0 / TILE, r1 = y1 / TILE + 1;
  const int w = _shown.columns + 1;
  const auto& s = _shown.opaqueSums;
  return s[r1 * w + c1] - s[r0 * w + c1] - s[r1 * w + c0] + s[r0 * w + c0] == (c1 - c0) * (r1 - r0);
}

Texture::Rows Texture::findOpaqueRows(const uint8_t* rgba, int width, int height) {
  Rows best, run;
  for (int y = 0; y < height; ++y) {
    const uint8_t* a = rgba + static_cast<size_t>(y) * width * 4 + 3;
    // Most rows of a picture with a band end at their first pixel; the rest are read in runs
    // the compiler can do many pixels at a time.
    bool full = width > 0 && a[0] == 255;
    for (int x = 0; x < width && full; x += 64) full = pixelsOpaque(a - 3 + static_cast<size_t>(x) * 4, std::min(64, width - x));
    if (!full) {
      run = Rows{};
      continue;
    }
    if (run.empty()) run.first = y;
    run.last = y;
    if (run.last - run.first > best.last - best.first) best = run;
  }
  return best;
}

double Texture::findOpaqueRadius(const uint8_t* rgba, int width, int height) {
  // The distance from the centre to the nearest pixel that is not opaque (to its nearest
  // point), found row by row outward from the centre, each row only as far as it can still
  // come nearer than the nearest found so far.
  const double cx = width / 2.0, cy = height / 2.0;
  double best = std::min(cx, cy);  // the picture's edge
  auto opaque = [&](int x, int y) { return rgba[(static_cast<size_t>(y) * width + x) * 4 + 3] == 255; };
  // Whether pixels x..x+15 of row y are all opaque, read many at a time.
  auto opaque16 = [&](int x, int y) { return pixelsOpaque(rgba + (static_cast<size_t>(y) * width + x) * 4, 16); };
  for (int step = 0;; ++step) {
    bool any = false;
    for (int y : {static_cast<int>(std::floor(cy)) - step - 1, static_cast<int>(std::floor(cy)) + step}) {
      if (y < 0 || y >= height) continue;
      const double dy = std::max(0.0, std::max(y - cy, cy - (y + 1)));  // to the row's nearer edge
      if (dy >= best) continue;
      any = true;
      const double reach = std::sqrt(best * best - dy * dy);
      int x = static_cast<int>(std::floor(cx));
      while (x + 16 <= width && x + 16 - cx < reach && opaque16(x, y)) x += 16;
      for (; x < width && x - cx < reach; ++x)
        if (!opaque(x, y)) {
          best = std::min(best, std::hypot(std::max(0.0, x - cx), dy));
          break;
        }
      x = static_cast<int>(std::floor(cx)) - 1;
      while (x - 15 >= 0 && cx - (x - 15) < reach && opaque16(x - 15, y)) x -= 16;
      for (; x >= 0 && cx - (x + 1) < reach; --x)
        if (!opaque(x, y)) {
          best = std::min(best, std::hypot(cx - (x + 1), dy));
          break;
        }
    }
    if (!any) break;
  }
  return best;
}

std::shared_ptr<BitmapData> BitmapData::whole(std::shared_ptr<Texture> texture, double pixelScale) {
  auto d = std::make_shared<BitmapData>();
  double s = pixelScale > 0 ? pixelScale : 1;
  d->region = {0, 0, static_cast<double>(texture->width()), static_cast<double>(texture->height())};
  d->width = texture->width() / s;
  d->height = texture->height() / s;
  d->texture = std::move(texture);
  return d;
}

}  // namespace platform
