// The texture-atlas reader on any text: it accepts the text or throws a FigureError that names
// the file; nothing else escapes.
#include "FuzzCheck.h"
#include "platform/skeleton/FigureError.h"
#include "platform/skeleton/TextureAtlas.h"

#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    platform::AtlasDescription::parse(std::string_view(reinterpret_cast<const char*>(data), size),
                                      "fuzz-atlas.json");
  } catch (const platform::FigureError& e) {
    FUZZ_CHECK(e.file() == "fuzz-atlas.json");
    FUZZ_CHECK(std::string(e.what()).find("fuzz-atlas.json") != std::string::npos);
  }
  return 0;
}
