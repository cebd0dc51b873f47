#include "platform/display/Texture.h"

#include <cstddef>

namespace platform {

Texture::Rows Texture::findOpaqueRows(const uint8_t* rgba, int width, int height) {
  Rows best, run;
  for (int y = 0; y < height; ++y) {
    const uint8_t* a = rgba + static_cast<size_t>(y) * width * 4 + 3;
    bool full = true;
    for (int x = 0; x < width && full; ++x) full = a[x * 4] == 255;
    if (!full) {
      run = Rows{};
      continue;
    }
    if (run.empty()) run.first = y;
    run.last = y;
    if (run.last - run.first > best.last - best.first) best = run;
  }
  return best;
}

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
