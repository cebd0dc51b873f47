#include "platform/display/Texture.h"

namespace platform {

std::shared_ptr<BitmapData> BitmapData::whole(std::shared_ptr<Texture> texture, double pixelScale) {
  auto d = std::make_shared<BitmapData>();
  double s = pixelScale > 0 ? pixelScale : 1;
  d->region = {0, 0, static_cast<double>(texture->width()), static_cast<double>(texture->height())};
  d->width = texture->width() / s;
  d->height = texture->height() / s;
  d->texture = std::move(texture);
  return d;
}

}  // namespace platform
