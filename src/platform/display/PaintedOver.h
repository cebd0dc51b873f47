#pragma once
// Pixels that a batch need not draw because a later batch paints over them with pixels that
// come out fully opaque, at full opacity and blended normally: an unturned quad of a
// picture's opaque band (the ground of the near background over the far one), or the middle
// of a picture's opaque disc however it is turned (a planet). A batch is then drawn only in
// the rectangles left, with its triangles as they are, so what it draws is drawn exactly as
// before and the picture stays the same; the fill of the pixels painted over is saved.
#include <vector>

#include "platform/display/RenderList.h"

namespace platform {

// Pixels x0..x1, y0..y1, bounds included (empty when x0 > x1 or y0 > y1).
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
  bool empty() const { return x0 > x1 || y0 > y1; }
  long long area() const { return empty() ? 0 : static_cast<long long>(x1 - x0 + 1) * (y1 - y0 + 1); }
  PixelRect cut(const PixelRect& o) const {
    return {x0 > o.x0 ? x0 : o.x0, y0 > o.y0 ? y0 : o.y0, x1 < o.x1 ? x1 : o.x1, y1 < o.y1 ? y1 : o.y1};
  }
};

// What of a batch must still be drawn: all of it, or only the rectangles listed, which do
// not overlap (none: the batch is wholly painted over).
struct AreasToDraw {
  bool whole = true;
  std::vector<PixelRect> rects;
};

// For each batch of the list, in order, on a target of width x height pixels.
std::vector<AreasToDraw> areasToDraw(const RenderList& list, int width, int height);

}  // namespace platform
