#pragma once
// The session log that --record writes and --replay reads.
// A session log is a text file, one line per item:
//   wickfen-session 1
//   seed 1234                 the random seed the session ran with
//   level 3                   the global level --level started, or "level none"
//   levelfile 9f0c… /abs/x.json  only for --level-file: the text's hash (16 hex digits) and
//                             the file's absolute path (the rest of the line)
//   viewport 1280 768         the stage's pixel size when the session began
//   deathcue 15               engine steps from a loss to the restart (optional: a log that
//                             does not say was recorded when the restart came at once, 0)
//   speed 80                  the game speed in percent (70 to 100); absent: 100
//   calm 1                    flashes and shakes were softened (the player's setting); absent: 0
//   f 16 down 412.5 240 up 412.5 240   one line per display frame: the timer's advance in
//   f 17 key 32                        ms, then the frame's events in arrival order
//   end
// Events: down X Y, move X Y, up X Y (stage units), key CODE (platform::Key), activate,
// deactivate, resize W H (pixels), speed N (the game speed changed to N percent, before the
// frame's clock moved). Replaying the frames through a headless backend with the
// same seed, level and viewport repeats the session step for step.
#include "platform/OutputFile.h"
#include "platform/backend/FrameInput.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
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
  // Steps of the death cue the session was played with (PlayState::DEATH_CUE_STEPS); a log
  // read without the item has 0.
  static constexpr int DEFAULT_DEATH_CUE_STEPS = 15;
  static constexpr int MAX_DEATH_CUE_STEPS = 600;
  int deathCueSteps = DEFAULT_DEATH_CUE_STEPS;
  // The game speed and the softened flashes and shakes the session began with.
  unsigned speedPercent = 100;
  bool calm = false;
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
// The log goes to a temporary beside the file and takes the file's place at finish() only
// (platform::OutputStream), so a session cut short leaves what was there.
class SessionRecorder {
 public:
  SessionRecorder() = default;
  SessionRecorder(const SessionRecorder&) = delete;
  SessionRecorder& operator=(const SessionRecorder&) = delete;

  // False (with `error` naming the file) when it cannot be written: a target that is not a
  // regular file (a FIFO, a device, a link, a folder) is refused, never opened.
  bool open(const std::string& path, const SessionLog& header, std::string& error);
  void frame(const platform::FrameInput& frame);
  // Writes "end" and closes; false when any write failed.
  bool finish(std::string& error);
  bool isOpen() const { return _out.isOpen(); }

 private:
  platform::OutputStream _out;
};

// The hash a session log keeps of a --level-file text (64-bit FNV-1a).
uint64_t levelTextHash(std::string_view text);
