#include "platform/display/RenderDiff.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

PixelBox PixelBox::united(const PixelBox& o) const {
  if (isEmpty()) return o;
  if (o.isEmpty()) return *this;
  return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

PixelBox PixelBox::intersected(const PixelBox& o) const {
  return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

long long RenderDiff::area() const {
  long long a = 0;
  for (const PixelBox& b : boxes) a += b.area();
  return a;
}

namespace {

// Merging two boxes that add fewer pixels than this costs less than drawing the list again
// for a box of its own.
constexpr long long MERGE_SLACK = 128 * 128;

bool sameBatches(const RenderList& a, const RenderList& b) {
  if (a.batches().size() != b.batches().size() || a.clips().size() != b.clips().size() ||
      a.vertices().size() != b.vertices().size() || a.indices() != b.indices())
    return false;
  for (size_t i = 0; i < a.batches().size(); ++i) {
    const DrawBatch &x = a.batches()[i], &y = b.batches()[i];
    if (x.texture != y.texture || x.smooth != y.smooth || x.blend != y.blend || x.clip != y.clip ||
        x.translucent != y.translucent || x.firstIndex != y.firstIndex || x.indexCount != y.indexCount)
      return false;
  }
  for (size_t i = 0; i < a.clips().size(); ++i) {
    const Rect &x = a.clips()[i], &y = b.clips()[i];
    if (x.x != y.x || x.y != y.y || x.width != y.width || x.height != y.height) return false;
  }
  return true;
}

// The pixels a triangle can touch: its bounds rounded out, and a pixel more for the
// rasterizer's rounding and smoothing.
PixelBox triangleBox(const Vertex& a, const Vertex& b, const Vertex& c) {
  const float x0 = std::min({a.x, b.x, c.x}), x1 = std::max({a.x, b.x, c.x});
  const float y0 = std::min({a.y, b.y, c.y}), y1 = std::max({a.y, b.y, c.y});
  // NaN or huge coordinates: the whole window.
  if (!(x0 > -1e8f && x1 < 1e8f && y0 > -1e8f && y1 < 1e8f)) return {-(1 << 30), -(1 << 30), 1 << 30, 1 << 30};
  return {static_cast<int>(std::floor(x0)) - 1, static_cast<int>(std::floor(y0)) - 1,
          static_cast<int>(std::ceil(x1)) + 1, static_cast<int>(std::ceil(y1)) + 1};
}

PixelBox clipBox(const Rect& c) {
  return {static_cast<int>(std::floor(c.x)), static_cast<int>(std::floor(c.y)),
          static_cast<int>(std::ceil(c.right())), static_cast<int>(std::ceil(c.bottom()))};
}

bool overlaps(const PixelBox& a, const PixelBox& b) { return !a.intersected(b).isEmpty(); }

}  // namespace

void mergeBoxes(std::vector<PixelBox>& boxes, int maxBoxes, long long slack) {
  boxes.erase(std::remove_if(boxes.begin(), boxes.end(), [](const PixelBox& b) { return b.isEmpty(); }),
              boxes.end());
  maxBoxes = std::max(1, maxBoxes);
  while (boxes.size() > 1) {
    // The pair whose union adds the fewest pixels to what the two cover apart; overlapping
    // pairs first, whatever they add.
    size_t bi = 0, bj = 0;
    long long best = -1;
    bool bestOverlaps = false;
    for (size_t i = 0; i < boxes.size(); ++i)
      for (size_t j = i + 1; j < boxes.size(); ++j) {
        const bool over = overlaps(boxes[i], boxes[j]);
        const long long added = boxes[i].united(boxes[j]).area() - boxes[i].area() - boxes[j].area();
        if (best < 0 || (over && !bestOverlaps) || (over == bestOverlaps && added < best)) {
          best = added, bi = i, bj = j, bestOverlaps = over;
        }
      }
    if (!bestOverlaps && best >= slack && static_cast<int>(boxes.size()) <= maxBoxes) break;
    boxes[bi] = boxes[bi].united(boxes[bj]);
    boxes.erase(boxes.begin() + static_cast<long>(bj));
  }
}

RenderDiff diffDrawings(const RenderList& before, const RenderList& after, int width, int height, int maxBoxes) {
  RenderDiff d;
  if (!sameBatches(before, after)) {
    d.whole = true;
    return d;
  }
  const PixelBox window{0, 0, width, height};
  const std::vector<Vertex>&va = before.vertices(), &vb = after.vertices();
  const std::vector<int>& idx = after.indices();
  std::vector<PixelBox> raw;
  for (const DrawBatch& b : after.batches()) {
    const PixelBox bound = b.clip < 0 ? window : window.intersected(clipBox(after.clips()[b.clip]));
    if (bound.isEmpty()) continue;
    PixelBox run;  // the changes of this batch in a row of triangles, as one box
    for (int t = b.firstIndex; t + 2 < b.firstIndex + b.indexCount; t += 3) {
      const int i0 = idx[t], i1 = idx[t + 1], i2 = idx[t + 2];
      const bool same = std::memcmp(&va[i0], &vb[i0], sizeof(Vertex)) == 0 &&
                        std::memcmp(&va[i1], &vb[i1], sizeof(Vertex)) == 0 &&
                        std::memcmp(&va[i2], &vb[i2], sizeof(Vertex)) == 0;
      if (same) continue;
      const PixelBox changed =
          triangleBox(va[i0], va[i1], va[i2]).united(triangleBox(vb[i0], vb[i1], vb[i2])).intersected(bound);
      if (changed.isEmpty()) continue;
      // Neighbouring triangles of one picture join before the pairwise merge sees them.
      if (!run.isEmpty() && run.united(changed).area() > run.area() + changed.area() + MERGE_SLACK) {
        raw.push_back(run);
        run = changed;
      } else {
        run = run.united(changed);
      }
    }
    if (!run.isEmpty()) raw.push_back(run);
    // Many changed pictures: merged as they come, so the pairwise merge stays cheap.
    if (raw.size() > 64) mergeBoxes(raw, maxBoxes, MERGE_SLACK);
  }
  mergeBoxes(raw, maxBoxes, MERGE_SLACK);
  d.boxes = std::move(raw);
  return d;
}

}  // namespace platform
