#pragma once
// A picture in video memory (or only its size, where no renderer exists). Backends subclass
// it to hold their own handle.
#include <memory>

#include "platform/display/Geometry.h"

namespace platform {

class Texture {
 public:
  Texture(int pixelWidth, int pixelHeight) : _width(pixelWidth), _height(pixelHeight) {}
  virtual ~Texture() = default;
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int width() const { return _width; }
  int height() const { return _height; }
  // Whether every pixel is fully opaque: drawn at full opacity, it needs no blending.
  bool opaque() const { return _opaque; }
  void setOpaque(bool o) { _opaque = o; }

 private:
  int _width;
  int _height;
  bool _opaque = false;
};

// A region of a texture shown at a size in stage units. Pictures rasterized at a pixel scale
// s have a region s times their stage size.
struct BitmapData {
  std::shared_ptr<Texture> texture;
  Rect region;       // in texture pixels
  double width = 0;  // stage units
  double height = 0;
  // Where in the width x height box the region is shown, stage units; empty: the whole box.
  // Set when the picture's fully transparent margins were left out of the texture.
  Rect drawn;

  static std::shared_ptr<BitmapData> whole(std::shared_ptr<Texture> texture, double pixelScale);
};

}  // namespace platform
