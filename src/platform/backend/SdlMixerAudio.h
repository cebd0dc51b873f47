#pragma once
// The SDL_mixer audio backend: every sound, music included, is a chunk decoded in full at
// load (WAV, and OGG where SDL_mixer has it), played on its own mixer channel. Only one can
// be open at a time, since SDL_mixer's device and channels are process-wide. Destroy it (for
// the manager's: SoundManager::setBackend(nullptr)) before SDL_Quit.
#include "platform/audio/AudioBackend.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace platform {

class SdlMixerAudio : public AudioBackend {
 public:
  static constexpr int CHANNELS = 32;       // allocated at open
  static constexpr int MAX_CHANNELS = 256;  // grown to, doubling, when all are busy

  // Opens the audio device; null, with the reason in `error`, when there is none (or another
  // SdlMixerAudio is open). The caller then plays silently.
  static std::unique_ptr<SdlMixerAudio> open(std::string& error);
  // The mixer, or a NullAudioBackend with one line on stderr saying why: the game never fails
  // to start for lack of sound.
  static std::unique_ptr<AudioBackend> openOrSilent();

  ~SdlMixerAudio() override;

  bool load(const std::string& name, const std::string& path, std::string& error) override;
  void unloadAll() override;
  SoundHandle play(const std::string& name, double volume, bool loop) override;
  bool isPlaying(SoundHandle handle) const override;
  void setVolume(SoundHandle handle, double volume) override;
  void stop(SoundHandle handle) override;
  void stopAll() override;

  int channelCount() const { return static_cast<int>(_channelSound.size()); }
  // The mixer volume (0..MIX_MAX_VOLUME) of the channel playing a sound; -1 when it does not play.
  int mixerVolumeOf(SoundHandle handle) const;

 private:
  SdlMixerAudio();
  int channelOf(SoundHandle handle) const;
  int freeChannel();

  std::map<std::string, Mix_Chunk*> _chunks;
  std::vector<SoundHandle> _channelSound;  // per channel, the sound last started on it
  SoundHandle _lastHandle = NO_SOUND;
};

}  // namespace platform
