/*
 * Turns recorded sound events into lines of text and back. Writing goes from toText to
 * writeOutputFile; reading goes from readDataFile, with a size cap, to parseSoundLog, which splits
 * each line into words and picks the event by their number and the second word. The parser takes
 * nothing on trust from the text: numbers are range-checked, times may not fall, and the first
 * fault ends the reading with no log returned.
 */
#include "platform/audio/SoundLog.h"

#include "platform/DataFile.h"
#include "platform/OutputFile.h"

#include <cmath>
#include <cstdio>
#include <iomanip>
#include <sstream>

namespace platform {

namespace {

using Kind = NullAudioBackend::Event::Kind;

// Far beyond any recorded session's sounds.
constexpr std::size_t kMaxSoundLogBytes = std::size_t{64} << 20;

// Reaching the end of the text is part of the test, so the whole word must be the number: "1.5"
// passes, "1.5s" stops at the s and is refused.
bool number(const std::string& s, double lo, double hi, double& out) {
  std::istringstream in(s);
  in >> out;
  return in && in.eof() && std::isfinite(out) && out >= lo && out <= hi;
}

}  // namespace

std::string SoundLog::toText() const {
  std::ostringstream s;
  // std::fixed stays in force for the whole text, but the precision is set anew for times (3
  // places) and volumes (4), so 0.7 is written as 0.7000.
  s << MAGIC << " 1\n" << std::fixed;
  for (const auto& e : events) {
    s << std::setprecision(3) << e.time << ' ';
    if (e.kind == Kind::Play)
      s << "play " << e.name << ' ' << std::setprecision(4) << e.volume << (e.loop ? " loop " : " once ")
        << e.handle << '\n';
    else if (e.kind == Kind::Stop)
      s << "stop " << e.handle << '\n';
    else
      s << "stopall\n";
  }
  s << std::setprecision(3) << "end " << length << '\n';
  return s.str();
}

std::optional<SoundLog> parseSoundLog(const std::string& text, const std::string& name, std::string& error) {
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  // Gives back nullopt, so a caller can set the error and leave in one return; lineNo counts blank
  // lines too.
  auto fail = [&](const std::string& why) {
    error = name + ":" + std::to_string(lineNo) + ": " + why;
    return std::nullopt;
  };
  SoundLog log;
  bool ended = false;
  while (std::getline(in, line)) {
    ++lineNo;
    std::istringstream f(line);
    std::vector<std::string> w;
    for (std::string t; f >> t;) w.push_back(t);
    if (w.empty()) continue;
    if (lineNo == 1) {
      if (w.size() != 2 || w[0] != SoundLog::MAGIC || w[1] != "1") return fail("not a wickfen-sounds 1 log");
      continue;
    }
    if (ended) return fail("text after 'end'");
    double t = 0;
    if (w[0] == "end") {
      if (w.size() != 2 || !number(w[1], 0, SoundLog::MAX_SECONDS, t))
        return fail("'end' wants the length in s");
      log.length = t;
      ended = true;
      continue;
    }
    if (!number(w[0], 0, SoundLog::MAX_SECONDS, t)) return fail("a line starts with its time in s");
    // Equal times pass, since several sounds can start at one reading of the clock.
    if (!log.events.empty() && t < log.events.back().time) return fail("time goes backwards");
    if (log.events.size() >= SoundLog::MAX_EVENTS) return fail("too many events");
    // Starts out as a stopall; the branches below change the kind for the others, and a stopall
    // keeps handle 0, NO_SOUND.
    NullAudioBackend::Event e{Kind::StopAll, {}, 0, false, NO_SOUND, t};
    double handle = 0;
    if (w.size() == 6 && w[1] == "play") {
      e.kind = Kind::Play;
      e.name = w[2];
      if (!number(w[3], 0, MAX_SOUND_VOLUME, e.volume)) return fail("volume '" + w[3] + "' is not 0 to 4");
      if (w[4] != "loop" && w[4] != "once") return fail("'" + w[4] + "' is not loop or once");
      e.loop = w[4] == "loop";
      // Read as a double, which holds every whole number up to 1e15 exactly, so the cast below
      // loses nothing; 2.5 fails the floor test.
      if (!number(w[5], 1, 1e15, handle) || handle != std::floor(handle)) return fail("bad handle");
    } else if (w.size() == 3 && w[1] == "stop") {
      e.kind = Kind::Stop;
      if (!number(w[2], 1, 1e15, handle) || handle != std::floor(handle)) return fail("bad handle");
    } else if (w.size() != 2 || w[1] != "stopall") {
      return fail("not a play, stop, stopall or end line");
    }
    e.handle = static_cast<SoundHandle>(handle);
    log.events.push_back(e);
  }
  // A log cut short between two lines would otherwise look complete.
  if (!ended) return fail("no 'end' line");
  return log;
}

std::optional<SoundLog> readSoundLog(const std::string& path, std::string& error) {
  std::string text;
  if (FileFault fault = readDataFile(path, kMaxSoundLogBytes, text)) {
    error = path + ": " + fault.what;
    return std::nullopt;
  }
  return parseSoundLog(text, path, error);
}

bool writeSoundLog(const std::string& path, const SoundLog& log, std::string& error) {
  // A listening aid, not progress: no fsync.
  if (std::optional<std::string> failed = writeOutputFile(path, log.toText(), {.sync = false})) {
    error = *failed;
    return false;
  }
  return true;
}

}  // namespace platform
