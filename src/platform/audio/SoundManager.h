#pragma once
// The game's sound manager: sounds registered under names, played once or looping at a
// volume, stopped one by one or all at once, a master volume (0..1) and a separate mute flag. What really
// makes sound is an AudioBackend: SDL_mixer in a window, the recording null backend headless.
//
// A sound plays at its own volume × the master volume × its kind's volume (music or effect),
// or silently while muted. Sounds
// started while the master volume is 0 or while muted still start (silently), so a piece of
// music started then is heard once the volume comes back.
#include "platform/audio/AudioBackend.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class SoundManager {
 public:
  static SoundManager& instance();

  // Installs the backend that plays sounds (null: a NullAudioBackend). Registered sounds are
  // loaded into the new backend again; what played in the old one ends with it.
  void setBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& backend();

  // Registers a sound file (WAV or OGG) under a name; false (and a message on stderr naming
  // the file) when it cannot be loaded. Registering a name again replaces it; when the new
  // file cannot be loaded the previous sound stays.
  bool registerSound(const std::string& name, const std::string& path);
  bool hasSound(const std::string& name) const;
  std::vector<std::string> soundNames() const;  // in registration order

  // Arrangements: other renderings of a registered sound, each loaded into the backend under
  // its own name (that of its file), so that one name sounds as fits the moment: the level
  // music of each chapter, the steps of the flower chime. They are not among soundNames().
  // False (and a message on stderr) when `name` is not registered or the file cannot be loaded.
  bool registerArrangement(const std::string& name, const std::string& arrangement, const std::string& path);
  std::vector<std::string> arrangementsOf(const std::string& name) const;  // in registration order
  // Asked at every play(name): the arrangement to play. A name that is not one of the
  // sound's arrangements (its own, say) plays the registered file.
  void setArrangementChooser(const std::string& name, std::function<std::string()> choose);
  // The arrangement play(name) would play now (the name itself for the registered file).
  std::string arrangementFor(const std::string& name) const;
  // Plays one arrangement of a sound by its name, as play does; the registered file when
  // `arrangement` is none of them. NO_SOUND when the sound is unknown.
  SoundHandle playArrangement(const std::string& name, const std::string& arrangement, double volume = 1,
                              bool loop = false);
  // Tells the backend that a sound (the arrangement play(name) would play now, or the one
  // named) is about to play, so that a long piece is ready when asked for. Plays nothing.
  void prepare(const std::string& name);
  void prepareArrangement(const std::string& name, const std::string& arrangement);
  // Whether a sound that play started still plays (not ended, stopped or cut by a stopAll).
  bool isPlaying(SoundHandle handle) const;

  // Plays a registered sound at a volume 0..MAX_SOUND_VOLUME (clamped; times the master
  // volume; above 1 the sound is played louder than its file); loops for
  // ever when `loop`. Unknown names are ignored. Returns the sound's handle for stop, or
  // NO_SOUND when nothing started.
  SoundHandle play(const std::string& name, double volume = 1, bool loop = false);
  // Stops one sound that play started (a loop, say), leaving the others playing; a handle that
  // has ended, or came from before the last setBackend or stopAll, is ignored.
  void stop(SoundHandle handle);
  void stopAll();
  // Once a frame, after the frame's work: the backend starts the loops the frame asked for
  // (a loop stopped in the frame that started it is never heard).
  void update();

  double masterVolume() const { return _master; }
  void setMasterVolume(double v);  // clamped to 0..1; applies to playing sounds too
  bool muted() const { return _muted; }
  void setMuted(bool m);  // silences without changing the master volume

  // Two kinds of sound, each with its own volume (0..1, 1 at start) on top of the master
  // volume: the player sets music and effects apart. A registered sound is an effect until
  // it is named music.
  enum class Kind { Effect, Music };
  void setKind(const std::string& name, Kind kind);
  Kind kindOf(const std::string& name) const;
  double kindVolume(Kind kind) const { return _kindVolume[static_cast<int>(kind)]; }
  void setKindVolume(Kind kind, double v);  // clamped to 0..1; applies to playing sounds too

  // Forgets every sound (with its arrangements and chooser) and stops what plays; master
  // volume 1, not muted, both kinds at full volume. The backend stays.
  void reset();

 private:
  struct Started {
    SoundHandle handle;
    double volume;  // the caller's, clamped to 0..MAX_SOUND_VOLUME
    Kind kind = Kind::Effect;
  };

  SoundManager();
  double gain(Kind kind) const { return _muted ? 0.0 : _master * kindVolume(kind); }
  void applyVolume();
  void forgetEnded();
  bool hasArrangement(const std::string& name, const std::string& arrangement) const;

  std::unique_ptr<AudioBackend> _backend;
  struct Arrangement {
    std::string sound, name, path;
  };

  // Plays `backendName` (the sound `name` or one of its arrangements) as a sound of `name`'s kind.
  SoundHandle start(const std::string& name, const std::string& backendName, double volume, bool loop);

  std::vector<std::pair<std::string, std::string>> _sounds;  // name, path
  std::vector<Arrangement> _arrangements;
  std::vector<std::pair<std::string, std::function<std::string()>>> _choosers;  // sound, chooser
  std::vector<std::string> _music;                          // names of the music kind
  double _kindVolume[2] = {1, 1};
  std::vector<Started> _started;  // sounds that may still play, to follow volume changes
  double _master = 1;
  bool _muted = false;
};

}  // namespace platform
