/*
 * Composes the message first, as the base is initialised before file and element are moved.
 */
#include "platform/skeleton/FigureError.h"

namespace platform {

FigureError::FigureError(std::string file, std::string element, const std::string& problem)
    : std::runtime_error(file + ": " + element + ": " + problem),
      _file(std::move(file)),
      _element(std::move(element)) {}

}  // namespace platform
