#pragma once
// The command line of the wickfen executable.
#include <optional>
#include <string>
#include <vector>

namespace platform {

// A flag that a layer above the platform understands (--level N, --check-levels FILES...).
// The platform only collects it; its owner gives it meaning.
struct ExtraFlag {
  enum class Arity { None, One, Rest };  // no value, one value, every argument after it
  std::string name;                       // with the dashes: "--level"
  Arity arity = Arity::None;
  std::string help;  // one line for --help, e.g. "--level N         start global level N"
};

struct Options {
  bool help = false;
  bool headless = false;
  int frames = 0;  // 0: not given
  std::string screenshot;
  int width = 1280, height = 768;  // window points, or headless pixels
  std::string saveDir;
  std::string dataDir;
  bool demo = false;   // show the display demo scene instead of the game
  bool debug = false;  // draw collision bounds, click areas and the death line
  // Extra flags in the order given, each with its values.
  std::vector<std::pair<std::string, std::vector<std::string>>> extra;

  bool has(const std::string& flag) const;
  // The values of an extra flag, or null when it was not given.
  const std::vector<std::string>* values(const std::string& flag) const;

  // Frames to run: --frames when given; else 60 headless (a headless run must end), else
  // until the window closes (0).
  int framesToRun() const { return frames > 0 ? frames : headless ? 60 : 0; }
};

// Largest window side a session log or a resize may hold.
inline constexpr int MAX_WINDOW_SIDE = 16384;
// The sizes --size accepts: what the game can draw. Below a fifth of the 800 x 480 stage
// nothing is legible; above 8192 x 4915 the largest pictures, rasterized at the window's pixel
// scale, pass the renderer's 16384 pixels on a side and the levels cannot be shown.
inline constexpr int MIN_SIZE_WIDTH = 160, MIN_SIZE_HEIGHT = 96;
inline constexpr int MAX_SIZE_WIDTH = 8192, MAX_SIZE_HEIGHT = 4915;

// Parses the arguments after the program name. Flags take their value as the next argument or
// after '=' (--frames=60). On a bad command line returns empty with the reason in `error`.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error,
                                    const std::vector<ExtraFlag>& extras = {});

// The --help text, naming the program as `program`.
std::string usage(const std::string& program, const std::vector<ExtraFlag>& extras = {});

}  // namespace platform
