// The SVG size reader on any text: a size it reads is finite and positive, so the loader can
// turn it into pixels.
#include "FuzzCheck.h"
#include "platform/backend/SvgSize.h"

#include <cmath>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto s = platform::readSvgSize(std::string_view(reinterpret_cast<const char*>(data), size));
  if (s) FUZZ_CHECK(std::isfinite(s->width) && std::isfinite(s->height) && s->width > 0 && s->height > 0);
  return 0;
}
