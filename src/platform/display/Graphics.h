#pragma once
// What the display tree needs from a renderer: pictures and text turned into textures. The
// running backend installs one; without it pictures cannot be loaded and text measures 0.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/display/TextNode.h"
#include "platform/display/Texture.h"

namespace platform {

class Graphics {
 public:
  virtual ~Graphics() = default;

  static Graphics* current();
  static void setCurrent(Graphics* g);

  // Window pixels per stage unit at which pictures and text are rasterized.
  virtual double pixelScale() const = 0;

  // Loads a PNG, JPEG or SVG picture. SVGs are rasterized at `scale` pixels per unit, other
  // pictures are shown at their pixel size divided by `scale`. Throws std::runtime_error
  // naming the file when it cannot be read or decoded.
  virtual std::shared_ptr<BitmapData> loadPicture(const std::string& path, double scale) = 0;
  // The same, where the renderer may keep only the part of the picture that is not fully
  // transparent (BitmapData::drawn says where it lies): for large pictures that are mostly
  // empty, such as a background's foreground strip.
  virtual std::shared_ptr<BitmapData> loadTrimmedPicture(const std::string& path, double scale) {
    return loadPicture(path, scale);
  }

  // A trimmed picture that is never turned: where the stage is stretched more one way than
  // the other, rasterized at the window's own density on each axis instead of the larger one
  // on both (for backgrounds).
  virtual std::shared_ptr<BitmapData> loadUprightTrimmedPicture(const std::string& path, double scale) {
    return loadTrimmedPicture(path, scale);
  }
  // A picture whose texture waits: rasterized now (to the disk cache, else kept in memory) with
  // its size and region known, its texture null until makeTexture. For pictures shown only
  // now and then, whose textures need not be held in between.
  virtual std::shared_ptr<BitmapData> loadPictureLater(const std::string& path, double scale) {
    return loadPicture(path, scale);
  }
  // The same, but not rasterized now where the renderer can help it: rasterized off the frame
  // thread (as preparePicture does) while its size and region are known at once, for makeTexture
  // to read when it is first shown. For the pictures of a story scene's later layers.
  virtual std::shared_ptr<BitmapData> loadPictureAhead(const std::string& path, double scale) {
    return loadPictureLater(path, scale);
  }
  // Starts getting ready, off the frame thread, the picture a later load with the same
  // arguments will ask for (trim: loadTrimmedPicture; upright as well:
  // loadUprightTrimmedPicture), so that load finds it rasterized. Nothing by default.
  virtual void preparePicture(const std::string& /*path*/, double /*scale*/, bool /*trim*/ = false,
                              bool /*upright*/ = false) {}
  // Makes the texture of a picture from loadPictureLater or loadPictureAhead from its waiting
  // pixels (waiting, for the latter, until they are rasterized); each call
  // counts one use. dropTexture ends a use and lets the texture go once no use is left. Both
  // do nothing to other pictures.
  virtual void makeTexture(BitmapData&) {}
  virtual void dropTexture(BitmapData&) {}
  // After textures were let go of between frames: makes the driver let go of their memory at
  // once, where it would hold the ones the last frame drew until the next frame is drawn (a new
  // screen loads its pictures before that). Nothing by default.
  virtual void releaseFreedTextures() {}

  // Text in white on transparent, rasterized at `scale` pixels per unit; the size of the
  // result in stage units is the text block's size.
  virtual std::shared_ptr<BitmapData> rasterizeText(const TextStyle& style, const std::string& text,
                                                    double scale) = 0;

  // A texture from 32-bit RGBA pixels (bytes in the order R, G, B, A), row after row.
  virtual std::shared_ptr<Texture> createTexture(int width, int height, const uint8_t* rgba) = 0;
};

}  // namespace platform
