#include "platform/display/HiddenRows.h"

#include <algorithm>
#include <cmath>

#include "platform/display/Texture.h"

namespace platform {

namespace {

// Pixels are counted as covered only with this much to spare, in pixels and in texels, so
// that the rasterizer's rounding never decides.
constexpr double PIXEL_SLACK = 1.0 / 64;
constexpr double TEXEL_SLACK = 1.0 / 32;
constexpr double FAR = 1e9;

struct PixelBox {
  int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // inclusive
  bool empty() const { return x0 > x1 || y0 > y1; }
  PixelBox cut(const PixelBox& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
  }
};

// The pixels a clip rectangle lets through, as the backends set it (outward to whole pixels).
PixelBox clipPixels(const Rect& c) {
  return {static_cast<int>(std::floor(c.x)), static_cast<int>(std::floor(c.y)),
          static_cast<int>(std::ceil(c.right())) - 1, static_cast<int>(std::ceil(c.bottom())) - 1};
}

// Every pixel the batch can touch (a little more at most).
PixelBox reach(const RenderList& list, const DrawBatch& b, const PixelBox& target) {
  const Vertex* v = list.vertices().data();
  const int* idx = list.indices().data() + b.firstIndex;
  float x0 = v[idx[0]].x, x1 = x0, y0 = v[idx[0]].y, y1 = y0;
  for (int i = 1; i < b.indexCount; ++i) {
    const Vertex& p = v[idx[i]];
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  PixelBox box{static_cast<int>(std::floor(std::max(x0, -1e9f))), static_cast<int>(std::floor(std::max(y0, -1e9f))),
               static_cast<int>(std::ceil(std::min(x1, 1e9f))), static_cast<int>(std::ceil(std::min(y1, 1e9f)))};
  box = box.cut(target);
  if (b.clip >= 0) box = box.cut(clipPixels(list.clips()[b.clip]));
  return box;
}

// First and last whole pixel index whose centre lies in [lo, hi].
PixelBox centresIn(double x0, double x1, double y0, double y1) {
  return {static_cast<int>(std::ceil(x0 - 0.5)), static_cast<int>(std::ceil(y0 - 0.5)),
          static_cast<int>(std::floor(x1 - 0.5)), static_cast<int>(std::floor(y1 - 0.5))};
}

bool same(float a, float b) { return std::abs(a - b) <= 1e-4f; }

// The pixels that an unturned quad (corners top-left a, top-right b, bottom-right c,
// bottom-left d, texture laid along its sides) paints with its texture's opaque band.
PixelBox bandCover(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d, const Texture& t) {
  const bool level = same(a.y, b.y) && same(c.y, d.y) && same(a.x, d.x) && same(b.x, c.x) && same(a.v, b.v) &&
                     same(c.v, d.v) && same(a.u, d.u) && same(b.u, c.u);
  if (!level || same(a.y, c.y) || same(a.x, b.x)) return {};
  const Texture::Rows band = t.opaqueRows();
  // Smooth sampling reads the two rows around a point; past the picture's edge it repeats the
  // edge row.
  const double lo = band.first == 0 ? -FAR : band.first + 0.5 + TEXEL_SLACK;
  const double hi = band.last == t.height() - 1 ? FAR : band.last + 0.5 - TEXEL_SLACK;
  // Texel row at height y: t0 + k * (y - a.y).
  const double t0 = static_cast<double>(a.v) * t.height();
  const double k = (static_cast<double>(c.v) - a.v) * t.height() / (static_cast<double>(c.y) - a.y);
  double y0 = std::min(a.y, c.y) + PIXEL_SLACK, y1 = std::max(a.y, c.y) - PIXEL_SLACK;
  if (k == 0) {
    if (t0 < lo || t0 > hi) return {};
  } else {
    double ya = a.y + (lo - t0) / k, yb = a.y + (hi - t0) / k;
    if (ya > yb) std::swap(ya, yb);
    y0 = std::max(y0, ya), y1 = std::min(y1, yb);
  }
  // A pixel more is given up on each side: SDL's software rasterizer decides edge pixels by
  // a rule of its own, up to a pixel off the pixel-centre rule.
  const PixelBox box = centresIn(std::min(a.x, b.x) + PIXEL_SLACK, std::max(a.x, b.x) - PIXEL_SLACK, y0, y1);
  return {box.x0 + 1, box.y0 + 1, box.x1 - 1, box.y1 - 1};
}

struct Cover {
  size_t batch;
  PixelBox box;
};

}  // namespace

std::vector<RowsToDraw> rowsToDraw(const RenderList& list, int width, int height) {
  const std::vector<DrawBatch>& batches = list.batches();
  std::vector<RowsToDraw> out(batches.size());
  const PixelBox target{0, 0, width - 1, height - 1};
  const Vertex* v = list.vertices().data();
  const std::vector<int>& indices = list.indices();

  std::vector<Cover> covers;
  for (size_t i = 0; i < batches.size(); ++i) {
    const DrawBatch& b = batches[i];
    if (b.blend != BlendMode::Normal || b.translucent || !b.texture || b.texture->opaqueRows().empty()) continue;
    PixelBox allowed = target;
    if (b.clip >= 0) allowed = allowed.cut(clipPixels(list.clips()[b.clip]));
    for (int q = b.firstIndex; q + 6 <= b.firstIndex + b.indexCount; q += 6) {
      const int* k = indices.data() + q;
      if (k[3] != k[0] || k[4] != k[2]) continue;  // not two triangles of one quad
      PixelBox box = bandCover(v[k[0]], v[k[1]], v[k[2]], v[k[5]], *b.texture).cut(allowed);
      if (!box.empty()) covers.push_back({i, box});
    }
  }
  if (covers.empty()) return out;

  std::vector<PixelRows> hidden;
  for (size_t i = 0; i < batches.size(); ++i) {
    const DrawBatch& b = batches[i];
    if (b.indexCount <= 0) continue;
    const PixelBox r = reach(list, b, target);
    if (r.empty()) continue;
    hidden.clear();
    for (const Cover& c : covers)
      if (c.batch > i && c.box.x0 <= r.x0 && c.box.x1 >= r.x1 && c.box.y0 <= r.y1 && c.box.y1 >= r.y0)
        hidden.push_back({std::max(c.box.y0, r.y0), std::min(c.box.y1, r.y1)});
    if (hidden.empty()) continue;
    std::sort(hidden.begin(), hidden.end(), [](const PixelRows& p, const PixelRows& q) { return p.first < q.first; });
    RowsToDraw& rows = out[i];
    rows.whole = false;
    int next = r.y0;  // first row not yet accounted for
    for (const PixelRows& h : hidden) {
      if (h.first > next) rows.runs.push_back({next, h.first - 1});
      next = std::max(next, h.last + 1);
    }
    if (next <= r.y1) rows.runs.push_back({next, r.y1});
  }
  return out;
}

}  // namespace platform
