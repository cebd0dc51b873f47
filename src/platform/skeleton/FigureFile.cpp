#include "platform/skeleton/FigureFile.h"

#include "platform/skeleton/FigureError.h"

#include <fstream>

namespace platform {

std::string readFigureFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw FigureError(path, "file", "cannot be opened");
  in.seekg(0, std::ios::end);
  std::streamoff size = in.tellg();
  if (size < 0) throw FigureError(path, "file", "cannot be read");
  if (static_cast<unsigned long long>(size) > FIGURE_MAX_BYTES)
    throw FigureError(path, "file", "is larger than 4 MiB");
  in.seekg(0, std::ios::beg);
  std::string text(static_cast<size_t>(size), '\0');
  if (size > 0 && !in.read(text.data(), size)) throw FigureError(path, "file", "cannot be read");
  return text;
}

}  // namespace platform
