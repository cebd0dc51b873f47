#pragma once
// Where two frames' drawings differ, in window pixels: what a window that keeps its last frame
// has to draw again. Batches of the same shape (texture, smoothing, blend, clip rectangle,
// triangle pattern), from the start of both lists and from their end, are compared triangle by
// triangle: one whose vertices changed marks its old and its new pixel box. The batches
// between (a picture that came or went) mark every triangle they had and have.
#include <vector>

#include "platform/display/RenderList.h"

namespace platform {

// Pixels x0 <= x < x1, y0 <= y < y1.
struct PixelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

  bool isEmpty() const { return x1 <= x0 || y1 <= y0; }
  long long area() const { return isEmpty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
  PixelBox united(const PixelBox& o) const;
  PixelBox intersected(const PixelBox& o) const;
  bool operator==(const PixelBox&) const = default;
};

struct RenderDiff {
  bool whole = false;            // the one box is the whole window
  std::vector<PixelBox> boxes;   // the changed pixels, at most maxBoxes boxes, apart
  long long area() const;        // of the boxes (they do not overlap)
};

// The pixels of a width x height window that differ between `before` and `after`; boxes that
// lie close are merged (so each box drawn again costs little beyond its pixels), and merged
// further until no more than maxBoxes remain.
RenderDiff diffDrawings(const RenderList& before, const RenderList& after, int width, int height,
                        int maxBoxes = 4);

// Grows the boxes of `d` until none cuts into any of `uncut` (pixels a renderer draws
// differently when a box cuts them, inside the window): a box that overlaps one takes it in,
// and boxes are merged again as diffDrawings merges them.
void takeInWhole(RenderDiff& d, const std::vector<PixelBox>& uncut, int width, int height, int maxBoxes = 4);

// Merges boxes into at most maxBoxes boxes that do not overlap: overlapping ones always, and
// the pair whose union adds the fewest pixels while that is below `slack` pixels or while
// there are too many.
void mergeBoxes(std::vector<PixelBox>& boxes, int maxBoxes, long long slack);

}  // namespace platform
