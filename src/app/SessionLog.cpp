/*
 * Turns a played session into text and reads that text back into the same frames and events.
 * Writing goes through SessionLog::header and frameLine, which toText uses for a log held in
 * memory and SessionRecorder for one written as the session runs. Reading goes from readSessionLog
 * through parseSessionLog to LogReader, which takes the text line by line and stops at the first
 * fault. The two sides must change together: whatever frameLine or header writes has to pass the
 * reader's checks on spacing, ranges and order. A log is accepted only if it closes with an "end"
 * line, which toText and SessionRecorder::finish write last.
 */
#include "app/SessionLog.h"

#include "app/Defines.h"
#include "app/ParseNumber.h"
#include "platform/DataFile.h"
#include "platform/backend/Options.h"
#include "platform/display/Stage.h"

#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

namespace {

using platform::FrameInput;
using platform::InputEvent;

// Levels in a log are global and count from 0, so the largest one accepted is kLevelCount - 1.
constexpr int kLevelCount = Defines::WORLD_COUNT * Defines::LEVELS_PER_WORLD;
constexpr unsigned kMinSpeed = platform::Stage::MIN_SPEED;

// --- Writing ---

std::string number(double v) {
  // to_chars without a precision gives the shortest text that reads back as exactly the same
  // double, so a replayed pointer lands where the recorded one did. It also ignores the locale, so
  // the decimal separator is always a point.
  std::array<char, 64> buf{};
  auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), v);
  return ec == std::errc() ? std::string(buf.data(), end) : std::string("0");
}

// --- Reading ---

// Splits into `out` (cleared; its room is kept from line to line).
void splitFields(std::string_view line, std::vector<std::string_view>& out) {
  // An empty field is kept, not skipped: "f  16" with two spaces gives "f", "" and "16", and an
  // empty line gives one empty field. So out[0] always exists, and the caller can refuse sloppy
  // spacing. The views point into the line's text and are good only while that text lives.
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
  // A first line has no line break before it, so it is tested apart from the search for "\nf ".
  // For "f 16\nf 17\n" this test gives 1 and the loop adds 1, making 2. A bare "f" is not counted,
  // but readFrame refuses such a line anyway, so the count covers every frame that can be stored.
  size_t n = text.starts_with("f ") ? 1 : 0;
  for (size_t at = text.find("\nf "); at != std::string_view::npos; at = text.find("\nf ", at + 1)) ++n;
  return n;
}

// Accepts a field only if the whole of it is a number: "12x" stops from_chars before the end and
// is refused. from_chars also reads "nan" and "inf"; the isfinite test is needed because a NaN
// would pass the comparison with MAX_COORDINATE.
std::optional<double> parseCoordinate(std::string_view s) {
  double v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v) ||
      std::fabs(v) > SessionLog::MAX_COORDINATE)
    return std::nullopt;
  return v;
}

// Reads one log and keeps references to the caller's name and error string, so it must not outlive
// them. The first fault ends the reading, and its message is left in the error string.
class LogReader {
 public:
  LogReader(const std::string& name, std::string& error) : _name(name), _error(error) {}

  // Returning false lets the bool helpers end with "return fail(...)". read() has to return
  // nullopt itself after calling it.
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
    SessionLog log;
    // Logs from before the death cue say nothing of it: their restarts came at once.
    log.deathCueSteps = 0;
    log.frames.reserve(frameLines);
    // Counts events over the whole log; readFrame limits them within a single frame.
    size_t events = 0;
    // Reused for every line, so splitting allocates only when a line has more fields than any
    // before it.
    std::vector<std::string_view> f;
    bool haveSeed = false, haveLevel = false, haveViewport = false, haveDeathCue = false, ended = false;
    bool haveSpeed = false, haveCalm = false;
    std::string_view rest(text);
    int lineNo = 0;
    while (!rest.empty()) {
      // Each line must end in a line break, the last one too, so a file cut off in the middle of a
      // line is noticed. The number is lineNo + 1 because the counter has not yet moved on to this
      // line.
      size_t nl = rest.find('\n');
      if (nl == std::string_view::npos) {
        fail(lineNo + 1, "the last line has no line break");
        return std::nullopt;
      }
      std::string_view line = rest.substr(0, nl);
      rest.remove_prefix(nl + 1);
      ++lineNo;
      if (line.size() > SessionLog::MAX_LINE_BYTES) {
        fail(lineNo, "line longer than " + std::to_string(SessionLog::MAX_LINE_BYTES) + " bytes");
        return std::nullopt;
      }
      // Nothing may follow "end", not even an empty line.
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
        // The path itself serves as the "already given" mark, since readLevelFileItem never
        // accepts an empty one.
        if (!log.levelFile.empty()) {
          fail(lineNo, "'levelfile' given twice");
          return std::nullopt;
        }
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
        // Compared as text, so the version must be written exactly as the writer does; "01" is
        // refused.
        if (f[1] != std::to_string(SessionLog::VERSION)) {
          fail(1, "log version " + std::string(f[1]) + " is not supported (this game reads version " +
                      std::to_string(SessionLog::VERSION) + ")");
          return std::nullopt;
        }
        continue;
      }
      const std::string_view item = f[0];
      if (item == "f") {
        // Seed, level and viewport are the only items a frame needs before it, in any order. The
        // others are optional and keep their defaults when absent.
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
        // Added before the frame is stored, so the frame that takes the total past MAX_EVENTS is
        // refused with its own line number.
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
        // Also checked here because a log may hold no frames at all, and then the check at the
        // first frame never runs.
        if (!haveSeed || !haveLevel || !haveViewport) {
          fail(lineNo, "'end' before the header is complete");
          return std::nullopt;
        }
        ended = true;
      } else if (item == "deathcue") {
        if (!log.frames.empty()) {
          fail(lineNo, "'deathcue' after the first frame");
          return std::nullopt;
        }
        if (haveDeathCue) {
          fail(lineNo, "'deathcue' given twice");
          return std::nullopt;
        }
        haveDeathCue = true;
        // A missing value, an extra one and one out of range all end as an empty optional and
        // share one message.
        auto v = f.size() == 2 ? parseWhole<int>(f[1], 0, SessionLog::MAX_DEATH_CUE_STEPS) : std::nullopt;
        if (!v) {
          fail(lineNo, "'deathcue' wants a whole number of steps, 0 to " +
                           std::to_string(SessionLog::MAX_DEATH_CUE_STEPS));
          return std::nullopt;
        }
        log.deathCueSteps = *v;
      } else if (item == "speed" || item == "calm") {
        if (!log.frames.empty()) {
          fail(lineNo, "'" + std::string(item) + "' after the first frame");
          return std::nullopt;
        }
        // A reference, so that setting it below marks the right item as given. The line "speed 80"
        // here is the speed at the start; a later change of speed is an event inside a frame line.
        bool& have = item == "speed" ? haveSpeed : haveCalm;
        if (have) {
          fail(lineNo, "'" + std::string(item) + "' given twice");
          return std::nullopt;
        }
        have = true;
        if (f.size() != 2) {
          fail(lineNo, "'" + std::string(item) + "' wants one value");
          return std::nullopt;
        }
        if (item == "speed") {
          auto v = parseWhole<unsigned>(f[1], kMinSpeed, 100);
          if (!v) {
            fail(lineNo, "speed '" + std::string(f[1]) + "' is not a whole number of percent, " +
                             std::to_string(kMinSpeed) + " to 100");
            return std::nullopt;
          }
          log.speedPercent = *v;
        } else {
          if (f[1] != "0" && f[1] != "1") {
            fail(lineNo, "calm '" + std::string(f[1]) + "' is not 0 or 1");
            return std::nullopt;
          }
          log.calm = f[1] == "1";
        }
      } else if (item == "seed" || item == "level" || item == "viewport") {
        if (!log.frames.empty()) {
          fail(lineNo, "'" + std::string(item) + "' after the first frame");
          return std::nullopt;
        }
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
    if (lineNo == 0) {
      _error = _name + ": empty file";
      return std::nullopt;
    }
    // Without this a recording cut short at a line break would pass for a shorter session.
    if (!ended) {
      fail(lineNo, "the log ends without its 'end' line (cut short?)");
      return std::nullopt;
    }
    return log;
  }

 private:
  // Takes the three required items; the caller passes no other, so the last branch is the
  // viewport.
  bool readHeaderItem(const std::vector<std::string_view>& f, int lineNo, SessionLog& log) {
    if (f[0] == "seed") {
      if (f.size() != 2) return fail(lineNo, "'seed' wants one value");
      auto v = parseWhole<uint64_t>(f[1], 0, UINT64_MAX);
      if (!v) return fail(lineNo, "seed '" + std::string(f[1]) + "' is not a whole number of 0 or more");
      log.seed = *v;
    } else if (f[0] == "level") {
      if (f.size() != 2) return fail(lineNo, "'level' wants one value");
      // "none" leaves log.level empty, which header() writes back as "none".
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
    // sizeof counts the terminating zero, so it is 10: the nine letters of the word plus the space
    // after it. The min covers a bare "levelfile" of 9 characters, where substr(10) would throw;
    // it leaves an empty rest, which the hash check refuses.
    std::string_view rest = line.substr(std::min(line.size(), sizeof("levelfile")));
    const size_t sp = rest.find(' ');
    const std::string_view hash = rest.substr(0, sp);
    // Only the first space divides the hash from the path, so later spaces stay in the path.
    const std::string_view path = sp == std::string_view::npos ? std::string_view() : rest.substr(sp + 1);
    uint64_t value = 0;
    auto [end, ec] = std::from_chars(hash.data(), hash.data() + hash.size(), value, 16);
    // Exactly 16 digits are wanted, as header() writes them; that many hex digits always fit in 64
    // bits.
    if (hash.size() != 16 || ec != std::errc() || end != hash.data() + hash.size())
      return fail(lineNo, "'levelfile' wants the level text's hash (16 hex digits) and the file's path");
    if (path.empty()) return fail(lineNo, "'levelfile' names no file");
    log.levelFileHash = value;
    log.levelFile = std::string(path);
    return true;
  }

  // Walks the fields with i at the name of an event; each branch checks its values and moves i
  // past them. "f 16 down 412.5 240 up 412.5 240" has 8 fields, and i goes 2, 5, 8. A branch for a
  // new event must advance i by its name plus its values, or the next value is taken for an event
  // name.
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
      if (frame.events.size() >= SessionLog::MAX_EVENTS_PER_FRAME)
        return fail(lineNo,
                    "more than " + std::to_string(SessionLog::MAX_EVENTS_PER_FRAME) + " events in a frame");
      const std::string_view kind = f[i];
      // Must be asked before f[i + 1] or later fields are read. For "f 16 down 412.5" there are 4
      // fields and i is 2, so two values would need field 4, and 4 < 4 fails.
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
      } else if (kind == "speed") {
        // The same range as the header's speed line, so a speed is valid in both places or in
        // neither.
        if (!want(1)) return false;
        auto v = parseWhole<unsigned>(f[i + 1], kMinSpeed, 100);
        if (!v)
          return fail(lineNo, "speed '" + std::string(f[i + 1]) + "' is not a whole number of percent, " +
                                  std::to_string(kMinSpeed) + " to 100");
        frame.events.push_back(InputEvent::speed(*v));
        i += 2;
      } else if (kind == "resize") {
        if (!want(2)) return false;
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

}  // namespace

// The result is stored in logs, so any change to the steps here makes the hashes in existing logs
// stop matching their level files. An empty text gives the starting value.
uint64_t levelTextHash(std::string_view text) {
  uint64_t h = 0xcbf29ce484222325ull;
  // unsigned char matters: where char is signed, a byte of 0x80 or more would be sign-extended and
  // flip the upper bits of the hash too.
  for (unsigned char c : text) {
    // FNV-1a mixes the byte in first and multiplies after; the other order is a different hash.
    // The multiplication wraps modulo 2^64, which is well defined for unsigned integers.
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
    char hash[17];
    // Padded with zeros because the reader insists on 16 digits: 0xab becomes "00000000000000ab".
    // The buffer holds those 16 and the terminating zero.
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(levelFileHash));
    h += "levelfile " + std::string(hash) + " " + levelFile + "\n";
  }
  h += "viewport " + std::to_string(viewportWidth) + " " + std::to_string(viewportHeight) + "\n";
  // Written even at the default, since a reader takes a missing line as 0 steps and not as
  // DEFAULT_DEATH_CUE_STEPS.
  h += "deathcue " + std::to_string(deathCueSteps) + "\n";
  // Only what differs from the default game, so a session at the defaults reads as before.
  if (speedPercent != 100) h += "speed " + std::to_string(speedPercent) + "\n";
  if (calm) h += "calm 1\n";
  return h;
}

// Each event brings its own leading space, so the line never ends in one; the reader would refuse
// it as an empty field. A new event kind needs a case here and a branch in LogReader::readFrame.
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
      case InputEvent::Kind::Speed:
        // A speed event carries its percentage in keyCode, the field that key events use for their
        // code.
        line += " speed " + std::to_string(e.keyCode);
        break;
      case InputEvent::Kind::Resize:
        // A resize keeps width and height in x and y, which are written as whole numbers because
        // the reader takes nothing else for them.
        line +=
            " resize " + std::to_string(static_cast<int>(e.x)) + " " + std::to_string(static_cast<int>(e.y));
        break;
    }
  }
  return line;
}

// Gives the same text that SessionRecorder writes piece by piece for the same header and frames.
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
  // The condition holds when there is a fault. The size limit is passed on to the file reading,
  // and parseSessionLog checks it again for text that did not come from a file.
  if (platform::FileFault fault = platform::readDataFile(path, SessionLog::MAX_BYTES, text)) {
    error = path + ": " + (fault.kind == platform::FileFault::Kind::Missing ? "no such file" : fault.what);
    return std::nullopt;
  }
  return parseSessionLog(text, path, error);
}

// --- SessionRecorder ---

bool SessionRecorder::open(const std::string& path, const SessionLog& header, std::string& error) {
  if (std::optional<std::string> failed = _out.open(path)) {
    error = "cannot write the session log: " + *failed;
    return false;
  }
  // Only the header lines are taken from the argument; any frames it holds are not written. They
  // come one at a time through frame().
  _out.write(header.header());
  return true;
}

void SessionRecorder::frame(const FrameInput& frame) {
  // Does nothing while no log is open, so a caller need not ask whether the session is being
  // recorded.
  if (!_out.isOpen()) return;
  _out.write(SessionLog::frameLine(frame));
  _out.write("\n");
}

bool SessionRecorder::finish(std::string& error) {
  // With no log open this returns false and leaves `error` as it was.
  if (!_out.isOpen()) return false;
  _out.write("end\n");
  if (std::optional<std::string> failed = _out.finish()) {
    error = "cannot write the session log: " + *failed;
    return false;
  }
  return true;
}
