/*
 * Keeps a text with its style and draws it as one textured quad. Setters record values and mark
 * the raster stale; measuring and drawing first call ensure(), which rebuilds it if it is stale or
 * the pixel scale differs. Box and colour are applied afterwards, without a new raster.
 */
#include "platform/display/TextNode.h"

#include "platform/display/Graphics.h"

namespace platform {

TextNode::TextNode() = default;

void TextNode::setText(const std::string& t) {
  if (t == _text) return;
  _text = t;
  _dirty = true;
}

void TextNode::setStyle(const TextStyle& s) {
  if (s == _style) return;
  _style = s;
  _dirty = true;
}

void TextNode::setFont(const std::string& fontPath) {
  // Going through setStyle keeps its equality test, so setting the same font again leaves the
  // raster valid.
  TextStyle s = _style;
  s.font = fontPath;
  setStyle(s);
}
void TextNode::setSize(double size) {
  TextStyle s = _style;
  s.size = size;
  setStyle(s);
}
void TextNode::setAlign(TextAlign a) {
  TextStyle s = _style;
  s.align = a;
  setStyle(s);
}
void TextNode::setLeading(double leading) {
  TextStyle s = _style;
  s.leading = leading;
  setStyle(s);
}
void TextNode::setMultiline(bool m) {
  TextStyle s = _style;
  s.multiline = m;
  setStyle(s);
}

void TextNode::setBoxSize(double w, double h) {
  // Negative or NaN sizes become 0, the text's own size.
  _boxW = w > 0 ? w : 0;
  _boxH = h > 0 ? h : 0;
}

void TextNode::ensure() const {
  Graphics* g = Graphics::current();
  // With no current Graphics the stale mark stays, so a later call tries again.
  if (!g) return;
  double scale = g->pixelScale();
  if (!_dirty && scale == _cacheScale) return;
  // A null result counts as up to date too, so empty text is not retried on each call.
  _cache = _text.empty() || _style.font.empty() ? nullptr : g->rasterizeText(_style, _text, scale);
  _cacheScale = scale;
  _dirty = false;
}

double TextNode::textWidth() const {
  ensure();
  return _cache ? _cache->width : 0;
}

double TextNode::textHeight() const {
  ensure();
  return _cache ? _cache->height : 0;
}

Rect TextNode::contentBounds() const {
  double w = _boxW > 0 ? _boxW : textWidth();
  double h = _boxH > 0 ? _boxH : textHeight();
  return {0, 0, w, h};
}

void TextNode::renderContent(RenderList& out, const Matrix& world, const ColorMod& color) const {
  ensure();
  if (!_cache || !_cache->texture) return;
  const Texture& t = *_cache->texture;
  // A box 200 wide gives 40 for text 120 wide, and -20 for text 240 wide, which overhangs both
  // sides equally.
  double ox = (_style.align == TextAlign::Center && _boxW > 0) ? (_boxW - _cache->width) / 2 : 0;
  double w = _cache->width, h = _cache->height;
  Point corners[4] = {world.apply({ox, 0}), world.apply({ox + w, 0}), world.apply({ox + w, h}),
                      world.apply({ox, h})};
  float u0 = static_cast<float>(_cache->region.x / t.width());
  float v0 = static_cast<float>(_cache->region.y / t.height());
  float u1 = static_cast<float>(_cache->region.right() / t.width());
  float v1 = static_cast<float>(_cache->region.bottom() / t.height());
  const float uv[8] = {u0, v0, u1, v0, u1, v1, u0, v1};
  ColorMod c = color;
  // Multiplying tints the white raster: 0xFF8000 keeps red, about halves green and removes blue.
  c.r *= ((_color >> 16) & 0xFF) / 255.0f;
  c.g *= ((_color >> 8) & 0xFF) / 255.0f;
  c.b *= (_color & 0xFF) / 255.0f;
  out.addQuad(&t, true, corners, uv, c);
}

}  // namespace platform
