/*
 * Turns the command line into launch options, then runs one session in a window or headless, fresh
 * or replayed from a log. launchOptions checks the flags and runGame sets up the data, level file,
 * save folder and seed before a backend is made. playOn then puts the game on that backend's stage
 * and takes it down again. A session log is text: SessionRecorder writes it frame by frame through
 * SessionLog, and LogReader reads it back strictly, so writer and reader must change together. The
 * starters wait for the game's first state before switching to the level or scene asked for.
 */
#include "GameLaunch.h"

#include "platform/DataFile.h"

#include "Defines.h"
#include "GameDataLoad.h"
#include "Main.h"
#include "engine/QBGlobals.h"
#include "levels/LevelCheck.h"
#include "levels/WorldData.h"
#include "platform/Random.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/SoundLog.h"
#include "platform/audio/SoundManager.h"
#include "platform/backend/FrameStats.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/backend/PictureDiskCache.h"
#include "platform/backend/Paths.h"
#include "platform/backend/WindowBackend.h"
#include "platform/display/Stage.h"
#include "platform/store/Store.h"
#include "platform/tween/Tweens.h"
#include "states/PlayState.h"
#include "states/Preloader.h"
#include "states/StoryScenes.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>
#include <string_view>
#include <system_error>

namespace {

using platform::FrameInput;
using platform::InputEvent;

// Levels are numbered across the worlds from 0, so world w begins at w * LEVELS_PER_WORLD and the
// last valid index is kLevelCount - 1.
constexpr int kLevelCount = Defines::WORLD_COUNT * Defines::LEVELS_PER_WORLD;

// --- Writing ---

std::string number(double v) {
  // to_chars without a precision gives the shortest text that reads back to the same double,
  // whatever the locale, so a replay gets the very coordinates that were recorded. 20.5 is written
  // as 20.5, with no padding or rounding.
  std::array<char, 64> buf{};
  auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), v);
  return ec == std::errc() ? std::string(buf.data(), end) : std::string("0");
}

// --- Reading ---

// Splits into `out` (cleared; its room is kept from line to line).
void splitFields(std::string_view line, std::vector<std::string_view>& out) {
  // The fields are views into `line`, so they hold only as long as the log's text does. Empty
  // fields are kept: "a  b" gives "a", "" and "b", and a blank line gives one empty field, which
  // lets the caller refuse stray spaces and blank lines.
  out.clear();
  size_t start = 0;
  while (true) {
    size_t sp = line.find(' ', start);
    out.push_back(line.substr(start, sp == std::string_view::npos ? std::string_view::npos : sp - start));
    if (sp == std::string_view::npos) break;
    start = sp + 1;
  }
}

// Frame lines ("f ...") in a log's text, counted before any is read.
size_t countFrameLines(std::string_view text) {
  // The first line has no line break before it and is tested apart. "f 16\nf 16\n" counts 1 for
  // the start and 1 for the "\nf " inside, so 2.
  size_t n = text.starts_with("f ") ? 1 : 0;
  for (size_t at = text.find("\nf "); at != std::string_view::npos; at = text.find("\nf ", at + 1)) ++n;
  return n;
}

// Accepts a number only when it takes up the whole text: "12x", "", "+5" and " 5" are refused, as
// is a value too big for T. Both bounds belong to the range, so lo and hi themselves pass.
template <class T>
std::optional<T> parseWhole(std::string_view s, T lo, T hi) {
  T v{};
  if (s.empty() || s.front() == '+') return std::nullopt;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || v < lo || v > hi) return std::nullopt;
  return v;
}

// from_chars also reads "inf" and "nan", hence the test for a finite value. The limit holds on
// both sides of zero, and the number must fill the whole field, as in parseWhole.
std::optional<double> parseCoordinate(std::string_view s) {
  double v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v) ||
      std::fabs(v) > SessionLog::MAX_COORDINATE)
    return std::nullopt;
  return v;
}

// Reads one log from top to bottom and stops at the first fault, leaving its message in the
// caller's error string. The name and the error are held by reference, so both must outlive the
// reader.
class LogReader {
 public:
  LogReader(const std::string& name, std::string& error) : _name(name), _error(error) {}

  // Returns false so that the bool readers below can report and leave in one statement. read()
  // returns an optional instead, so it calls this and then returns nullopt itself.
  bool fail(int line, const std::string& message) {
    _error = _name + ":" + std::to_string(line) + ": " + message;
    return false;
  }

  std::optional<SessionLog> read(const std::string& text) {
    if (text.size() > SessionLog::MAX_BYTES) {
      _error = _name + ": larger than " + std::to_string(SessionLog::MAX_BYTES >> 20) + " MiB";
      return std::nullopt;
    }
    // The frames are counted and their room made at once: no growth doubling the memory of a
    // long log, and a log of more frames than any session has is refused before it is read.
    const size_t frameLines = countFrameLines(text);
    if (frameLines > SessionLog::MAX_FRAMES) {
      _error = _name + ": more than " + std::to_string(SessionLog::MAX_FRAMES) + " frames";
      return std::nullopt;
    }
    // Filled in as the lines are read, but handed out only after the 'end' line has been seen, so
    // a caller never gets half a log.
    SessionLog log;
    log.frames.reserve(frameLines);
    size_t events = 0;
    std::vector<std::string_view> f;
    bool haveSeed = false, haveLevel = false, haveViewport = false, ended = false;
    std::string_view rest(text);
    int lineNo = 0;
    while (!rest.empty()) {
      size_t nl = rest.find('\n');
      if (nl == std::string_view::npos) {
        // lineNo still counts the finished lines here, so the broken line is the next one. Without
        // this check a log cut in the middle of a number could pass for one with a smaller number.
        fail(lineNo + 1, "the last line has no line break");
        return std::nullopt;
      }
      std::string_view line = rest.substr(0, nl);
      rest.remove_prefix(nl + 1);
      ++lineNo;
      // Tested before the split, so one huge line cannot fill the field list.
      if (line.size() > SessionLog::MAX_LINE_BYTES) {
        fail(lineNo, "line longer than " + std::to_string(SessionLog::MAX_LINE_BYTES) + " bytes");
        return std::nullopt;
      }
      // Comes before every other reading of the line, so after 'end' even a blank line is refused.
      if (ended) {
        fail(lineNo, "text after 'end'");
        return std::nullopt;
      }
      // The level file's path is the rest of its line, spaces and all.
      if (line.starts_with("levelfile ") || line == "levelfile") {
        if (!log.frames.empty()) {
          fail(lineNo, "'levelfile' after the first frame");
          return std::nullopt;
        }
        if (!log.levelFile.empty()) {
          fail(lineNo, "'levelfile' given twice");
          return std::nullopt;
        }
        // Handled ahead of splitFields, because a path may hold two spaces in a row or end in one,
        // which the empty-field check below would refuse.
        if (!readLevelFileItem(line, lineNo, log)) return std::nullopt;
        continue;
      }
      splitFields(line, f);
      for (std::string_view field : f)
        if (field.empty()) {
          fail(lineNo, "empty field (fields are separated by one space)");
          return std::nullopt;
        }
      if (lineNo == 1) {
        if (f.size() != 2 || f[0] != SessionLog::MAGIC) {
          fail(1, std::string("not a session log: the first line must be '") + SessionLog::MAGIC + " " +
                      std::to_string(SessionLog::VERSION) + "'");
          return std::nullopt;
        }
        // The version is compared as text, so "01" does not pass for 1.
        if (f[1] != std::to_string(SessionLog::VERSION)) {
          fail(1, "log version " + std::string(f[1]) + " is not supported (this game reads version " +
                      std::to_string(SessionLog::VERSION) + ")");
          return std::nullopt;
        }
        continue;
      }
      const std::string_view item = f[0];
      if (item == "f") {
        // A frame can only be replayed with its seed, level and viewport known, so these three
        // must come first, in any order. 'levelfile' is optional and is not asked for here.
        if (!haveSeed || !haveLevel || !haveViewport) {
          fail(lineNo, std::string("frame before the header's ") +
                           (!haveSeed    ? "seed"
                            : !haveLevel ? "level"
                                         : "viewport") +
                           " line");
          return std::nullopt;
        }
        FrameInput frame;
        if (!readFrame(f, lineNo, frame)) return std::nullopt;
        // Counts over the whole log, on top of the limit for one frame in readFrame: many frames
        // that are each within their limit can still be too much together.
        events += frame.events.size();
        if (events > SessionLog::MAX_EVENTS) {
          fail(lineNo, "more than " + std::to_string(SessionLog::MAX_EVENTS) + " events in the log");
          return std::nullopt;
        }
        log.frames.push_back(std::move(frame));
      } else if (item == "end") {
        if (f.size() != 1) {
          fail(lineNo, "'end' takes no value");
          return std::nullopt;
        }
        if (!haveSeed || !haveLevel || !haveViewport) {
          fail(lineNo, "'end' before the header is complete");
          return std::nullopt;
        }
        ended = true;
      } else if (item == "seed" || item == "level" || item == "viewport") {
        // Header items may not follow a frame, since the session is set up from them once, before
        // the first frame runs.
        if (!log.frames.empty()) {
          fail(lineNo, "'" + std::string(item) + "' after the first frame");
          return std::nullopt;
        }
        // A reference to the flag that belongs to this item, so the test for a repeat and the
        // setting below serve the three items alike.
        bool& have = item == "seed" ? haveSeed : item == "level" ? haveLevel : haveViewport;
        if (have) {
          fail(lineNo, "'" + std::string(item) + "' given twice");
          return std::nullopt;
        }
        have = true;
        if (!readHeaderItem(f, lineNo, log)) return std::nullopt;
      } else {
        fail(lineNo, "unknown item '" + std::string(item) + "'");
        return std::nullopt;
      }
    }
    // Reached with lineNo at 0 only for empty text: any other text has either counted a line or
    // failed for want of a line break.
    if (lineNo == 0) {
      _error = _name + ": empty file";
      return std::nullopt;
    }
    // The recorder writes 'end' only when a session finishes, so its absence marks a recording
    // that was broken off, even if every line so far is well formed.
    if (!ended) {
      fail(lineNo, "the log ends without its 'end' line (cut short?)");
      return std::nullopt;
    }
    return log;
  }

 private:
  // The caller passes only "seed", "level" or "viewport", so the last branch takes the viewport
  // without testing for it. f[0] is the item's name, which is why one value means two fields.
  bool readHeaderItem(const std::vector<std::string_view>& f, int lineNo, SessionLog& log) {
    if (f[0] == "seed") {
      if (f.size() != 2) return fail(lineNo, "'seed' wants one value");
      auto v = parseWhole<uint64_t>(f[1], 0, UINT64_MAX);
      if (!v) return fail(lineNo, "seed '" + std::string(f[1]) + "' is not a whole number of 0 or more");
      log.seed = *v;
    } else if (f[0] == "level") {
      if (f.size() != 2) return fail(lineNo, "'level' wants one value");
      // Leaves log.level empty, which stands for a session that did not start in a level. It
      // differs from level 0, the first level.
      if (f[1] == "none") return true;
      auto v = parseWhole<int>(f[1], 0, kLevelCount - 1);
      if (!v)
        return fail(lineNo, "level '" + std::string(f[1]) + "' is not 'none' or 0 to " +
                                std::to_string(kLevelCount - 1));
      log.level = *v;
    } else {
      if (f.size() != 3) return fail(lineNo, "'viewport' wants a width and a height");
      auto w = parseWhole<int>(f[1], 1, platform::MAX_WINDOW_SIDE);
      auto h = parseWhole<int>(f[2], 1, platform::MAX_WINDOW_SIDE);
      if (!w || !h)
        return fail(lineNo, "viewport wants two whole numbers of pixels, 1 to " +
                                std::to_string(platform::MAX_WINDOW_SIDE));
      log.viewportWidth = *w;
      log.viewportHeight = *h;
    }
    return true;
  }

  bool readLevelFileItem(std::string_view line, int lineNo, SessionLog& log) {
    // sizeof counts the closing zero, so it is 10: the nine letters of "levelfile" and the space
    // after them. For a bare "levelfile" the min keeps substr within the line, and the empty hash
    // is then refused below.
    std::string_view rest = line.substr(std::min(line.size(), sizeof("levelfile")));
    const size_t sp = rest.find(' ');
    const std::string_view hash = rest.substr(0, sp);
    const std::string_view path = sp == std::string_view::npos ? std::string_view() : rest.substr(sp + 1);
    uint64_t value = 0;
    auto [end, ec] = std::from_chars(hash.data(), hash.data() + hash.size(), value, 16);
    // The length is tested as well as the digits, since from_chars would be content with "ff". The
    // header writer pads the hash with zeros to these 16 digits.
    if (hash.size() != 16 || ec != std::errc() || end != hash.data() + hash.size())
      return fail(lineNo, "'levelfile' wants the level text's hash (16 hex digits) and the file's path");
    if (path.empty()) return fail(lineNo, "'levelfile' names no file");
    log.levelFileHash = value;
    log.levelFile = std::string(path);
    return true;
  }

  // Reads "f", the time step and then events of differing length, with i at the word that names
  // the next event. In "f 16 down 10 20 key 27" i goes from 2 to 5 to 7, which is the end. Events
  // keep the order of the line.
  bool readFrame(const std::vector<std::string_view>& f, int lineNo, FrameInput& frame) {
    if (f.size() < 2) return fail(lineNo, "a frame wants its time step in ms");
    auto delta = parseWhole<uint32_t>(f[1], 0, SessionLog::MAX_DELTA_MS);
    if (!delta)
      return fail(lineNo, "frame time step '" + std::string(f[1]) + "' is not a whole number of ms, 0 to " +
                              std::to_string(SessionLog::MAX_DELTA_MS));
    frame.deltaMs = *delta;
    frame.events.reserve((f.size() - 2) / 2);  // two fields or more an event
    size_t i = 2;
    while (i < f.size()) {
      // Checked before each event is read, so a frame may hold exactly the limit but the next
      // event is refused.
      if (frame.events.size() >= SessionLog::MAX_EVENTS_PER_FRAME)
        return fail(lineNo,
                    "more than " + std::to_string(SessionLog::MAX_EVENTS_PER_FRAME) + " events in a frame");
      const std::string_view kind = f[i];
      // Tells whether n values follow the event's word, and must be asked before f[i + 1] or f[i +
      // 2] is touched. In "f 16 key" i is 2 and the size 3, so want(1) tests 3 < 3 and reports the
      // missing value.
      auto want = [&](size_t n) {
        if (i + n < f.size()) return true;
        fail(lineNo,
             "event '" + std::string(kind) + "' wants " + std::to_string(n) + " value" + (n == 1 ? "" : "s"));
        return false;
      };
      if (kind == "down" || kind == "move" || kind == "up") {
        if (!want(2)) return false;
        auto x = parseCoordinate(f[i + 1]);
        auto y = parseCoordinate(f[i + 2]);
        if (!x || !y)
          return fail(lineNo, "event '" + std::string(kind) + "' wants two numbers within ±" +
                                  number(SessionLog::MAX_COORDINATE) + ", not '" + std::string(f[i + 1]) +
                                  " " + std::string(f[i + 2]) + "'");
        frame.events.push_back(kind == "down"   ? InputEvent::pointerDown(*x, *y)
                               : kind == "move" ? InputEvent::pointerMove(*x, *y)
                                                : InputEvent::pointerUp(*x, *y));
        i += 3;
      } else if (kind == "key") {
        if (!want(1)) return false;
        auto code = parseWhole<int>(f[i + 1], 1, INT32_MAX);
        if (!code)
          return fail(lineNo, "key code '" + std::string(f[i + 1]) + "' is not a whole number above 0");
        frame.events.push_back(InputEvent::key(*code));
        i += 2;
      } else if (kind == "activate" || kind == "deactivate") {
        frame.events.push_back(kind == "activate" ? InputEvent::activate() : InputEvent::deactivate());
        i += 1;
      } else if (kind == "resize") {
        if (!want(2)) return false;
        // The same bounds as for the header's viewport, so a replayed resize cannot ask for a size
        // that the header could not.
        auto w = parseWhole<int>(f[i + 1], 1, platform::MAX_WINDOW_SIDE);
        auto h = parseWhole<int>(f[i + 2], 1, platform::MAX_WINDOW_SIDE);
        if (!w || !h) return fail(lineNo, "resize wants two whole numbers of pixels");
        frame.events.push_back(InputEvent::resize(*w, *h));
        i += 3;
      } else {
        return fail(lineNo, "unknown event '" + std::string(kind) + "'");
      }
    }
    return true;
  }

  const std::string& _name;
  std::string& _error;
};

// --- Running ---

std::optional<int> parseLevelFlag(const std::string& v) { return parseWhole<int>(v, 0, kLevelCount - 1); }

// Joins two 32-bit draws into one 64-bit seed: the first is shifted to the upper half and the
// second fills the lower.
uint64_t freshSeed() {
  std::random_device rd;
  return (static_cast<uint64_t>(rd()) << 32) ^ rd();
}

// A save folder of its own for a replay, so that playing a log back never touches the
// player's progress; removed when the replay ends.
class ScratchFolder {
 public:
  // create_directory is true only when it made the folder itself, so a name already in use leads
  // to another try and a folder that belongs to someone else is never taken over, nor removed
  // later. After 100 failed tries the path stays empty, which the caller must check through str().
  ScratchFolder() {
    std::error_code ec;
    auto base = std::filesystem::temp_directory_path(ec);
    if (ec) base = ".";
    std::mt19937_64 gen(freshSeed());
    for (int i = 0; i < 100 && _path.empty(); ++i) {
      auto p = base / ("wickfen-replay-" + std::to_string(gen() % 1000000000));
      if (std::filesystem::create_directory(p, ec)) _path = p;
    }
  }
  ~ScratchFolder() {
    std::error_code ec;
    // An empty path means that no folder was made, so there is nothing to remove. The error code
    // keeps a failed removal from throwing out of a destructor.
    if (!_path.empty()) std::filesystem::remove_all(_path, ec);
  }
  std::string str() const { return _path.string(); }

 private:
  std::filesystem::path _path;
};

// Frames drawn and shown: a window's count; a headless run draws only for screenshots.
int drawnFrames(const platform::WindowBackend& backend) { return backend.presentedCount(); }
// playOn is a template, so the backend's type picks the overload; -1 says there is no count of
// shown frames.
int drawnFrames(const platform::HeadlessBackend&) { return -1; }

// Puts the game on the stage, runs `frames`, and takes it down before the backend goes, so no
// tween or listener outlives the renderer. A plain start (no level, scene, record or replay)
// shows the loading screen first, which makes the game once the data is loaded; a start
// that names what to show, or whose frames must replay exactly, makes the game at once.
// False when the loading screen stopped on a fault in the data.
template <class Backend>
bool playOn(Backend& backend, const LaunchOptions& o, const std::optional<int>& level, std::ostream& err,
            const std::function<void()>& run) {
  // A recording must skip the loading screen just as its replay does: frames spent on loading in
  // one and not in the other would shift every input after them.
  const bool preload = !level && !o.scene && o.recordFile.empty() && o.replayFile.empty();
  std::shared_ptr<platform::DisplayObject> root;
  std::shared_ptr<Preloader> preloader;
  if (preload) {
    preloader = std::make_shared<Preloader>(
        std::make_unique<GameDataLoad>(), [] { return std::make_shared<Main>(); },
        [&err](const std::string& fault) {
          err << "wickfen: the game's data cannot be loaded: " << fault << "\n";
        });
    root = preloader;
  } else {
    root = std::make_shared<Main>();
  }
  backend.stage().addChild(root);
  // The starters' listeners point back at the starters, so both objects have to live until run()
  // is over. launchOptions refuses a scene together with a level, a level file or a replay, so at
  // most one of the two is made.
  std::unique_ptr<LevelStarter> starter;
  if (level) starter = std::make_unique<LevelStarter>(*level);
  std::unique_ptr<SceneStarter> sceneStarter;
  if (o.scene) sceneStarter = std::make_unique<SceneStarter>(*o.scene);
  const platform::FrameStats stats;
  run();
  if (o.frameStats) err << stats.line(backend.frameCount(), drawnFrames(backend)) << "\n";
  // Taken while the game is still on the stage; after the lines below there would be nothing left
  // to draw.
  if (!o.platform.screenshot.empty()) backend.screenshot(o.platform.screenshot);
  platform::Tweens::killAll();
  root->removeFromParent();
  // Read before the preloader is let go. Without a loading screen there is no such fault to
  // report, so the answer is true.
  const bool ok = !preloader || preloader->error().empty();
  // `root` may share the same preloader, so both pointers are released for the object to go while
  // the backend still exists.
  preloader.reset();
  root.reset();
  return ok;
}

// Reads and checks a --level-file level; on a fault writes why on `err` and returns empty.
std::optional<std::string> readCheckedLevelFile(const std::string& path, std::ostream& err) {
  // The text is parsed here only to check it. The text itself is returned, since both the hash and
  // the play state work from it.
  std::optional<std::string> text = WorldData::readLevelFile(path);
  if (!text) {
    std::error_code ec;
    err << "wickfen: " << path
        << (std::filesystem::exists(path, ec) ? ": cannot be read\n" : ": no such level file\n");
    return std::nullopt;
  }
  LevelResult checked = LevelParser::parse(*text, path);
  if (!checked.ok()) {
    err << "wickfen: the level file cannot be played:\n" << checked.describe();
    return std::nullopt;
  }
  return text;
}

// Takes the level file off the play state when the session ends, however it ends.
struct LevelFileInUse {
  // Copying is barred because a copy's destructor would take the level file off while the session
  // is still using it.
  LevelFileInUse() = default;
  LevelFileInUse(const LevelFileInUse&) = delete;
  LevelFileInUse& operator=(const LevelFileInUse&) = delete;
  ~LevelFileInUse() { PlayState::clearLevelFile(); }
};

// --sound-log: the headless session's sounds as they were started and stopped.
bool writeSounds(const LaunchOptions& o, platform::HeadlessBackend& backend, std::ostream& err) {
  // True also when no sound log was asked for, so callers can treat false as a real failure. A
  // backend without audio still gives a log, with no events but the right length: 2500 ms become
  // 2.5 s.
  if (o.soundLogFile.empty()) return true;
  platform::SoundLog log;
  if (const platform::NullAudioBackend* audio = backend.audio()) log.events = audio->events();
  log.length = static_cast<double>(backend.timeMs()) / 1000.0;
  std::string error;
  if (platform::writeSoundLog(o.soundLogFile, log, error)) return true;
  err << "wickfen: " << error << "\n";
  return false;
}

}  // namespace

// 64-bit FNV-1a over the bytes: each is XORed in before the multiplication, so their order
// matters. Bytes are taken as unsigned, or those above 127 would give other results where char is
// signed. Recorded logs hold this value, so changing the function makes their level files count as
// changed.
uint64_t levelTextHash(std::string_view text) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

// --- SessionLog ---

std::string SessionLog::header() const {
  std::string h = std::string(MAGIC) + " " + std::to_string(VERSION) + "\n";
  h += "seed " + std::to_string(seed) + "\n";
  h += "level " + (level ? std::to_string(*level) : std::string("none")) + "\n";
  if (!levelFile.empty()) {
    // 16 digits and the closing zero. The padding matters, as the reader insists on the full
    // width: 255 becomes 00000000000000ff.
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(levelFileHash));
    h += "levelfile " + std::string(hash) + " " + levelFile + "\n";
  }
  h += "viewport " + std::to_string(viewportWidth) + " " + std::to_string(viewportHeight) + "\n";
  return h;
}

// Gives the line without its line break, which toText and the recorder add. A 16 ms frame with a
// press at (10, 20.5) gives "f 16 down 10 20.5". Every word used here must be one that
// LogReader::readFrame knows.
std::string SessionLog::frameLine(const FrameInput& frame) {
  std::string line = "f " + std::to_string(frame.deltaMs);
  for (const InputEvent& e : frame.events) {
    switch (e.kind) {
      case InputEvent::Kind::PointerDown:
        line += " down " + number(e.x) + " " + number(e.y);
        break;
      case InputEvent::Kind::PointerMove:
        line += " move " + number(e.x) + " " + number(e.y);
        break;
      case InputEvent::Kind::PointerUp:
        line += " up " + number(e.x) + " " + number(e.y);
        break;
      case InputEvent::Kind::Key:
        line += " key " + std::to_string(e.keyCode);
        break;
      case InputEvent::Kind::Activate:
        line += " activate";
        break;
      case InputEvent::Kind::Deactivate:
        line += " deactivate";
        break;
      case InputEvent::Kind::Resize:
        // An event carries its size in the same x and y as a pointer position. They are cast to
        // int because the reader takes only whole numbers for a resize.
        line +=
            " resize " + std::to_string(static_cast<int>(e.x)) + " " + std::to_string(static_cast<int>(e.y));
        break;
    }
  }
  return line;
}

std::string SessionLog::toText() const {
  std::string text = header();
  for (const FrameInput& f : frames) text += frameLine(f) + "\n";
  text += "end\n";
  return text;
}

std::optional<SessionLog> parseSessionLog(const std::string& text, const std::string& name,
                                          std::string& error) {
  LogReader reader(name, error);
  return reader.read(text);
}

std::optional<SessionLog> readSessionLog(const std::string& path, std::string& error) {
  std::string text;
  // The size limit is handed to the file reader too, so an oversized log is not first loaded
  // whole. The fault tests true only when reading failed.
  if (platform::FileFault fault = platform::readDataFile(path, SessionLog::MAX_BYTES, text)) {
    error = path + ": " + (fault.kind == platform::FileFault::Kind::Missing ? "no such file" : fault.what);
    return std::nullopt;
  }
  return parseSessionLog(text, path, error);
}

// --- SessionRecorder ---

SessionRecorder::~SessionRecorder() {
  // Closes without writing 'end', so a recording dropped before finish() is refused by the reader
  // rather than replayed as if it were complete.
  if (_out.is_open()) _out.close();
}

bool SessionRecorder::open(const std::string& path, const SessionLog& header, std::string& error) {
  _path = path;
  // Binary mode keeps the line breaks as a plain '\n' on each platform, and trunc drops what an
  // older log at this path held. The header follows at once, so its viewport must be set before
  // the call.
  _out.open(path, std::ios::binary | std::ios::trunc);
  if (!_out) {
    error = path + ": cannot write the session log";
    return false;
  }
  _out << header.header();
  return true;
}

void SessionRecorder::frame(const FrameInput& frame) {
  // Does nothing when no log is open, so the headless loop can pass on each frame without asking
  // whether the session is recorded.
  if (_out.is_open()) _out << SessionLog::frameLine(frame) << '\n';
}

bool SessionRecorder::finish(std::string& error) {
  if (!_out.is_open()) return false;
  _out << "end\n";
  // Writes are buffered, so a full disk may show only at the flush. The stream's state is
  // therefore read after it, and before the close.
  _out.flush();
  const bool ok = static_cast<bool>(_out);
  _out.close();
  if (!ok) error = _path + ": writing the session log failed";
  return ok;
}

// --- Flags ---

const std::vector<platform::ExtraFlag>& gameFlags() {
  // The ranges in these help texts are written by hand, while the checks use kLevelCount and
  // STORY_SCENE_COUNT; a change to either count needs a change here too.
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
      {"--frame-stats", platform::ExtraFlag::Arity::None,
       "--frame-stats       at the end print frames run and drawn, their rate, CPU use and textures held"},
      {"--dev", platform::ExtraFlag::Arity::None,
       "--dev               start on the development screen instead of the maker splash"},
      {"--stretch", platform::ExtraFlag::Arity::None,
       "--stretch           stretch the stage to every window shape (no bars outside 5:3 to 16:9)"},
  };
  return flags;
}

// Checks each flag's value, then the combinations that contradict each other, and stops at the
// first fault with its message in `error`. Only the first value of a flag is read, and an empty
// file name counts as the flag not being given.
std::optional<LaunchOptions> launchOptions(const platform::Options& options, std::string& error) {
  LaunchOptions o;
  o.platform = options;
  // --level may go together with --level-file: the number then says which level the file stands in
  // for.
  if (const auto* v = options.values("--level")) {
    auto level = v->empty() ? std::nullopt : parseLevelFlag(v->front());
    if (!level) {
      error = "--level wants a global level index, 0 to " + std::to_string(kLevelCount - 1) + ", not '" +
              (v->empty() ? std::string() : v->front()) + "'";
      return std::nullopt;
    }
    o.level = level;
  }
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
  if (o.scene && o.level) {
    error = "--scene and --level cannot be used together";
    return std::nullopt;
  }
  o.devScreen = options.has("--dev");
  o.frameStats = options.has("--frame-stats");
  o.stretch = options.has("--stretch");
  if (const auto* v = options.values("--record"); v && !v->empty()) o.recordFile = v->front();
  if (const auto* v = options.values("--replay"); v && !v->empty()) o.replayFile = v->front();
  if (const auto* v = options.values("--sound-log"); v && !v->empty()) o.soundLogFile = v->front();
  if (!o.soundLogFile.empty() && !options.headless) {
    error = "--sound-log needs --headless (a window plays its sounds aloud instead)";
    return std::nullopt;
  }
  if (!o.recordFile.empty() && !o.replayFile.empty()) {
    error = "--record and --replay cannot be used together";
    return std::nullopt;
  }
  if (o.level && !o.replayFile.empty()) {
    error = "--level cannot be used with --replay: the log names its level";
    return std::nullopt;
  }
  // The path is written into the session log as the rest of a single line, so a line break in it
  // would split the header.
  if (o.levelFile.find_first_of("\r\n") != std::string::npos) {
    error = "--level-file wants a path without line breaks";
    return std::nullopt;
  }
  if (!o.levelFile.empty() && !o.replayFile.empty()) {
    error = "--level-file cannot be used with --replay: the log names its level file";
    return std::nullopt;
  }
  if (o.scene && !o.levelFile.empty()) {
    error = "--scene and --level-file cannot be used together";
    return std::nullopt;
  }
  if (o.scene && !o.replayFile.empty()) {
    error = "--scene cannot be used with --replay";
    return std::nullopt;
  }
  return o;
}

// --- runGame ---

std::string resultLine() {
  // LAST_RUN is static, so it can still be read after the game and the backend are gone. A level
  // below 0 is shown as "none".
  const PlayState::RunSummary& r = PlayState::LAST_RUN;
  std::ostringstream s;
  s << "result: level=" << (r.level < 0 ? std::string("none") : std::to_string(r.level))
    << " complete=" << (r.complete ? "yes" : "no") << " apples=" << r.apples << " rabbits=" << r.rabbits
    << " flowers=" << r.flowers << "/" << r.flowersTotal << " steps=" << r.steps;
  return s.str();
}

// The order matters: the log is read first because it names the level file, seed and viewport, and
// the data folder, level file, save folder and random seed are settled before a backend or the
// game is made. A replay's bad log or level file gives LAUNCH_BAD_LOG, other failures
// LAUNCH_FAILED.
int runGame(const LaunchOptions& o, std::ostream& out, std::ostream& err) {
  const platform::Options& p = o.platform;
  std::optional<SessionLog> replay;
  if (!o.replayFile.empty()) {
    std::string error;
    replay = readSessionLog(o.replayFile, error);
    if (!replay) {
      err << "wickfen: " << error << "\n";
      return LAUNCH_BAD_LOG;
    }
  }

  std::string dataDir = platform::findDataDir(p.dataDir);
  if (dataDir.empty()) {
    err << "wickfen: no data folder found" << (p.dataDir.empty() ? "" : " at " + p.dataDir) << "\n";
    return LAUNCH_FAILED;
  }
  if (platform::findFontFile(dataDir).empty()) {
    err << "wickfen: the game font Quicksand-Bold.ttf was not found\n";
    return LAUNCH_FAILED;
  }
  // Set before the reload, which is given no folder of its own.
  Defines::DATA_DIR = dataDir;
  WorldData::reload();

  // A level file plays in place of the catalogue's level: the recorded one on a replay, which
  // must be the same text as when the session was recorded.
  LevelFileInUse levelFileGuard;
  std::string levelFile = replay ? replay->levelFile : o.levelFile;
  uint64_t levelFileHash = 0;
  if (!levelFile.empty()) {
    std::optional<std::string> text = readCheckedLevelFile(levelFile, err);
    if (!text) return replay ? LAUNCH_BAD_LOG : LAUNCH_FAILED;
    // Hashed before the text is moved into the play state below.
    levelFileHash = levelTextHash(*text);
    if (replay && levelFileHash != replay->levelFileHash) {
      err << "wickfen: " << o.replayFile << ": the level file " << levelFile
          << " has changed since the session was recorded\n";
      return LAUNCH_BAD_LOG;
    }
    std::error_code ec;
    // Made absolute so that the recorded path still leads to the file when the replay is started
    // from another folder. If that fails, the path stays as it was given.
    const std::filesystem::path absolute = std::filesystem::absolute(levelFile, ec);
    if (!ec) levelFile = absolute.string();
    PlayState::setLevelFile(levelFile, std::move(*text));
  }

  // Replays and level files never touch the player's progress, unless a folder is given.
  std::unique_ptr<ScratchFolder> scratch;
  if ((replay || !levelFile.empty()) && p.saveDir.empty()) {
    scratch = std::make_unique<ScratchFolder>();
    // Stops here rather than fall back on the player's own save folder.
    if (scratch->str().empty()) {
      err << "wickfen: cannot make a save folder for the " << (replay ? "replay" : "level file")
          << " (give one with --save-dir)\n";
      return LAUNCH_FAILED;
    }
    platform::Store::setFolder(scratch->str());
  } else {
    platform::Store::setFolder(platform::findSaveDir(p.saveDir));
  }
  platform::PictureDiskCache::openUserFolder(err);
  QBGlobals::DEBUGGER_ENABLED = p.debug;
  // Cleared so that the result line cannot report a run from before this session.
  PlayState::LAST_RUN = {};
  Main::DEV_SCREEN = o.devScreen;
  Main::STRETCH = o.stretch;

  SessionLog header;
  // The seed goes into the header even for a fresh game, so that a recording can repeat the same
  // random draws.
  header.seed = replay ? replay->seed : freshSeed();
  header.level = replay ? replay->level : o.level;
  if (!levelFile.empty()) {
    // A level file needs a level to stand in for. The default is settled before recording starts,
    // so the log says "level 0" and not "none".
    if (!header.level) header.level = 0;
    header.levelFile = levelFile;
    header.levelFileHash = levelFileHash;
  }
  platform::seedRandom(header.seed);

  SessionRecorder recorder;
  // Takes the size from the stage that was made, not from the options, because a replay builds its
  // backend with these numbers. True means that the session may go on, also when nothing is to be
  // recorded.
  auto startRecording = [&](int viewportW, int viewportH) {
    if (o.recordFile.empty()) return true;
    header.viewportWidth = viewportW;
    header.viewportHeight = viewportH;
    std::string error;
    if (recorder.open(o.recordFile, header, error)) return true;
    err << "wickfen: " << error << "\n";
    return false;
  };
  auto finishRecording = [&] {
    if (!recorder.isOpen()) return true;
    std::string error;
    if (recorder.finish(error)) return true;
    err << "wickfen: " << error << "\n";
    return false;
  };

  if (replay) {
    // --frames can shorten a replay but not lengthen it: for a log of 600 frames, 200 gives 200,
    // while 0 or 1000 gives 600.
    const size_t limit =
        std::min(p.frames > 0 ? static_cast<size_t>(p.frames) : replay->frames.size(), replay->frames.size());
    if (p.headless) {
      // As fast as the machine allows.
      platform::HeadlessBackend backend(platform::HeadlessBackend::rendererFromEnvironment(),
                                        replay->viewportWidth, replay->viewportHeight);
      backend.setDrawEveryFrame(false);
      playOn(backend, o, header.level, err, [&] {
        for (size_t i = 0; i < limit; ++i) {
          if (backend.host().exitRequested()) break;
          // The logged frame brings its own time step as well as its events, so game time passes
          // as it was recorded, however fast the loop runs.
          backend.runFrame(replay->frames[i]);
        }
      });
      // Needs the backend still alive, since its audio events and its clock make up the sound log.
      if (!writeSounds(o, backend, err)) return LAUNCH_FAILED;
    } else {
      // In a window at the game's own pace, one logged frame per window frame; the window's
      // own input is left out.
      platform::WindowBackend backend(replay->viewportWidth, replay->viewportHeight);
      size_t next = 0;
      backend.setInputHook([&](FrameInput& in) {
        if (next >= limit) return false;
        in = replay->frames[next++];
        return true;
      });
      playOn(backend, o, header.level, err, [&] { backend.run(); });
      // The hook refers to `next`, which is declared after the backend and so goes first; it is
      // taken off before that happens.
      backend.setInputHook(nullptr);
    }
    out << resultLine() << "\n";
    return LAUNCH_OK;
  }

  bool loaded = true;
  if (p.headless) {
    platform::HeadlessBackend backend(platform::HeadlessBackend::rendererFromEnvironment(), p.width,
                                      p.height);
    backend.setDrawEveryFrame(false);
    for (const auto& [frame, event] : o.script) backend.schedule(frame, event);
    if (!startRecording(backend.stage().viewportWidth(), backend.stage().viewportHeight()))
      return LAUNCH_FAILED;
    loaded = playOn(backend, o, header.level, err, [&] {
      // runFrame returns the input that the frame ran with, scripted events included, and that is
      // what goes into the log.
      for (int n = 0; n < p.framesToRun() && !backend.host().exitRequested(); ++n)
        recorder.frame(backend.runFrame());
    });
    if (!writeSounds(o, backend, err)) return LAUNCH_FAILED;
  } else {
    platform::WindowBackend backend(p.width, p.height);
    if (!startRecording(backend.stage().viewportWidth(), backend.stage().viewportHeight()))
      return LAUNCH_FAILED;
    if (recorder.isOpen()) backend.setInputRecorder([&recorder](const FrameInput& f) { recorder.frame(f); });
    loaded = playOn(backend, o, header.level, err, [&] { backend.run(p.framesToRun()); });
    // Taken off before finishRecording writes 'end', so no frame line can follow it.
    backend.setInputRecorder(nullptr);
  }
  // `loaded` can be false only for a plain start with the loading screen, which is never a
  // recorded one.
  if (!finishRecording() || !loaded) return LAUNCH_FAILED;
  // Printed for a recording so that it can be compared with the line its replay prints.
  if (!o.recordFile.empty()) out << resultLine() << "\n";
  return LAUNCH_OK;
}

SceneStarter::SceneStarter(int number) : _node(std::make_shared<platform::DisplayObject>()) {
  _node->addEventListener(platform::EventType::EnterFrame, [this, number](platform::Event&) {
    // Waits until the game has a current state to switch away from, then acts once. _done is set
    // before the switch, so later frames do not start the scene again.
    if (_done || !QBGlobals::state()) return;
    _done = true;
    // As the level selection leaves for an intro: the chapter's first level chosen and the
    // game music started, which the scene stops at once.
    if (number <= Defines::WORLD_COUNT) {
      // Scene 3 selects world 2 and level 2 * LEVELS_PER_WORLD, both counted from 0. Scenes past
      // the last world belong to no chapter and leave the selection alone.
      Defines::CURRENTWORLD = number - 1;
      Defines::CURRENTLEVEL = (number - 1) * Defines::LEVELS_PER_WORLD;
    }
    auto& sounds = platform::SoundManager::instance();
    sounds.stopAll();
    sounds.play("music-game", 1, true);
    QBGlobals::switchState(storyScene(number));
  });
}

LevelStarter::LevelStarter(int level) : _node(std::make_shared<platform::DisplayObject>()) {
  // The listener holds `this`, so the starter must stay alive and in place while frames run;
  // playOn keeps it behind a unique_ptr for that time. As in SceneStarter, the first frame with a
  // state starts the level and later ones do nothing.
  _node->addEventListener(platform::EventType::EnterFrame, [this, level](platform::Event&) {
    if (_done || !QBGlobals::state()) return;
    _done = true;
    PlayState::startLevel(level);
  });
}
