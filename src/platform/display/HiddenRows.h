#pragma once
// Rows of the target that a batch need not draw: a later batch paints over them, across the
// whole width the batch can reach, with pixels that come out fully opaque (an unturned quad of
// a picture's opaque band, at full opacity, blended normally). Leaving them out saves filling
// pixels that are painted over anyway; what is drawn of a batch is drawn as before, so the
// picture stays the same.
#include <vector>

#include "platform/display/RenderList.h"

namespace platform {

// Pixel rows first to last (empty when first > last).
struct PixelRows {
  int first = 0;
  int last = -1;
  bool empty() const { return first > last; }
};

// What of a batch must still be drawn: all of it, or only the runs of rows listed (none: the
// batch is wholly painted over).
struct RowsToDraw {
  bool whole = true;
  std::vector<PixelRows> runs;
};

// For each batch of the list, in order, on a target of width x height pixels.
std::vector<RowsToDraw> rowsToDraw(const RenderList& list, int width, int height);

}  // namespace platform
