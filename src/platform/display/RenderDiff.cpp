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

// The clip rectangle a batch is drawn in (none: null).
const Rect* clipOf(const RenderList& l, const DrawBatch& b) { return b.clip < 0 ? nullptr : &l.clips()[b.clip]; }

bool sameRect(const Rect* a, const Rect* b) {
  if (!a || !b) return a == b;
  return a->x == b->x && a->y == b->y && a->width == b->width && a->height == b->height;
}

// The first vertex of a batch's run (its indices refer to one contiguous run).
int baseOf(const RenderList& l, const DrawBatch& b) {
  const int* first = l.indices().data() + b.firstIndex;
  return b.indexCount > 0 ? *std::min_element(first, first + b.indexCount) : 0;
}

// Whether two batches draw the same kind of triangles in the same pattern: then they can be
// compared triangle by triangle.
bool sameShape(const RenderList& la, const DrawBatch& a, const RenderList& lb, const DrawBatch& b) {
  if (a.texture != b.texture || a.smooth != b.smooth || a.blend != b.blend || a.translucent != b.translucent ||
      a.indexCount != b.indexCount || !sameRect(clipOf(la, a), clipOf(lb, b)))
    return false;
  const int ba = baseOf(la, a), bb = baseOf(lb, b);
  const int* ia = la.indices().data() + a.firstIndex;
  const int* ib = lb.indices().data() + b.firstIndex;
  for (int k = 0; k < a.indexCount; ++k)
    if (ia[k] - ba != ib[k] - bb) return false;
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
    long long best = 0;
    bool found = false, bestOverlaps = false;
    for (size_t i = 0; i < boxes.size(); ++i)
      for (size_t j = i + 1; j < boxes.size(); ++j) {
        const bool over = overlaps(boxes[i], boxes[j]);
        const long long added = boxes[i].united(boxes[j]).area() - boxes[i].area() - boxes[j].area();
        if (!found || (over && !bestOverlaps) || (over == bestOverlaps && added < best)) {
          best = added, bi = i, bj = j, bestOverlaps = over, found = true;
        }
      }
    if (!bestOverlaps && best >= slack && static_cast<int>(boxes.size()) <= maxBoxes) break;
    boxes[bi] = boxes[bi].united(boxes[bj]);
    boxes.erase(boxes.begin() + static_cast<long>(bj));
  }
}

void takeInWhole(RenderDiff& d, const std::vector<PixelBox>& uncut, int width, int height, int maxBoxes) {
  const PixelBox window{0, 0, width, height};
  for (bool grown = !uncut.empty(); grown;) {
    grown = false;
    for (PixelBox& b : d.boxes)
      for (const PixelBox& u : uncut) {
        const PixelBox in = u.intersected(window);
        if (!overlaps(b, in) || b.united(in) == b) continue;
        b = b.united(in);
        grown = true;
      }
    // Grown boxes may overlap now.
    if (grown) mergeBoxes(d.boxes, maxBoxes, MERGE_SLACK);
  }
  d.whole = d.boxes.size() == 1 && d.boxes[0] == window;
}

RenderDiff diffDrawings(const RenderList& before, const RenderList& after, int width, int height, int maxBoxes) {
  RenderDiff d;
  const PixelBox window{0, 0, width, height};
  const std::vector<DrawBatch>&ba = before.batches(), &bb = after.batches();
  // Batches of the same shape from the start and from the end are compared triangle by
  // triangle; those between (a picture come or gone) count whole, old and new.
  const size_t n = std::min(ba.size(), bb.size());
  size_t prefix = 0, suffix = 0;
  while (prefix < n && sameShape(before, ba[prefix], after, bb[prefix])) ++prefix;
  while (suffix < n - prefix &&
         sameShape(before, ba[ba.size() - 1 - suffix], after, bb[bb.size() - 1 - suffix]))
    ++suffix;
  std::vector<PixelBox> raw;
  auto bound = [&](const RenderList& l, const DrawBatch& b) {
    const Rect* c = clipOf(l, b);
    return c ? window.intersected(clipBox(*c)) : window;
  };
  // A changed triangle's box joins the run of its batch unless that grows it much.
  PixelBox run;
  auto add = [&](const PixelBox& changed) {
    if (changed.isEmpty()) return;
    if (!run.isEmpty() && run.united(changed).area() > run.area() + changed.area() + MERGE_SLACK) {
      raw.push_back(run);
      run = changed;
    } else {
      run = run.united(changed);
    }
  };
  auto endRun = [&] {
    if (!run.isEmpty()) raw.push_back(run);
    run = {};
    // Many changed pictures: merged as they come, so the pairwise merge stays cheap.
    if (raw.size() > 64) mergeBoxes(raw, maxBoxes, MERGE_SLACK);
  };
  auto compare = [&](const DrawBatch& a, const DrawBatch& b) {
    const PixelBox clip = bound(after, b);
    if (clip.isEmpty()) return;
    const std::vector<Vertex>&va = before.vertices(), &vb = after.vertices();
    const int* ia = before.indices().data() + a.firstIndex;
    const int* ib = after.indices().data() + b.firstIndex;
    for (int t = 0; t + 2 < b.indexCount; t += 3) {
      const Vertex &a0 = va[ia[t]], &a1 = va[ia[t + 1]], &a2 = va[ia[t + 2]];
      const Vertex &b0 = vb[ib[t]], &b1 = vb[ib[t + 1]], &b2 = vb[ib[t + 2]];
      if (std::memcmp(&a0, &b0, sizeof(Vertex)) == 0 && std::memcmp(&a1, &b1, sizeof(Vertex)) == 0 &&
          std::memcmp(&a2, &b2, sizeof(Vertex)) == 0)
        continue;
      add(triangleBox(a0, a1, a2).united(triangleBox(b0, b1, b2)).intersected(clip));
    }
    endRun();
  };
  auto whole = [&](const RenderList& l, const DrawBatch& b) {
    const PixelBox clip = bound(l, b);
    if (clip.isEmpty()) return;
    const std::vector<Vertex>& v = l.vertices();
    const int* idx = l.indices().data() + b.firstIndex;
    for (int t = 0; t + 2 < b.indexCount; t += 3)
      add(triangleBox(v[idx[t]], v[idx[t + 1]], v[idx[t + 2]]).intersected(clip));
    endRun();
  };
  for (size_t k = 0; k < prefix; ++k) compare(ba[k], bb[k]);
  for (size_t k = prefix; k < ba.size() - suffix; ++k) whole(before, ba[k]);
  for (size_t k = prefix; k < bb.size() - suffix; ++k) whole(after, bb[k]);
  for (size_t k = 0; k < suffix; ++k) compare(ba[ba.size() - 1 - k], bb[bb.size() - 1 - k]);
  mergeBoxes(raw, maxBoxes, MERGE_SLACK);
  d.boxes = std::move(raw);
  d.whole = d.boxes.size() == 1 && d.boxes[0] == window;
  return d;
}

}  // namespace platform
