#pragma once
// Reading back what a screenshot wrote.
#include <cstdint>
#include <filesystem>
#include <utility>

namespace testsupport {

// Width and height from a PNG's IHDR chunk, or {0, 0} when the file is not a PNG.
std::pair<uint32_t, uint32_t> pngSize(const std::filesystem::path& file);

}  // namespace testsupport
