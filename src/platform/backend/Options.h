#pragma once
// The command line of the wickfen executable.
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct Options {
  bool help = false;
  bool headless = false;
  int frames = 0;  // 0: not given
  std::string screenshot;
  int width = 1280, height = 768;  // window points, or headless pixels
  std::string saveDir;
  std::string dataDir;

  // Frames to run: --frames when given; else 60 headless (a headless run must end), else
  // until the window closes (0).
  int framesToRun() const { return frames > 0 ? frames : headless ? 60 : 0; }
};

// Largest --size side accepted.
inline constexpr int MAX_WINDOW_SIDE = 16384;

// Parses the arguments after the program name. Flags take their value as the next argument or
// after '=' (--frames=60). On a bad command line returns empty with the reason in `error`.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);

// The --help text, naming the program as `program`.
std::string usage(const std::string& program);

}  // namespace platform
