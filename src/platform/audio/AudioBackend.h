#pragma once
// What really makes sound for the SoundManager. Volumes given to a backend are effective
// volumes, 0..MAX_SOUND_VOLUME (1 plays the file as it is), with the master volume and the
// mute flag already applied. A backend that makes sound starts every sound with a fade-in and
// ends every stopped one with a fade-out (SoundShape), so that nothing clicks.
#include "platform/audio/SoundShape.h"

#include <cstdint>
#include <string>

namespace platform {

// Names one started sound for as long as it plays. Handles are never reused within a backend,
// so a handle of a sound that has ended never reaches another sound.
using SoundHandle = uint64_t;
inline constexpr SoundHandle NO_SOUND = 0;

class AudioBackend {
 public:
  AudioBackend() = default;
  AudioBackend(const AudioBackend&) = delete;
  AudioBackend& operator=(const AudioBackend&) = delete;
  virtual ~AudioBackend() = default;

  // Loads a WAV or OGG file under a name. A name loaded again is replaced only when the new
  // file loads; on failure the previous sound stays and `error` says why.
  virtual bool load(const std::string& name, const std::string& path, std::string& error) = 0;
  virtual void unloadAll() = 0;

  // Starts a loaded sound at an effective volume, looping for ever when `loop`.
  // NO_SOUND when the name is unknown or nothing could be started.
  virtual SoundHandle play(const std::string& name, double volume, bool loop) = 0;
  virtual bool isPlaying(SoundHandle handle) const = 0;
  // Changes the effective volume of one playing sound; ignored when it no longer plays.
  virtual void setVolume(SoundHandle handle, double volume) = 0;
  // Stops one playing sound (it fades out, and no longer counts as playing at once); ignored
  // when it no longer plays.
  virtual void stop(SoundHandle handle) = 0;
  virtual void stopAll() = 0;
  // Once a frame, after the frame's work (SoundManager::update). A backend that makes sound
  // starts the loops asked for during the frame here, so that a loop stopped in the frame
  // that started it (the level music that the level selection starts and a story scene stops)
  // is never heard. Until then such a loop counts as playing and takes volume changes.
  virtual void update() {}
  // A hint that a loaded sound is about to play: a backend that decodes long sounds only when
  // they are asked for starts on this one now, so that its play is not kept waiting.
  virtual void prepare(const std::string& /*name*/) {}
};

}  // namespace platform
