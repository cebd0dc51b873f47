#pragma once
// The intrinsic size of an SVG picture, read from the attributes of its root <svg> element the
// way the rasterizer reads them: `width` and `height` in user units (px, or pt, pc, mm, cm, in
// at 96 units per inch); a missing or percentage value falls back to the viewBox's size.
#include <optional>
#include <string_view>

namespace platform {

struct SvgSize {
  double width = 0;
  double height = 0;
};

// Empty when the text has no root <svg> element or no positive width and height.
std::optional<SvgSize> readSvgSize(std::string_view text);

}  // namespace platform
