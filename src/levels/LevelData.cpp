/*
 * Formats level faults as text: a line position wins over a field path, and no faults give an
 * empty string.
 */
#include "levels/LevelData.h"

std::string LevelError::toString() const {
  if (line > 0) return file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + message;
  if (!path.empty()) return file + ": " + path + ": " + message;
  return file + ": " + message;
}

std::string LevelResult::describe() const {
  std::string out;
  for (const LevelError& e : errors) out += e.toString() + "\n";
  return out;
}
