#include "platform/backend/Paths.h"

#include <SDL.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace platform {

namespace {

bool isDir(const std::string& p) {
  std::error_code ec;
  return !p.empty() && std::filesystem::is_directory(p, ec);
}

bool isFile(const std::string& p) {
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec);
}

std::string basePath() {
  char* b = SDL_GetBasePath();
  if (!b) return {};
  std::string s = b;
  SDL_free(b);
  return s;
}

}  // namespace

std::string findDataDir(const std::string& override) {
  if (!override.empty()) return isDir(override) ? override : std::string();
  std::vector<std::string> candidates;
  // An installed game (bin/wickfen beside share/wickfen) reads what was installed with it,
  // even where the tree it was built from still exists; a game in its build tree finds no
  // share/wickfen beside it and reads the source tree's data.
  std::string base = basePath();
  if (!base.empty()) {
    candidates.push_back(base + "../share/wickfen");
    candidates.push_back(base + "share/wickfen");
  }
#ifdef WICKFEN_SOURCE_DATA_DIR
  candidates.push_back(WICKFEN_SOURCE_DATA_DIR);
#endif
  for (const auto& c : candidates)
    if (isDir(c)) {
      // Named plainly in messages: ".../bin/../share/wickfen" as ".../share/wickfen".
      std::string plain = std::filesystem::path(c).lexically_normal().string();
      if (plain.size() > 1 && plain.back() == '/') plain.pop_back();
      return plain;
    }
  return {};
}

std::string findFontFile(const std::string& dataDir) {
  const std::string name = "Quicksand-Bold.ttf";
  std::vector<std::string> candidates;
  // The data folder's own copy first (an installed game's), then the build tree's.
  if (!dataDir.empty()) candidates.push_back(dataDir + "/fonts/" + name);
#ifdef WICKFEN_BUILD_FONT_DIR
  candidates.push_back(std::string(WICKFEN_BUILD_FONT_DIR) + "/" + name);
#endif
  candidates.push_back("/usr/share/fonts/truetype/quicksand/" + name);
  for (const auto& c : candidates)
    if (isFile(c)) return c;
  return {};
}

std::string findSaveDir(const std::string& override) {
  if (!override.empty()) return override;
  char* p = SDL_GetPrefPath("Wickfen", "wickfen");
  if (!p) return {};
  std::string s = p;
  SDL_free(p);
  if (!s.empty() && s.back() == '/') s.pop_back();
  return s;
}

std::string findCacheDir() {
  auto env = [](const char* name) {
    const char* v = SDL_getenv(name);
    return v && *v ? std::string(v) : std::string();
  };
  if (std::string own = env("WICKFEN_CACHE_DIR"); !own.empty()) return own;
  if (std::string xdg = env("XDG_CACHE_HOME"); !xdg.empty() && xdg.front() == '/') return xdg + "/wickfen";
#if !defined(_WIN32) && !defined(__APPLE__) && !defined(__ANDROID__)
  if (std::string home = env("HOME"); !home.empty()) return home + "/.cache/wickfen";
#endif
  char* p = SDL_GetPrefPath("Wickfen", "wickfen");
  if (!p) return {};
  std::string s = p;
  SDL_free(p);
  return s + "cache";
}

}  // namespace platform
