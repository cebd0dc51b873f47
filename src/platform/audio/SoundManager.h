#pragma once
// The game's sound manager: sounds registered under names, played once or looping at a
// volume, stopped all at once, a master volume (0..1) and a separate mute flag. What really
// makes sound is an AudioBackend: SDL_mixer in a window, the recording null backend headless.
#include <memory>
#include <string>
#include <vector>

namespace platform {

class AudioBackend;

class SoundManager {
 public:
  static SoundManager& instance();

  // Installs the backend that plays sounds (null: a NullAudioBackend). Registered sounds are
  // loaded into the new backend again.
  void setBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& backend();

  // Registers a sound file (WAV or OGG) under a name; false (and a message on stderr naming
  // the file) when it cannot be loaded. Registering a name again replaces it.
  bool registerSound(const std::string& name, const std::string& path);
  bool hasSound(const std::string& name) const;
  std::vector<std::string> soundNames() const;  // in registration order

  // Plays a registered sound at a volume 0..1 (times the master volume); loops for ever when
  // `loop`. Unknown names are ignored.
  void play(const std::string& name, double volume = 1, bool loop = false);
  void stopAll();

  double masterVolume() const { return _master; }
  void setMasterVolume(double v);  // clamped to 0..1; applies to playing sounds too
  bool muted() const { return _muted; }
  void setMuted(bool m);  // silences without changing the master volume

  // Forgets every sound (tests).
  void reset();

 private:
  SoundManager();
  void applyVolume();

  std::unique_ptr<AudioBackend> _backend;
  std::vector<std::pair<std::string, std::string>> _sounds;  // name, path
  double _master = 1;
  bool _muted = false;
};

}  // namespace platform
