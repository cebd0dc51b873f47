#pragma once
// A session's sounds as text, for hearing the balance of a level afterwards: what the game
// started and stopped, at what time, at what effective volume. The game writes it from the
// recording NullAudioBackend (--sound-log); `wickfen-synth --mix` renders it to one WAV.
//
//   wickfen-sounds 1
//   0.017 play music-game 1 loop 1     time (s), name, effective volume, loop|once, handle
//   1.250 play jump 0.7 once 2
//   5.000 stop 1                       one sound, by its handle
//   6.000 stopall
//   end 12.5                           the session's length (s)
#include "platform/audio/NullAudioBackend.h"

#include <optional>
#include <string>
#include <vector>

namespace platform {

struct SoundLog {
  static constexpr const char* MAGIC = "wickfen-sounds";
  static constexpr size_t MAX_EVENTS = 1000000;
  static constexpr double MAX_SECONDS = 24 * 3600;
  std::vector<NullAudioBackend::Event> events;
  double length = 0;  // s

  std::string toText() const;
};

// Reads a log; empty with `error` naming the file and line for anything it cannot take.
std::optional<SoundLog> parseSoundLog(const std::string& text, const std::string& name, std::string& error);
std::optional<SoundLog> readSoundLog(const std::string& path, std::string& error);
// Writes whole or not at all (writeOutputFile): false with `error` naming the file when it
// cannot, and a target that is not a regular file is left as it is.
bool writeSoundLog(const std::string& path, const SoundLog& log, std::string& error);

}  // namespace platform
