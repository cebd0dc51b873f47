#pragma once
// The silent backend of headless runs. It checks that each file exists and starts like a WAV
// (RIFF....WAVE) or OGG (OggS) file, so a missing sound still fails headless, and records
// what was loaded, played and stopped, and the effective volume of every sound still
// "playing", for tests to read. Looping sounds play until stopped; a one-shot plays until
// stopped, until finish(), or until more than CHANNELS sounds play at once (the oldest
// one-shot then ends, as a mixer with that many channels would have to). Each event carries
// the time set by setTime (the headless clock), so a session's sounds can be mixed afterwards
// at their real times (see SoundLog).
#include "platform/audio/AudioBackend.h"

#include <map>
#include <string>
#include <vector>

namespace platform {

class NullAudioBackend : public AudioBackend {
 public:
  static constexpr size_t CHANNELS = 32;

  struct Load {
    std::string name;
    std::string path;
    bool ok;
  };
  struct Event {
    enum class Kind { Play, Stop, StopAll };
    Kind kind;
    std::string name;   // Play and Stop
    double volume = 0;  // effective, Play only
    bool loop = false;  // Play only
    SoundHandle handle = NO_SOUND;
    double time = 0;  // s, the clock when it happened
  };
  struct Playing {
    SoundHandle handle;
    std::string name;
    double volume;  // effective, now
    bool loop;
  };

  bool load(const std::string& name, const std::string& path, std::string& error) override;
  void unloadAll() override;
  SoundHandle play(const std::string& name, double volume, bool loop) override;
  bool isPlaying(SoundHandle handle) const override;
  void setVolume(SoundHandle handle, double volume) override;
  // Recorded only when the sound was playing.
  void stop(SoundHandle handle) override;
  void stopAll() override;

  // The clock that events are stamped with, in seconds.
  void setTime(double seconds) { _time = seconds; }
  double time() const { return _time; }

  // Ends one sound as if it had played to its end.
  void finish(SoundHandle handle);

  bool hasSound(const std::string& name) const { return _paths.count(name) != 0; }
  const std::vector<Load>& loads() const { return _loads; }
  // Plays and stops in the order they happened; plays of unknown names are not recorded.
  const std::vector<Event>& events() const { return _events; }
  std::vector<Event> plays() const;
  int stopAllCount() const;
  // Sounds playing now, oldest first.
  const std::vector<Playing>& playing() const { return _playing; }
  // The effective volume of a playing sound, or -1 when it does not play.
  double volumeOf(SoundHandle handle) const;
  void clearLog();

 private:
  std::map<std::string, std::string> _paths;  // name → file
  std::vector<Load> _loads;
  std::vector<Event> _events;
  std::vector<Playing> _playing;
  SoundHandle _lastHandle = NO_SOUND;
  double _time = 0;
};

}  // namespace platform
