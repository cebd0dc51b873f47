/*
 * Reads a figure file as text under the byte limit, turning a read fault into a thrown
 * FigureError.
 */
#include "platform/skeleton/FigureFile.h"

#include "platform/DataFile.h"
#include "platform/skeleton/FigureError.h"

namespace platform {

std::string readFigureFile(const std::string& path) {
  std::string text;
  if (FileFault fault = readDataFile(path, FIGURE_MAX_BYTES, text))
    throw FigureError(path, "file", fault.what);
  return text;
}

}  // namespace platform
