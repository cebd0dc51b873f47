#include "platform/backend/Paths.h"

#include <SDL.h>

#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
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

std::string userDataDir(const std::string& xdgDataHome, const std::string& home, const std::string& passwdHome) {
  // Absolute, without trailing slashes ("/" becomes ""); empty when not absolute.
  auto base = [](std::string dir) {
    if (dir.empty() || dir.front() != '/') return std::optional<std::string>();
    while (!dir.empty() && dir.back() == '/') dir.pop_back();
    return std::optional<std::string>(dir);
  };
  // The XDG rules: a relative XDG_DATA_HOME is ignored. A relative home is no place either.
  if (auto xdg = base(xdgDataHome)) return *xdg + "/Wickfen/wickfen";
  for (const std::string& h : {home, passwdHome})
    if (auto dir = base(h)) return *dir + "/.local/share/Wickfen/wickfen";
  return {};
}

std::string findSaveDir(const std::string& override) {
  if (!override.empty()) return override;
#if !defined(_WIN32) && !defined(__APPLE__) && !defined(__ANDROID__)
  // As SDL_GetPrefPath, but without following a relative XDG_DATA_HOME, and with the user
  // database's home folder when HOME is not set (a service, a cron job, `env -i`).
  auto env = [](const char* name) {
    const char* v = SDL_getenv(name);
    return v ? std::string(v) : std::string();
  };
  std::string passwdHome;
  if (env("HOME").empty()) {
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buf(16384);
    if (::getpwuid_r(::geteuid(), &entry, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir)
      passwdHome = found->pw_dir;
  }
  return userDataDir(env("XDG_DATA_HOME"), env("HOME"), passwdHome);
#else
  char* p = SDL_GetPrefPath("Wickfen", "wickfen");
  if (!p) return {};
  std::string s = p;
  SDL_free(p);
  if (!s.empty() && s.back() == '/') s.pop_back();
  return s;
#endif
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
