#include "platform/display/PaintedOver.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/display/Texture.h"

namespace platform {

namespace {

// Pixels are counted as covered only with this much to spare, in pixels and in texels, so
// that the rasterizer's rounding never decides.
constexpr double PIXEL_SLACK = 1.0 / 64;
constexpr double TEXEL_SLACK = 1.0 / 32;
constexpr double FAR = 1e9;

// The pixels a clip rectangle lets through, as the backends set it (outward to whole pixels).
PixelRect clipPixels(const Rect& c) {
  return {static_cast<int>(std::floor(c.x)), static_cast<int>(std::floor(c.y)),
          static_cast<int>(std::ceil(c.right())) - 1, static_cast<int>(std::ceil(c.bottom())) - 1};
}

// Every pixel the batch can touch (a little more at most).
PixelRect reach(const RenderList& list, const DrawBatch& b, const PixelRect& target) {
  const Vertex* v = list.vertices().data();
  const int* idx = list.indices().data() + b.firstIndex;
  float x0 = v[idx[0]].x, x1 = x0, y0 = v[idx[0]].y, y1 = y0;
  for (int i = 1; i < b.indexCount; ++i) {
    const Vertex& p = v[idx[i]];
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  PixelRect box{static_cast<int>(std::floor(std::max(x0, -1e9f))), static_cast<int>(std::floor(std::max(y0, -1e9f))),
               static_cast<int>(std::ceil(std::min(x1, 1e9f))), static_cast<int>(std::ceil(std::min(y1, 1e9f)))};
  box = box.cut(target);
  if (b.clip >= 0) box = box.cut(clipPixels(list.clips()[b.clip]));
  return box;
}

// The pixels whose centres lie in x0..x1, y0..y1.
PixelRect centresIn(double x0, double x1, double y0, double y1) {
  return {static_cast<int>(std::ceil(x0 - 0.5)), static_cast<int>(std::ceil(y0 - 0.5)),
          static_cast<int>(std::floor(x1 - 0.5)), static_cast<int>(std::floor(y1 - 0.5))};
}

bool same(float a, float b) { return std::abs(a - b) <= 1e-4f; }

// The pixels that an unturned quad (corners top-left a, top-right b, bottom-right c,
// bottom-left d, texture laid along its sides) paints with its texture's opaque band.
PixelRect bandCover(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d, const Texture& t) {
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
  const PixelRect box = centresIn(std::min(a.x, b.x) + PIXEL_SLACK, std::max(a.x, b.x) - PIXEL_SLACK, y0, y1);
  return {box.x0 + 1, box.y0 + 1, box.x1 - 1, box.y1 - 1};
}

// The pixels that a quad (corners a, b, c, d in order, a parallelogram, its texture laid
// along its sides, turned or not) paints with its texture's opaque disc: the largest unturned
// rectangle inside the disc's picture on the target, around its centre.
PixelRect discCover(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d, const Texture& t) {
  // A smoothed sample reads pixels up to 1.5 pixels off it on each axis.
  const double r = t.opaqueRadius() - 1.5 * std::sqrt(2.0) - TEXEL_SLACK;
  if (r <= 1) return {};
  const double tw = t.width(), th = t.height();
  auto flat = [](double p, double q, double s, double o) { return std::abs(p + q - s - o) <= 1e-3; };
  if (!flat(b.x, d.x, a.x, c.x) || !flat(b.y, d.y, a.y, c.y) || !flat(b.u, d.u, a.u, c.u) || !flat(b.v, d.v, a.v, c.v))
    return {};
  // Texel offsets along the two sides, and the pixel offsets they make.
  const double s1 = (b.u - a.u) * tw, t1 = (b.v - a.v) * th, s2 = (d.u - a.u) * tw, t2 = (d.v - a.v) * th;
  const double x1 = b.x - a.x, y1 = b.y - a.y, x2 = d.x - a.x, y2 = d.y - a.y;
  const double det = s1 * t2 - s2 * t1;
  if (std::abs(det) < 1e-9) return {};
  // J maps texel offsets to pixel offsets: J = [x1 x2; y1 y2] * inverse([s1 s2; t1 t2]).
  const double i00 = t2 / det, i01 = -s2 / det, i10 = -t1 / det, i11 = s1 / det;
  const double j00 = x1 * i00 + x2 * i10, j01 = x1 * i01 + x2 * i11, j10 = y1 * i00 + y2 * i10,
               j11 = y1 * i01 + y2 * i11;
  const double jdet = j00 * j11 - j01 * j10;
  if (std::abs(jdet) < 1e-12) return {};
  // The disc must lie within the part of the texture the quad shows.
  const double su0 = std::min(a.u, c.u) * tw, su1 = std::max(a.u, c.u) * tw;
  const double sv0 = std::min(a.v, c.v) * th, sv1 = std::max(a.v, c.v) * th;
  const double cs = tw / 2, ct = th / 2;
  const double full = t.opaqueRadius();
  if (cs - full < su0 || cs + full > su1 || ct - full < sv0 || ct + full > sv1) return {};
  const double cx = a.x + j00 * (cs - a.u * tw) + j01 * (ct - a.v * th);
  const double cy = a.y + j10 * (cs - a.u * tw) + j11 * (ct - a.v * th);
  // The rectangle of half sides k * (ex, ey) whose corners reach the disc's edge.
  const double ex = r * std::hypot(j00, j01), ey = r * std::hypot(j10, j11);
  auto back = [&](double px, double py) {
    return std::hypot((j11 * px - j01 * py) / jdet, (-j10 * px + j00 * py) / jdet);
  };
  const double k = r / std::max(back(ex, ey), back(ex, -ey));
  const double hw = k * ex, hh = k * ey;
  const PixelRect box = centresIn(cx - hw + PIXEL_SLACK, cx + hw - PIXEL_SLACK, cy - hh + PIXEL_SLACK, cy + hh - PIXEL_SLACK);
  return {box.x0 + 1, box.y0 + 1, box.x1 - 1, box.y1 - 1};
}

// Pieces painted over that are smaller than this are drawn anyway: cutting a batch around
// them costs more than filling them. A batch is cut into at most MAX_RECTS pieces.
constexpr long long MIN_COVER_AREA = 16384;
constexpr size_t MAX_RECTS = 8;

struct Cover {
  size_t batch;
  PixelRect box;
};

// `from` less `hole`, as up to four rectangles appended to `out`: the rows above and below
// the hole, and the parts left and right of it in between.
void subtract(const PixelRect& from, const PixelRect& hole, std::vector<PixelRect>& out) {
  const PixelRect h = from.cut(hole);
  if (h.empty()) {
    out.push_back(from);
    return;
  }
  if (h.y0 > from.y0) out.push_back({from.x0, from.y0, from.x1, h.y0 - 1});
  if (h.y1 < from.y1) out.push_back({from.x0, h.y1 + 1, from.x1, from.y1});
  if (h.x0 > from.x0) out.push_back({from.x0, h.y0, h.x0 - 1, h.y1});
  if (h.x1 < from.x1) out.push_back({h.x1 + 1, h.y0, from.x1, h.y1});
}

// How a quad (corners a, b, c, d in order, a parallelogram with its texture laid along its
// sides, turned or not) maps target pixels to texels: texel (s, t) at pixel (x, y) is
// (su + k00 (x - ax) + k01 (y - ay), sv + k10 (x - ax) + k11 (y - ay)).
struct TexelMap {
  double ax, ay, su, sv;
  double k00, k01, k10, k11;
  // The texels at the pixels of the box (bounds included), sampled at their centres (centres)
  // or over their whole area.
  void texels(const PixelRect& box, bool centres, double& smin, double& smax, double& tmin, double& tmax) const {
    const double in = centres ? 0.5 : 0, out = centres ? 0.5 : 1;
    smin = tmin = 1e18, smax = tmax = -1e18;
    for (const double px : {box.x0 + in, box.x1 + out})
      for (const double py : {box.y0 + in, box.y1 + out}) {
        const double s = su + k00 * (px - ax) + k01 * (py - ay), t = sv + k10 * (px - ax) + k11 * (py - ay);
        smin = std::min(smin, s), smax = std::max(smax, s), tmin = std::min(tmin, t), tmax = std::max(tmax, t);
      }
  }
};

std::optional<TexelMap> texelMap(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d, const Texture& t) {
  auto flat = [](double p, double q, double s, double o) { return std::abs(p + q - s - o) <= 1e-3; };
  if (!flat(b.x, d.x, a.x, c.x) || !flat(b.y, d.y, a.y, c.y) || !flat(b.u, d.u, a.u, c.u) || !flat(b.v, d.v, a.v, c.v))
    return std::nullopt;
  const double tw = t.width(), th = t.height();
  // K = [s1 s2; t1 t2] * inverse([x1 x2; y1 y2]).
  const double s1 = (b.u - a.u) * tw, t1 = (b.v - a.v) * th, s2 = (d.u - a.u) * tw, t2 = (d.v - a.v) * th;
  const double x1 = b.x - a.x, y1 = b.y - a.y, x2 = d.x - a.x, y2 = d.y - a.y;
  const double det = x1 * y2 - x2 * y1;
  if (std::abs(det) < 1e-9) return std::nullopt;
  const double i00 = y2 / det, i01 = -x2 / det, i10 = -y1 / det, i11 = x1 / det;
  return TexelMap{a.x, a.y, a.u * tw, a.v * th, s1 * i00 + s2 * i10, s1 * i01 + s2 * i11, t1 * i00 + t2 * i10,
                  t1 * i01 + t2 * i11};
}

// A picture's pixels are tested in cells of this many pixels a side (more when that leaves too
// many pieces); a batch is cut into at most MAX_SHOWN_RECTS pieces where its picture shows.
constexpr int SHOWN_CELL = 32;
constexpr int MAX_SHOWN_CELL = 128;
constexpr size_t MAX_SHOWN_RECTS = 24;
// What later opaque tiles hide is found in cells of this many pixels a side (more when that
// leaves too many pieces); a batch is cut into at most MAX_TILE_COVER_RECTS pieces by them.
constexpr int TILE_COVER_CELL = 64;
constexpr int MAX_TILE_COVER_CELL = 128;
constexpr size_t MAX_TILE_COVER_RECTS = 24;
// A picture drawn this many times smaller or more is left whole: each pixel's sample spreads
// over too many of its pixels to be worth testing.
constexpr double MAX_TEXELS_PER_PIXEL = 4;

// The pixels of a one-quad batch that can change anything: those where its picture may show,
// as pieces that do not overlap (cells of the target whose every sample reads only fully
// transparent pixels of the picture, edge pixels repeated past its sides, are left out).
// Nothing when too little would be left out, or the batch is not such a quad.
std::optional<std::vector<PixelRect>> shownPieces(const RenderList& list, const DrawBatch& b, const PixelRect& box) {
  if (b.indexCount != 6 || !b.texture || !b.texture->shownTiles().known() || box.empty()) return std::nullopt;
  // Drawn without blending, a fully transparent pixel would still be written.
  if (b.blend == BlendMode::Normal && !b.translucent && b.texture->opaque()) return std::nullopt;
  const int* k = list.indices().data() + b.firstIndex;
  if (k[3] != k[0] || k[4] != k[2]) return std::nullopt;
  const Vertex* v = list.vertices().data();
  const Vertex &a = v[k[0]], &bb = v[k[1]], &c = v[k[2]], &d = v[k[5]];
  const Texture& t = *b.texture;
  const std::optional<TexelMap> map = texelMap(a, bb, c, d, t);
  if (!map) return std::nullopt;
  const double tw = t.width(), th = t.height();
  if (std::abs(map->k00) + std::abs(map->k01) > MAX_TEXELS_PER_PIXEL ||
      std::abs(map->k10) + std::abs(map->k11) > MAX_TEXELS_PER_PIXEL)
    return std::nullopt;
  // Whether a cell's pixels may read a pixel of the picture that shows: its corners in texels,
  // widened by what a smoothed sample reads around its point and a little more.
  auto mayShow = [&](int px0, int py0, int px1, int py1) {
    double smin, smax, tmin, tmax;
    map->texels({px0, py0, px1, py1}, false, smin, smax, tmin, tmax);
    const double m = 2;
    return t.mayShow(static_cast<int>(std::floor(std::max(smin - m, -1.0))),
                     static_cast<int>(std::floor(std::max(tmin - m, -1.0))),
                     static_cast<int>(std::ceil(std::min(smax + m, tw + 1))),
                     static_cast<int>(std::ceil(std::min(tmax + m, th + 1))));
  };
  for (int cell = SHOWN_CELL; cell <= MAX_SHOWN_CELL; cell *= 2) {
    std::vector<PixelRect> rects;
    std::vector<size_t> open;  // rects of the previous row of cells, which the next may lengthen
    long long shown = 0;
    for (int y0 = box.y0; y0 <= box.y1; y0 += cell) {
      const int y1 = std::min(box.y1, y0 + cell - 1);
      std::vector<size_t> now;
      for (int x0 = box.x0; x0 <= box.x1;) {
        if (!mayShow(x0, y0, std::min(box.x1, x0 + cell - 1), y1)) {
          x0 += cell;
          continue;
        }
        int x1 = std::min(box.x1, x0 + cell - 1);
        while (x1 < box.x1 && mayShow(x1 + 1, y0, std::min(box.x1, x1 + cell), y1)) x1 = std::min(box.x1, x1 + cell);
        const PixelRect run{x0, y0, x1, y1};
        shown += run.area();
        auto same = std::find_if(open.begin(), open.end(), [&](size_t i) {
          return rects[i].x0 == x0 && rects[i].x1 == x1 && rects[i].y1 == y0 - 1;
        });
        if (same != open.end()) {
          rects[*same].y1 = y1;
          now.push_back(*same);
        } else {
          now.push_back(rects.size());
          rects.push_back(run);
        }
        x0 = x1 + 1;
      }
      open.swap(now);
      if (rects.size() > MAX_SHOWN_RECTS) break;
    }
    if (rects.size() > MAX_SHOWN_RECTS) continue;
    if (box.area() - shown < MIN_COVER_AREA) return std::nullopt;
    return rects;
  }
  return std::nullopt;
}

// A quad of a later batch whose picture's opaque tiles hide what is below them.
struct TileCover {
  size_t batch;
  PixelRect box;  // the pixels it may touch, cut to its batch's clip
  const Texture* texture;
  TexelMap map;
  double s0, s1, t0, t1;  // the texels the quad shows
};

std::optional<TileCover> tileCover(size_t batch, const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d,
                                   const Texture& t, const PixelRect& allowed) {
  const std::optional<TexelMap> map = texelMap(a, b, c, d, t);
  if (!map) return std::nullopt;
  const double tw = t.width(), th = t.height();
  const float xs[4] = {a.x, b.x, c.x, d.x}, ys[4] = {a.y, b.y, c.y, d.y};
  const PixelRect box = PixelRect{static_cast<int>(std::floor(*std::min_element(xs, xs + 4))),
                                  static_cast<int>(std::floor(*std::min_element(ys, ys + 4))),
                                  static_cast<int>(std::ceil(*std::max_element(xs, xs + 4))),
                                  static_cast<int>(std::ceil(*std::max_element(ys, ys + 4)))}
                            .cut(allowed);
  if (box.empty()) return std::nullopt;
  return TileCover{batch, box, &t, *map,
                   std::min({a.u, b.u, c.u, d.u}) * tw, std::max({a.u, b.u, c.u, d.u}) * tw,
                   std::min({a.v, b.v, c.v, d.v}) * th, std::max({a.v, b.v, c.v, d.v}) * th};
}

// Whether the cover paints every pixel of the box with fully opaque pixels of its picture:
// each pixel's centre lies inside the quad, with a pixel to spare, and every texel a smoothed
// sample there reads, and a texel more, is opaque.
bool hides(const TileCover& c, const PixelRect& box) {
  if (box.x0 < c.box.x0 || box.y0 < c.box.y0 || box.x1 > c.box.x1 || box.y1 > c.box.y1) return false;
  double smin, smax, tmin, tmax;
  c.map.texels(box, true, smin, smax, tmin, tmax);
  // A pixel more given up on each side, in texels.
  const double ms = std::abs(c.map.k00) + std::abs(c.map.k01) + TEXEL_SLACK;
  const double mt = std::abs(c.map.k10) + std::abs(c.map.k11) + TEXEL_SLACK;
  if (smin - ms < c.s0 || smax + ms > c.s1 || tmin - mt < c.t0 || tmax + mt > c.t1) return false;
  return c.texture->allOpaque(static_cast<int>(std::floor(smin - 1.5)), static_cast<int>(std::floor(tmin - 1.5)),
                              static_cast<int>(std::ceil(smax + 1.5)), static_cast<int>(std::ceil(tmax + 1.5)));
}

// The pieces less the cells of about `cell` pixels (aligned to the target's 0, 0) that later
// opaque tiles hide, as pieces that do not overlap; nothing when the covers hide too little
// or leave too many pieces.
std::optional<std::vector<PixelRect>> lessHidden(const std::vector<PixelRect>& pieces, size_t batch,
                                                 const std::vector<TileCover>& covers) {
  for (int cell = TILE_COVER_CELL; cell <= MAX_TILE_COVER_CELL; cell *= 2) {
    std::vector<PixelRect> out;
    long long hidden = 0;
    bool tooMany = false;
    for (const PixelRect& p : pieces) {
      std::vector<const TileCover*> near;
      for (const TileCover& c : covers)
        if (c.batch > batch && !p.cut(c.box).empty()) near.push_back(&c);
      if (near.empty()) {
        out.push_back(p);
        continue;
      }
      std::vector<size_t> open;  // rects of the previous row of cells, which the next may lengthen
      for (int y0 = p.y0; y0 <= p.y1;) {
        const int y1 = std::min(p.y1, (y0 / cell + 1) * cell - 1);
        std::vector<size_t> now;
        for (int x0 = p.x0; x0 <= p.x1;) {
          auto cellAt = [&](int x) { return PixelRect{x, y0, std::min(p.x1, (x / cell + 1) * cell - 1), y1}; };
          auto hiddenAt = [&](const PixelRect& r) {
            return std::any_of(near.begin(), near.end(), [&](const TileCover* c) { return hides(*c, r); });
          };
          PixelRect run = cellAt(x0);
          if (hiddenAt(run)) {
            hidden += run.area();
            x0 = run.x1 + 1;
            continue;
          }
          while (run.x1 < p.x1) {
            const PixelRect next = cellAt(run.x1 + 1);
            if (hiddenAt(next)) break;
            run.x1 = next.x1;
          }
          auto same = std::find_if(open.begin(), open.end(), [&](size_t i) {
            return out[i].x0 == run.x0 && out[i].x1 == run.x1 && out[i].y1 == y0 - 1;
          });
          if (same != open.end()) {
            out[*same].y1 = y1;
            now.push_back(*same);
          } else {
            now.push_back(out.size());
            out.push_back(run);
          }
          x0 = run.x1 + 1;
        }
        open.swap(now);
        y0 = y1 + 1;
        if (out.size() > MAX_TILE_COVER_RECTS) break;
      }
      if (out.size() > MAX_TILE_COVER_RECTS) {
        tooMany = true;
        break;
      }
    }
    if (tooMany) continue;
    if (hidden < MIN_COVER_AREA) return std::nullopt;
    return out;
  }
  return std::nullopt;
}

}  // namespace

std::vector<AreasToDraw> areasToDraw(const RenderList& list, int width, int height) {
  const std::vector<DrawBatch>& batches = list.batches();
  std::vector<AreasToDraw> out(batches.size());
  const PixelRect target{0, 0, width - 1, height - 1};
  const Vertex* v = list.vertices().data();
  const std::vector<int>& indices = list.indices();

  std::vector<Cover> covers;
  std::vector<TileCover> tileCovers;
  for (size_t i = 0; i < batches.size(); ++i) {
    const DrawBatch& b = batches[i];
    if (b.blend != BlendMode::Normal || b.translucent || !b.texture) continue;
    const bool band = !b.texture->opaqueRows().empty(), disc = b.texture->opaqueRadius() > 0;
    const bool tiles = b.texture->shownTiles().known();
    if (!band && !disc && !tiles) continue;
    PixelRect allowed = target;
    if (b.clip >= 0) allowed = allowed.cut(clipPixels(list.clips()[b.clip]));
    for (int q = b.firstIndex; q + 6 <= b.firstIndex + b.indexCount; q += 6) {
      const int* k = indices.data() + q;
      if (k[3] != k[0] || k[4] != k[2]) continue;  // not two triangles of one quad
      const Vertex &a = v[k[0]], &bb = v[k[1]], &c = v[k[2]], &d = v[k[5]];
      for (const PixelRect& cover : {band ? bandCover(a, bb, c, d, *b.texture) : PixelRect{},
                                     disc ? discCover(a, bb, c, d, *b.texture) : PixelRect{}}) {
        const PixelRect box = cover.cut(allowed);
        if (box.area() >= MIN_COVER_AREA) covers.push_back({i, box});
      }
      if (tiles)
        if (auto t = tileCover(i, a, bb, c, d, *b.texture, allowed); t && t->box.area() >= MIN_COVER_AREA)
          tileCovers.push_back(*t);
    }
  }
  std::vector<PixelRect> left, next;
  for (size_t i = 0; i < batches.size(); ++i) {
    const DrawBatch& b = batches[i];
    if (b.indexCount <= 0) continue;
    const PixelRect r = reach(list, b, target);
    if (r.empty()) continue;
    left.assign(1, r);
    bool cut = false;
    for (const Cover& c : covers) {
      if (c.batch <= i || r.cut(c.box).area() < MIN_COVER_AREA) continue;
      next.clear();
      for (const PixelRect& piece : left) subtract(piece, c.box, next);
      if (next.size() > MAX_RECTS) break;  // the rest drawn over as it is
      left.swap(next);
      cut = true;
    }
    // And only where its picture shows at all.
    if (auto shown = shownPieces(list, b, r)) {
      next.clear();
      for (const PixelRect& piece : left)
        for (const PixelRect& s : *shown)
          if (const PixelRect both = piece.cut(s); !both.empty()) next.push_back(both);
      if (next.size() <= 2 * MAX_SHOWN_RECTS) {
        left.swap(next);
        cut = true;
      }
    }
    // And not where later opaque tiles hide it.
    if (auto less = lessHidden(left, i, tileCovers)) {
      left.swap(*less);
      cut = true;
    }
    if (!cut) continue;
    out[i].whole = false;
    out[i].rects = left;
  }
  return out;
}

}  // namespace platform
