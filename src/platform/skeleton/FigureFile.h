#pragma once
// Reading figure files. Every figure file goes through readFigureFile, so moving to another
// way of reading packaged data (SDL_RWops on phones) changes one function.
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

namespace platform {

// Limits on figure documents, checked before any JSON tree is built.
inline constexpr std::size_t FIGURE_MAX_BYTES = 4u << 20;  // 4 MiB
inline constexpr int FIGURE_MAX_DEPTH = 32;                // nested objects and arrays

// The whole file as text. Throws FigureError naming the file when it cannot be read, is not a
// regular file or is larger than FIGURE_MAX_BYTES (platform::readDataFile).
std::string readFigureFile(const std::string& path);

// What a kind of figure file parses into, kept per path for the process: a file whose bytes
// are those of an earlier read is not parsed again (every game of a process builds its
// figures from one parse). A file that fails to parse leaves nothing behind. `Parsed` must be
// safe to hand out again: a value, or a pointer to data nobody changes.
template <class Parsed>
class ParsedFigureFiles {
 public:
  // The file at `path`, read, and parsed by `parse(text, path)` unless parsed before.
  template <class Parse>
  Parsed read(const std::string& path, Parse parse) {
    std::string text = readFigureFile(path);
    {
      std::lock_guard lock(_lock);
      auto it = _byPath.find(path);
      if (it != _byPath.end() && it->second.first == text) return it->second.second;
    }
    Parsed parsed = parse(text, path);
    std::lock_guard lock(_lock);
    ++_parses;
    _byPath.insert_or_assign(path, std::pair<std::string, Parsed>(std::move(text), parsed));
    return parsed;
  }
  // How many reads parsed their file.
  int parses() const {
    std::lock_guard lock(_lock);
    return _parses;
  }

 private:
  mutable std::mutex _lock;
  std::unordered_map<std::string, std::pair<std::string, Parsed>> _byPath;
  int _parses = 0;
};

}  // namespace platform
