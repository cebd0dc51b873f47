#pragma once
// Writing a PNG file whose failure is never silent: the picture is encoded in memory first,
// then written with every write and the close checked, so a full disk or a device that takes
// nothing (/dev/full) is an error naming the file rather than a cut file and success.
#include <string>

struct SDL_Surface;

namespace platform {

// Throws std::runtime_error "<path>: cannot write the screenshot: <why>" on any failure.
void savePng(SDL_Surface* surface, const std::string& path);

}  // namespace platform
