#pragma once
// A picture node: one region of a texture, drawn at its stage size from its top-left corner.
#include <memory>

#include "platform/display/DisplayObject.h"
#include "platform/display/Texture.h"

namespace platform {

class Bitmap : public DisplayObject {
 public:
  explicit Bitmap(std::shared_ptr<BitmapData> data = nullptr, bool smoothing = true);

  const std::shared_ptr<BitmapData>& bitmapData() const { return _data; }
  void setBitmapData(std::shared_ptr<BitmapData> data) { _data = std::move(data); }
  bool smoothing() const { return _smoothing; }
  void setSmoothing(bool s) { _smoothing = s; }

  Rect contentBounds() const override;

 protected:
  void renderContent(RenderList& out, const Matrix& world, const ColorMod& color) const override;

 private:
  std::shared_ptr<BitmapData> _data;
  bool _smoothing;
};

}  // namespace platform
