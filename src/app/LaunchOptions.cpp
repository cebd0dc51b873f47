/*
 * Lists the game's command-line flags and turns their parsed values into a LaunchOptions. The
 * names in gameFlags are looked up again as plain strings in launchOptions, so a flag's spelling
 * must agree in both places. Values with a range are checked as they are read, and most clashes
 * between flags after that. The first fault fills the error text and gives an empty result, so a
 * caller sees one message at a time.
 */
#include "app/LaunchOptions.h"

#include "app/Defines.h"
#include "app/ParseNumber.h"
#include "states/StoryScenes.h"

namespace {

// The help text of --level spells its range out as 0 to 59 and does not follow this constant.
constexpr int kLevelCount = Defines::WORLD_COUNT * Defines::LEVELS_PER_WORLD;

std::optional<int> parseLevelFlag(const std::string& v) { return parseWhole<int>(v, 0, kLevelCount - 1); }

}  // namespace

const std::vector<platform::ExtraFlag>& gameFlags() {
  // Built on the first call and kept, so the returned reference stays valid for later callers.
  static const std::vector<platform::ExtraFlag> flags{
      {"--level", platform::ExtraFlag::Arity::One,
       "--level N           start global level N (0 to 59) at once"},
      {"--level-file", platform::ExtraFlag::Arity::One,
       "--level-file FILE   play the level in FILE at once (as level --level N, default 0)"},
      {"--scene", platform::ExtraFlag::Arity::One,
       "--scene N           start story scene N at once: 1-5 the intros, 6 the ending, 7 the credits"},
      {"--record", platform::ExtraFlag::Arity::One,
       "--record FILE       write the session's input log to FILE"},
      {"--sound-log", platform::ExtraFlag::Arity::One,
       "--sound-log FILE    (with --headless) write the session's sounds and their times to FILE, for "
       "wickfen-synth --mix"},
      {"--replay", platform::ExtraFlag::Arity::One,
       "--replay FILE       play an input log back in the window (with --headless: at full speed), print its "
       "result and exit"},
      {"--force", platform::ExtraFlag::Arity::None,
       "--force             replace a read-only file given to --record, --screenshot or --sound-log"},
      {"--frame-stats", platform::ExtraFlag::Arity::None,
       "--frame-stats       at the end print frames run and drawn, their rate, CPU use, textures held, median and longest frames"},
      {"--dev", platform::ExtraFlag::Arity::None,
       "--dev               start on the development screen instead of the maker splash"},
      {"--stretch", platform::ExtraFlag::Arity::None,
       "--stretch           stretch the stage to every window shape (no bars outside 5:3 to 16:9)"},
  };
  return flags;
}

std::optional<LaunchOptions> launchOptions(const platform::Options& options, std::string& error) {
  LaunchOptions o;
  o.platform = options;
  // A null pointer means the flag was not given and leaves the level empty. A flag that is there
  // without a value is reported like a bad number.
  if (const auto* v = options.values("--level")) {
    auto level = v->empty() ? std::nullopt : parseLevelFlag(v->front());
    if (!level) {
      error = "--level wants a global level index, 0 to " + std::to_string(kLevelCount - 1) + ", not '" +
              (v->empty() ? std::string() : v->front()) + "'";
      return std::nullopt;
    }
    o.level = level;
  }
  // Only the path is taken here; runGame reads and checks the level itself.
  if (const auto* v = options.values("--level-file"); v && !v->empty()) o.levelFile = v->front();
  if (const auto* v = options.values("--scene")) {
    auto scene = v->empty() ? std::nullopt : parseWhole<int>(v->front(), 1, STORY_SCENE_COUNT);
    if (!scene) {
      error = "--scene wants a story scene, 1 to " + std::to_string(STORY_SCENE_COUNT) + ", not '" +
              (v->empty() ? std::string() : v->front()) + "'";
      return std::nullopt;
    }
    o.scene = scene;
  }
  // Each of the two makes playOn create a starter, so both together would name two things to show
  // first.
  if (o.scene && o.level) {
    error = "--scene and --level cannot be used together";
    return std::nullopt;
  }
  o.devScreen = options.has("--dev");
  o.frameStats = options.has("--frame-stats");
  o.force = options.has("--force");
  o.stretch = options.has("--stretch");
  if (const auto* v = options.values("--record"); v && !v->empty()) o.recordFile = v->front();
  if (const auto* v = options.values("--replay"); v && !v->empty()) o.replayFile = v->front();
  if (const auto* v = options.values("--sound-log"); v && !v->empty()) o.soundLogFile = v->front();
  // runGame writes the sound log only in its headless branches, so in a window the flag would have
  // no effect.
  if (!o.soundLogFile.empty() && !options.headless) {
    error = "--sound-log needs --headless (a window plays its sounds aloud instead)";
    return std::nullopt;
  }
  // The replay branch of runGame never opens the recorder, so no log would be written.
  if (!o.recordFile.empty() && !o.replayFile.empty()) {
    error = "--record and --replay cannot be used together";
    return std::nullopt;
  }
  if (o.level && !o.replayFile.empty()) {
    error = "--level cannot be used with --replay: the log names its level";
    return std::nullopt;
  }
  // The path ends up in the header of a recorded session. An empty path passes this test.
  if (o.levelFile.find_first_of("\r\n") != std::string::npos) {
    error = "--level-file wants a path without line breaks";
    return std::nullopt;
  }
  if (!o.levelFile.empty() && !o.replayFile.empty()) {
    error = "--level-file cannot be used with --replay: the log names its level file";
    return std::nullopt;
  }
  // runGame turns a level file without --level into level 0, so this is the same clash as --scene
  // with --level.
  if (o.scene && !o.levelFile.empty()) {
    error = "--scene and --level-file cannot be used together";
    return std::nullopt;
  }
  // playOn would start the scene whatever the log says, and the logged input would then meet
  // another screen than the recorded one.
  if (o.scene && !o.replayFile.empty()) {
    error = "--scene cannot be used with --replay";
    return std::nullopt;
  }
  return o;
}
