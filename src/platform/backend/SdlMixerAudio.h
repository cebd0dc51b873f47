#pragma once
// The SDL_mixer audio backend: every sound, music included, is a chunk decoded in full
// (WAV, and OGG where SDL_mixer has it), played on its own mixer channel through a
// SoundShape (a fade-in at the start, a fade-out on a stop, the part of a volume above 1,
// applied sample by sample on the audio thread). A stopped sound is no longer playing for its
// handle at once; its channel stays busy until the fade-out has run. Only one can
// be open at a time, since SDL_mixer's device and channels are process-wide. Destroy it (for
// the manager's: SoundManager::setBackend(nullptr)) before SDL_Quit. The mix goes out
// through the look-ahead limiter (Limiter), so that no moment of the game clips. A loop
// starts at the next update (once a frame): one stopped in the frame that asked for it never
// plays a sample.
//
// Short sounds (the effects) are decoded at load and held for good. A long one (a file of
// LONG_SOUND_BYTES or more: a piece of music) is only checked at load; it is made ready on a
// thread of its own when first asked for (play or prepare), and a play of it waits, counting
// as playing, until the update that finds it ready. A WAV whose samples are in the device's
// format already is played from the file itself (mapped into memory, its pages read as they
// play and let go of about every second), any other decoded in full. Only the long sound last
// asked for and those still sounding (fade-outs included) are held: the others are released
// at the next update, so a window holds the effects and the screen's music, not every piece of
// the game.
#include "platform/audio/AudioBackend.h"
#include "platform/audio/SoundShape.h"

#include <cstddef>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace platform {

struct OutputStage;

class SdlMixerAudio : public AudioBackend {
 public:
  static constexpr int CHANNELS = 32;       // allocated at open
  static constexpr int MAX_CHANNELS = 256;  // grown to, doubling, when all are busy
  // Files this big or bigger are decoded when asked for, not at load (a second of the
  // device's 44.1 kHz 16-bit stereo is 176 400 bytes; the longest effect is well under this).
  static constexpr long long LONG_SOUND_BYTES = 1 << 20;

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
  // Starts the loops asked for since the last update, and the long sounds that became ready;
  // releases the long sounds no longer held (see above).
  void update() override;
  void prepare(const std::string& name) override;

  // What is ready to play now: sounds, and the bytes of their samples (decoded, or in a file).
  size_t loadedSounds() const;
  size_t loadedBytes() const;
  bool isLoaded(const std::string& name) const;
  // Whether a long sound is ready and played from its file rather than decoded.
  bool playsFromFile(const std::string& name) const;

  int channelCount() const { return static_cast<int>(_channelSound.size()); }
  // The mixer volume (0..MIX_MAX_VOLUME) of the channel playing a sound; -1 when it does not play.
  int mixerVolumeOf(SoundHandle handle) const;
  // The gain its shape adds above the mixer volume (1 up to a volume of 1); -1 when it does not play.
  double shapeGainOf(SoundHandle handle) const;

 private:
  SdlMixerAudio();
  int channelOf(SoundHandle handle) const;
  int freeChannel();
  // Puts a fresh SoundShape on channel c, for a sound at `volume`.
  void shapeChannel(int c, double volume);
  void fadeOut(int c);
  SoundHandle start(const std::string& name, double volume, bool loop, SoundHandle handle);
  // The decoded chunk of a sound, short or long; null when it is unknown or not decoded yet.
  Mix_Chunk* chunkOf(const std::string& name) const;

  // A file's pages mapped into memory.
  struct Mapped {
    void* base = nullptr;
    size_t bytes = 0;
  };
  // A long sound: its file, and its chunk once decoded (or mapped).
  struct Decoded {
    Mix_Chunk* chunk = nullptr;
    Mapped mapped;  // the file whose samples the chunk plays, if it plays them from there
    std::string error;
  };
  // On the preparing thread: the chunk of a long sound's file.
  static Decoded loadLong(const std::string& path);
  // Frees a long sound's chunk, and its file's mapping.
  static void freeChunk(Mix_Chunk*& chunk, Mapped& mapped);
  struct LongSound {
    std::string path;
    Mix_Chunk* chunk = nullptr;
    Mapped mapped;
    std::future<Decoded> decoding;  // valid while a thread decodes it
    bool failed = false;            // it could not be decoded: it plays nothing
  };
  // Starts decoding a long sound when it is neither decoded nor decoding.
  void ask(const std::string& name, LongSound& sound);
  // Takes the long sounds whose decoding ended; `wait` waits for those still decoding.
  void collectDecoded(bool wait);
  bool sounding(const Mix_Chunk* chunk) const;
  void releaseUnheld();
  void freeLong(LongSound& sound);

  struct Pending {
    SoundHandle handle;
    std::string name;
    double volume;
    bool loop;
  };
  // Loops that start at the next update, and plays of long sounds still being decoded.
  std::vector<Pending> _pending;

  std::map<std::string, Mix_Chunk*> _chunks;  // the short sounds
  std::map<std::string, LongSound> _long;
  std::string _held;  // the long sound last asked for, kept while it does not play
  std::vector<SoundHandle> _channelSound;            // per channel, the sound last started on it
  std::vector<std::unique_ptr<SoundShape>> _shapes;  // per channel, read by the audio thread
  int _rate = 44100;
  bool _canShape = false;  // the device takes 16-bit samples, which the shapes work on
  std::unique_ptr<OutputStage> _output;  // the limiter, read by the audio thread
  SoundHandle _lastHandle = NO_SOUND;
  int _updatesSinceDrop = 0;
};

}  // namespace platform
