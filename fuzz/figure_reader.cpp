// The skeleton reader on any text: it accepts the text or throws a FigureError that names the
// file; nothing else escapes.
#include "FuzzCheck.h"
#include "platform/skeleton/FigureError.h"
#include "platform/skeleton/SkeletonData.h"

#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    auto skeleton = platform::SkeletonData::parse(std::string_view(reinterpret_cast<const char*>(data), size),
                                                  "fuzz.json");
    FUZZ_CHECK(skeleton != nullptr);
  } catch (const platform::FigureError& e) {
    FUZZ_CHECK(e.file() == "fuzz.json");
    FUZZ_CHECK(std::string(e.what()).find("fuzz.json") != std::string::npos);
  }
  return 0;
}
