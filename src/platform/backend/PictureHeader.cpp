#include "platform/backend/PictureHeader.h"

namespace platform {

namespace {

std::uint32_t bigEndian(std::string_view d, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i)
    v = (v << 8) | static_cast<unsigned char>(d[at + static_cast<std::size_t>(i)]);
  return v;
}

std::optional<PixelSize> jpegSize(std::string_view d) {
  std::size_t i = 2;  // after SOI
  while (i + 4 <= d.size()) {
    if (static_cast<unsigned char>(d[i]) != 0xFF) return std::nullopt;
    const unsigned char marker = static_cast<unsigned char>(d[i + 1]);
    if (marker == 0xFF) {  // fill byte
      ++i;
      continue;
    }
    const std::uint32_t length = bigEndian(d, i + 2, 2);
    // Start of frame: every SOFn but DHT (C4), JPG (C8) and DAC (CC).
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (i + 9 > d.size()) return std::nullopt;
      return PixelSize{bigEndian(d, i + 7, 2), bigEndian(d, i + 5, 2)};
    }
    if (length < 2) return std::nullopt;
    i += 2 + length;
  }
  return std::nullopt;
}

}  // namespace

std::optional<PixelSize> pictureHeaderSize(std::string_view d) {
  if (d.starts_with("\x89PNG\r\n\x1a\n")) {
    // The IHDR chunk comes first: length, "IHDR", width, height.
    if (d.size() < 24 || d.substr(12, 4) != "IHDR") return std::nullopt;
    return PixelSize{bigEndian(d, 16, 4), bigEndian(d, 20, 4)};
  }
  if (d.starts_with("\xFF\xD8")) return jpegSize(d);
  return std::nullopt;
}

}  // namespace platform
