#pragma once
// The pixel size a PNG or JPEG file declares in its header, read without decoding, so that a
// small file declaring a huge picture is refused before the decoder allocates for it.
#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

struct PixelSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// The size from a PNG's IHDR chunk or a JPEG's first frame header; empty for other formats
// or a header cut short.
std::optional<PixelSize> pictureHeaderSize(std::string_view data);

}  // namespace platform
