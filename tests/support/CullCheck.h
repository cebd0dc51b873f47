#pragma once
// Whether a figure, as posed now, draws inside the cull bounds it declares: the drawing skips
// a figure whose bounds are off screen, so a part shown outside them could vanish while on
// screen. Header only: it needs the skeleton and display modules.
#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObject.h"
#include "platform/skeleton/Armature.h"

#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

// The first picture shown (visible, not transparent) whose box lies outside the figure's cull
// bounds, described with both boxes; empty when there is none. Both are measured in `space`,
// the display node itself or one of its ancestors, so the figure's own flips and scales
// count as the drawing applies them.
inline std::string partOutsideCullBounds(const platform::Armature& a, const platform::DisplayObject* space = nullptr) {
  using platform::Rect;
  const platform::DisplayObject* root = a.display().get();
  if (!space) space = root;
  platform::Matrix toSpace;
  for (const platform::DisplayObject* n = root; n && n != space; n = n->parent())
    toSpace = platform::Matrix::multiply(n->localMatrix(), toSpace);
  const Rect cull = toSpace.transformRect(a.cullBounds());
  if (cull.isEmpty()) return "no cull bounds";
  auto box = [](const Rect& r) {
    std::ostringstream s;
    s << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
    return s.str();
  };
  // A hair for the rounding of a box turned into another space and back.
  const double eps = 1e-6 * (cull.width + cull.height);
  std::vector<const platform::DisplayObject*> stack{root};
  while (!stack.empty()) {
    const platform::DisplayObject* n = stack.back();
    stack.pop_back();
    if (!n->visible() || n->alpha() <= 0) continue;
    if (dynamic_cast<const platform::Bitmap*>(n)) {
      const Rect b = n->getBounds(space);
      if (b.x < cull.x - eps || b.y < cull.y - eps || b.right() > cull.right() + eps ||
          b.bottom() > cull.bottom() + eps)
        return "part " + n->name() + " at " + box(b) + " leaves the cull bounds " + box(cull);
    }
    for (const auto& c : n->children()) stack.push_back(c.get());
  }
  return {};
}

}  // namespace testsupport
