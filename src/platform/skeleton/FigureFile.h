#pragma once
// Reading figure files. Every figure file goes through readFigureFile, so moving to another
// way of reading packaged data (SDL_RWops on phones) changes one function.
#include <cstddef>
#include <string>

namespace platform {

// Limits on figure documents, checked before any JSON tree is built.
inline constexpr std::size_t FIGURE_MAX_BYTES = 4u << 20;  // 4 MiB
inline constexpr int FIGURE_MAX_DEPTH = 32;                // nested objects and arrays

// The whole file as text. Throws FigureError naming the file when it cannot be read, is not a
// regular file or is larger than FIGURE_MAX_BYTES (platform::readDataFile).
std::string readFigureFile(const std::string& path);

}  // namespace platform
