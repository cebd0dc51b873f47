#pragma once
// The error raised for bad figure data (skeleton data, texture-atlas descriptions, their
// files): it names the file (or the label given to in-memory text), the element within it
// and the problem, as "file: element: problem".
#include <stdexcept>
#include <string>

namespace platform {

class FigureError : public std::runtime_error {
 public:
  FigureError(std::string file, std::string element, const std::string& problem);

  const std::string& file() const { return _file; }
  // Where in the document, e.g. `armatures[0] "flor" / bones[2] "stem" / parent`;
  // "document" for the whole text, "file" for reading it.
  const std::string& element() const { return _element; }

 private:
  std::string _file;
  std::string _element;
};

}  // namespace platform
