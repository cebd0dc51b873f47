#pragma once
// A text box in a TrueType font. Single-line text ignores line breaks; multi-line text breaks
// only at '\n'. The text is rasterized once (white, at the window's pixel scale) and kept
// until its text, font, size, leading, alignment or scale changes; the colour is applied
// when drawing, so changing it costs nothing.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/display/DisplayObject.h"
#include "platform/display/Texture.h"

namespace platform {

enum class TextAlign { Left, Center };

struct TextStyle {
  std::string font;  // path of a TrueType file
  double size = 12;  // stage units
  TextAlign align = TextAlign::Left;
  double leading = 0;  // extra space between lines, stage units; may be negative
  bool multiline = false;
  bool operator==(const TextStyle&) const = default;
};

class TextNode : public DisplayObject {
 public:
  TextNode();

  const std::string& text() const { return _text; }
  void setText(const std::string& t);
  const TextStyle& style() const { return _style; }
  void setStyle(const TextStyle& s);
  void setFont(const std::string& fontPath);
  void setSize(double size);
  void setAlign(TextAlign a);
  void setLeading(double leading);
  void setMultiline(bool m);
  uint32_t color() const { return _color; }
  void setColor(uint32_t rgb) { _color = rgb & 0xFFFFFF; }

  // A fixed box (stage units); 0 in a direction means "as large as the text". Centred text is
  // centred in the box's width.
  void setBoxSize(double w, double h);
  double boxWidth() const { return _boxW; }
  double boxHeight() const { return _boxH; }

  // Size of the rasterized text, in stage units.
  double textWidth() const;
  double textHeight() const;

  Rect contentBounds() const override;

 protected:
  void renderContent(RenderList& out, const Matrix& world, const ColorMod& color) const override;

 private:
  void ensure() const;

  std::string _text;
  TextStyle _style;
  uint32_t _color = 0;
  double _boxW = 0, _boxH = 0;
  mutable std::shared_ptr<BitmapData> _cache;
  mutable double _cacheScale = 0;
  mutable bool _dirty = true;
};

}  // namespace platform
