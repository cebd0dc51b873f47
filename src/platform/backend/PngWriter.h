#pragma once
// Writing a PNG file whose failure is never silent: the picture is encoded in memory first,
// then written whole or not at all by the safe writer of outputs (writeOutputFile), so a full
// disk, a size limit or a target that is not a regular file (a FIFO, a device, a link) is an
// error naming the file rather than a cut file, a blocked game or success.
#include <string>

struct SDL_Surface;

namespace platform {

// Throws std::runtime_error "cannot write the screenshot: <path>: <why>" on any failure.
void savePng(SDL_Surface* surface, const std::string& path);

}  // namespace platform
