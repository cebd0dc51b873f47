/*
 * Draws a region of a texture as one quad, its corners taken through the world matrix; without
 * data the node has empty bounds and draws nothing.
 */
#include "platform/display/Bitmap.h"

namespace platform {

Bitmap::Bitmap(std::shared_ptr<BitmapData> data, bool smoothing)
    : _data(std::move(data)), _smoothing(smoothing) {}

Rect Bitmap::contentBounds() const {
  if (!_data) return {};
  return {0, 0, _data->width, _data->height};
}

void Bitmap::renderContent(RenderList& out, const Matrix& world, const ColorMod& color) const {
  if (!_data || !_data->texture) return;
  const Texture& t = *_data->texture;
  // A non-empty drawn rectangle shrinks or moves the quad only; contentBounds() still reports the
  // full width and height.
  const Rect d = _data->drawn.isEmpty() ? Rect{0, 0, _data->width, _data->height} : _data->drawn;
  Point corners[4] = {world.apply({d.x, d.y}), world.apply({d.right(), d.y}),
                      world.apply({d.right(), d.bottom()}), world.apply({d.x, d.bottom()})};
  // Texels become fractions of the texture: a region at x 64, 32 wide, in a 256-wide texture gives
  // u0 0.25 and u1 0.375.
  float u0 = static_cast<float>(_data->region.x / t.width());
  float v0 = static_cast<float>(_data->region.y / t.height());
  float u1 = static_cast<float>(_data->region.right() / t.width());
  float v1 = static_cast<float>(_data->region.bottom() / t.height());
  const float uv[8] = {u0, v0, u1, v0, u1, v1, u0, v1};
  out.addQuad(&t, _smoothing, corners, uv, color);
}

}  // namespace platform
