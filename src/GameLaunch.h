#pragma once
// Running the game from the command line: the game's own flags on top of the backend's
// (--level N, --record FILE, --replay FILE), the session log that --record writes and
// --replay reads, and runGame, which builds the backend and the game and runs them.
//
// A session log is a text file, one line per item:
//   wickfen-session 1
//   seed 1234                 the random seed the session ran with
//   level 3                   the global level --level started, or "level none"
//   levelfile 9f0c… /abs/x.json  only for --level-file: the text's hash (16 hex digits) and
//                             the file's absolute path (the rest of the line)
//   viewport 1280 768         the stage's pixel size when the session began
//   f 16 down 412.5 240 up 412.5 240   one line per display frame: the timer's advance in
//   f 17 key 32                        ms, then the frame's events in arrival order
//   end
// Events: down X Y, move X Y, up X Y (stage units), key CODE (platform::Key), activate,
// deactivate, resize W H (pixels). Replaying the frames through a headless backend with the
// same seed, level and viewport repeats the session step for step.
#include "platform/backend/FrameInput.h"
#include "platform/backend/Options.h"
#include "platform/display/DisplayObject.h"

#include <cstdint>
#include <fstream>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct SessionLog {
  static constexpr const char* MAGIC = "wickfen-session";
  static constexpr int VERSION = 1;
  // Limits of a log that is read; far beyond any real session (an hour is about 10 MB).
  static constexpr std::size_t MAX_BYTES = std::size_t{64} << 20;
  static constexpr std::size_t MAX_LINE_BYTES = std::size_t{1} << 20;
  static constexpr std::size_t MAX_EVENTS_PER_FRAME = 4096;
  // Ten hours at 60 frames a second, and a hundred events a second over them: a log that
  // reads within these costs a few hundred bytes a second of play in memory.
  static constexpr std::size_t MAX_FRAMES = 2'160'000;
  static constexpr std::size_t MAX_EVENTS = 3'600'000;
  static constexpr uint32_t MAX_DELTA_MS = 3'600'000;
  static constexpr double MAX_COORDINATE = 1e6;

  uint64_t seed = 0;
  std::optional<int> level;
  // --level-file sessions: the level file (absolute) and the FNV-1a hash of its text, so a
  // replay of a changed file is refused rather than played differently.
  std::string levelFile;
  uint64_t levelFileHash = 0;
  int viewportWidth = 0;
  int viewportHeight = 0;
  std::vector<platform::FrameInput> frames;

  // The header lines (everything before the first frame).
  std::string header() const;
  // One frame's line, without the line break.
  static std::string frameLine(const platform::FrameInput& frame);
  // The whole log as text.
  std::string toText() const;
};

// Reads and checks a whole log. On any fault returns empty with `error` naming the file and,
// for faults of a line, the line ("log.txt:12: ..."): a missing or oversized file, a wrong
// first line, a missing or repeated header item, an unknown event, a value that is no number
// or out of range, text after "end", a log without "end".
std::optional<SessionLog> readSessionLog(const std::string& path, std::string& error);
// The same on text already in memory; `name` stands for the file in errors.
std::optional<SessionLog> parseSessionLog(const std::string& text, const std::string& name,
                                          std::string& error);

// Writes a log as the session runs: the header at open, a line per frame, "end" at finish.
class SessionRecorder {
 public:
  SessionRecorder() = default;
  SessionRecorder(const SessionRecorder&) = delete;
  SessionRecorder& operator=(const SessionRecorder&) = delete;
  ~SessionRecorder();

  // False (with `error`) when the file cannot be written.
  bool open(const std::string& path, const SessionLog& header, std::string& error);
  void frame(const platform::FrameInput& frame);
  // Writes "end" and closes; false when any write failed.
  bool finish(std::string& error);
  bool isOpen() const { return _out.is_open(); }

 private:
  std::ofstream _out;
  std::string _path;
};

// Once the root has made its first screen, starts `level` as the level selection would
// (PlayState::startLevel), at the first frame with a state: the same frame of a session each
// time, so a replay starts it exactly where the recording did. Keep it alive while it waits.
class LevelStarter {
 public:
  explicit LevelStarter(int level);

 private:
  std::shared_ptr<platform::DisplayObject> _node;
  bool _done = false;
};

// Once the root has made its first screen, starts story scene `number` (storyScene: 1 to 5
// the intros, each followed by the first level of its chapter, 6 the ending, 7 the credits) as
// the game would reach it. Keep it alive while it waits.
class SceneStarter {
 public:
  explicit SceneStarter(int number);

 private:
  std::shared_ptr<platform::DisplayObject> _node;
  bool _done = false;
};

// The game's flags and what they say.
struct LaunchOptions {
  platform::Options platform;
  // --level N: start global level N (0 to 59) at once instead of the first screen.
  std::optional<int> level;
  // --level-file FILE: play the level in FILE at once, as level --level N (default 0: its
  // world's look and the number shown), on a save folder of its own unless --save-dir is given.
  std::string levelFile;
  // --scene N: start story scene N (1 to 7) at once instead of the first screen.
  std::optional<int> scene;
  // --dev: the development screen first instead of the maker splash.
  bool devScreen = false;
  // --stretch: exact fit at every window shape.
  bool stretch = false;
  // --record FILE: write the session's input log.
  std::string recordFile;
  // --replay FILE: play a log back, print one result line and exit: in a window at the game's
  // own pace, or with --headless as fast as the machine allows.
  std::string replayFile;
  // --sound-log FILE (headless runs): write what the session started and stopped, with the
  // times, for `wickfen-synth --mix` to render (platform::SoundLog).
  std::string soundLogFile;
  // --frame-stats: print what the run cost on stderr when it ends (platform::FrameStats).
  bool frameStats = false;
  // Headless runs (not replays): input to deliver with the given frames (counted from 0), as
  // HeadlessBackend::schedule does. For tools and tests; no flag sets it.
  std::vector<std::pair<int, platform::InputEvent>> script;
};

// The flags to hand to platform::parseOptions (and platform::usage) beside the backend's.
const std::vector<platform::ExtraFlag>& gameFlags();
// Gives the game flags in `options` their meaning; empty with `error` for a bad value or a
// combination that makes no sense (--record with --replay, --level or --level-file with
// --replay).
std::optional<LaunchOptions> launchOptions(const platform::Options& options, std::string& error);

// Exit codes of runGame.
inline constexpr int LAUNCH_OK = 0;
inline constexpr int LAUNCH_FAILED = 1;   // no data, no font, a log that cannot be written, a
                                          // fault in the data found by the loading screen, a bad
                                          // level file
inline constexpr int LAUNCH_BAD_LOG = 2;  // --replay of a log that cannot be read

// Finds the data, font and save folder, builds the backend (window, or headless with
// --headless) and the game, starts --level's level or --scene's scene, records or
// replays, writes
// --screenshot, and takes the game down before the backend. A replay prints
//   result: level=N complete=yes|no apples=A rabbits=R flowers=C/T steps=S
// on `out` (the last level run of the session; level=none when no level ran).
int runGame(const LaunchOptions& options, std::ostream& out, std::ostream& err);

// The result line of the session so far (see runGame).
std::string resultLine();

// The hash a session log keeps of a --level-file text (64-bit FNV-1a).
uint64_t levelTextHash(std::string_view text);
