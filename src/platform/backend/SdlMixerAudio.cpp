#include "platform/backend/SdlMixerAudio.h"

#include "platform/audio/Limiter.h"
#include "platform/audio/NullAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <iostream>
#include <optional>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace platform {

// The output stage, on the audio thread after all channels are mixed.
struct OutputStage {
  Limiter limiter;
  std::vector<float> buffer;
};

namespace {

bool g_open = false;

// How long a stopped channel is kept before the mixer halts it: the fade-out and two of the
// device's buffers, so the fade has reached silence first.
constexpr int HALT_AFTER_MS = static_cast<int>(FADE_OUT_SECONDS * 1000) + 60;

int g_deviceChannels = 2;

// Every channel is mixed at this part of its level, so that the mixer's sum (which it holds
// at 16 bits) reaches the limiter unclipped up to 6 dB over full scale; the limiter gives
// the level back.
constexpr int HEADROOM_SHIFT = 1;
constexpr float HEADROOM = 1.0f / (1 << HEADROOM_SHIFT);

// Runs on the audio thread on each buffer of the channel's samples, before they are mixed.
void shapeEffect(int, void* stream, int len, void* udata) {
  const size_t frames = static_cast<size_t>(len) / (sizeof(int16_t) * static_cast<size_t>(g_deviceChannels));
  auto* samples = static_cast<int16_t*>(stream);
  static_cast<SoundShape*>(udata)->apply(samples, frames, g_deviceChannels);
  for (size_t i = 0; i < frames * static_cast<size_t>(g_deviceChannels); ++i)
    samples[i] = static_cast<int16_t>(samples[i] >> HEADROOM_SHIFT);
}

void limitOutput(void* udata, Uint8* stream, int len) {
  auto* out = static_cast<OutputStage*>(udata);
  auto* samples = reinterpret_cast<int16_t*>(stream);
  const size_t count = static_cast<size_t>(len) / sizeof(int16_t);
  if (out->buffer.size() < count) return;  // never: sized for the device's buffer at open
  for (size_t i = 0; i < count; ++i) out->buffer[i] = samples[i] / (32768.0f * HEADROOM);
  out->limiter.process(out->buffer.data(), count / static_cast<size_t>(g_deviceChannels));
  for (size_t i = 0; i < count; ++i)
    samples[i] = static_cast<int16_t>(std::clamp(std::lround(out->buffer[i] * 32768.0f), -32768L, 32767L));
}

// The part of a volume up to 1 is the mixer's channel volume; the part above 1 is the shape's gain.
int mixerVolume(double v) {
  if (std::isnan(v)) return 0;
  return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * MIX_MAX_VOLUME));
}

double shapeGain(double v) { return std::isnan(v) ? 1.0 : std::clamp(v, 1.0, MAX_SOUND_VOLUME); }

// Decodes a whole file into a chunk of the device's format.
Mix_Chunk* decodeFile(const std::string& path, std::string& error) {
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (!rw) {
    error = SDL_GetError();
    return nullptr;
  }
  // The stream is closed here, not by the mixer: SDL_mixer 2.6 leaks it when no decoder
  // recognises the file.
  Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 0);
  SDL_RWclose(rw);
  if (!chunk) error = Mix_GetError();
  return chunk;
}

// Where a WAV file's samples lie when they are already in the device's format (16-bit PCM at
// its rate and channel count): nothing to convert, so they can be played from the file itself.
struct PcmPlace {
  size_t offset = 0, bytes = 0;
};
std::optional<PcmPlace> devicePcm(int fd, size_t fileBytes, int rate, int channels) {
  auto le32 = [](const unsigned char* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; };
  auto le16 = [](const unsigned char* p) { return unsigned(p[0]) | unsigned(p[1]) << 8; };
  unsigned char head[12];
  if (pread(fd, head, sizeof head, 0) != sizeof head || std::memcmp(head, "RIFF", 4) != 0 ||
      std::memcmp(head + 8, "WAVE", 4) != 0)
    return std::nullopt;
  bool formatFits = false;
  for (size_t at = 12; at + 8 <= fileBytes;) {
    unsigned char chunk[24] = {};
    if (pread(fd, chunk, 8, static_cast<off_t>(at)) != 8) return std::nullopt;
    const size_t size = le32(chunk + 4), body = at + 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16 || pread(fd, chunk + 8, 16, static_cast<off_t>(body)) != 16) return std::nullopt;
      formatFits = le16(chunk + 8) == 1 && int(le16(chunk + 10)) == channels && int(le32(chunk + 12)) == rate &&
                   le16(chunk + 20) == 2 * unsigned(channels) && le16(chunk + 22) == 16;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!formatFits || body >= fileBytes) return std::nullopt;
      const size_t frame = 2 * static_cast<size_t>(channels);
      const size_t bytes = std::min(size, fileBytes - body) / frame * frame;
      if (bytes == 0) return std::nullopt;
      return PcmPlace{body, bytes};
    }
    at = body + size + (size & 1);
  }
  return std::nullopt;
}

// The size of a file that starts like a WAV (RIFF....WAVE) or OGG (OggS) file; -1, with the
// reason in `error`, when it cannot be read or is neither.
long long soundFileSize(const std::string& path, std::string& error) {
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (!rw) {
    error = SDL_GetError();
    return -1;
  }
  char head[12] = {};
  const size_t got = SDL_RWread(rw, head, 1, sizeof head);
  const Sint64 size = SDL_RWsize(rw);
  SDL_RWclose(rw);
  const bool wav = got == sizeof head && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0;
  const bool ogg = got >= 4 && std::memcmp(head, "OggS", 4) == 0;
  if (!wav && !ogg) {
    error = "not a WAV or OGG file";
    return -1;
  }
  return size;
}

// How many updates (frames) go between two times the pages of the pieces played from their
// files are let go of: about a second, some 170 kB of samples each.
constexpr int DROP_PAGES_EVERY = 60;

// Gives the pages of a freed long sound back to the system: glibc keeps big freed blocks of
// its heap (and of a thread's arena) mapped, so a released piece would stay in the window's
// memory.
void returnFreedMemory() {
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}

}  // namespace

std::unique_ptr<SdlMixerAudio> SdlMixerAudio::open(std::string& error) {
  if (g_open) {
    error = "the audio mixer is already open";
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  // Without OGG support the mixer still plays WAV; loading an OGG file then fails by name.
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    error = Mix_GetError();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  g_open = true;
  return std::unique_ptr<SdlMixerAudio>(new SdlMixerAudio());
}

std::unique_ptr<AudioBackend> SdlMixerAudio::openOrSilent() {
  std::string error;
  if (auto mixer = open(error)) return mixer;
  std::cerr << "audio: no sound device (" << error << "); playing silently\n";
  return std::make_unique<NullAudioBackend>();
}

SdlMixerAudio::SdlMixerAudio() {
  _channelSound.assign(static_cast<size_t>(Mix_AllocateChannels(CHANNELS)), NO_SOUND);
  _shapes.resize(_channelSound.size());
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&rate, &format, &channels) != 0 && format == AUDIO_S16SYS && channels > 0) {
    _rate = rate;
    g_deviceChannels = channels;
    _canShape = true;
    _output = std::make_unique<OutputStage>(OutputStage{Limiter(rate, channels), {}});
    // Far more than one buffer of the device (1024 frames asked for at open).
    _output->buffer.assign(static_cast<size_t>(16384 * channels), 0.0f);
    Mix_SetPostMix(limitOutput, _output.get());
  }
}

SdlMixerAudio::~SdlMixerAudio() {
  Mix_SetPostMix(nullptr, nullptr);
  Mix_HaltChannel(-1);
  unloadAll();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  g_open = false;
}

bool SdlMixerAudio::load(const std::string& name, const std::string& path, std::string& error) {
  const long long size = soundFileSize(path, error);
  if (size < 0) return false;
  if (size >= LONG_SOUND_BYTES) {
    // Decoded when asked for; a file that is not audio after all says so then, on stderr.
    auto it = _long.find(name);
    if (it != _long.end()) freeLong(it->second);  // halts the channels still playing it
    _long[name].path = path;
    if (auto shortOne = _chunks.find(name); shortOne != _chunks.end()) {
      Mix_FreeChunk(shortOne->second);
      _chunks.erase(shortOne);
    }
    return true;
  }
  Mix_Chunk* chunk = decodeFile(path, error);
  if (!chunk) return false;
  Mix_Chunk*& slot = _chunks[name];
  if (slot) Mix_FreeChunk(slot);  // halts the channels still playing it
  slot = chunk;
  if (auto it = _long.find(name); it != _long.end()) {
    freeLong(it->second);
    _long.erase(it);
  }
  return true;
}

void SdlMixerAudio::unloadAll() {
  _pending.clear();
  for (auto& [name, chunk] : _chunks) Mix_FreeChunk(chunk);
  _chunks.clear();
  for (auto& [name, sound] : _long) freeLong(sound);
  _long.clear();
  _held.clear();
  returnFreedMemory();
}

SdlMixerAudio::Decoded SdlMixerAudio::loadLong(const std::string& path) {
  Decoded d;
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&rate, &format, &channels) != 0 && format == AUDIO_S16LSB && channels > 0) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat st {};
    if (fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
      const auto bytes = static_cast<size_t>(st.st_size);
      if (auto pcm = devicePcm(fd, bytes, rate, channels)) {
        // Private and writable, so that nothing the mixer might do to a chunk reaches the file
        // or faults; it only reads it.
        void* base = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE, fd, 0);
        if (base != MAP_FAILED) {
          madvise(base, bytes, MADV_SEQUENTIAL);
          madvise(base, bytes, MADV_WILLNEED);  // read ahead now, off the audio thread
          d.chunk = Mix_QuickLoad_RAW(static_cast<Uint8*>(base) + pcm->offset, static_cast<Uint32>(pcm->bytes));
          if (d.chunk)
            d.mapped = {base, bytes};
          else
            munmap(base, bytes);
        }
      }
    }
    if (fd >= 0) ::close(fd);
    if (d.chunk) return d;
  }
  d.chunk = decodeFile(path, d.error);
  return d;
}

void SdlMixerAudio::freeChunk(Mix_Chunk*& chunk, Mapped& mapped) {
  // Halts the channels still playing it, so the audio thread no longer reads the file's pages.
  if (chunk) Mix_FreeChunk(chunk);
  chunk = nullptr;
  if (mapped.base) munmap(mapped.base, mapped.bytes);
  mapped = {};
}

void SdlMixerAudio::freeLong(LongSound& sound) {
  if (sound.decoding.valid()) {
    Decoded d = sound.decoding.get();
    freeChunk(d.chunk, d.mapped);
  }
  freeChunk(sound.chunk, sound.mapped);
  sound.failed = false;
}

void SdlMixerAudio::ask(const std::string& name, LongSound& sound) {
  _held = name;
  if (sound.chunk || sound.decoding.valid() || sound.failed) return;
  // SDL_mixer only reads the device's format here, which stays as it is while the mixer is open.
  sound.decoding = std::async(std::launch::async, [path = sound.path] {
    Decoded d = loadLong(path);
    // SDL keeps a failure's message in the thread's own storage, freed only for its own threads.
    SDL_TLSCleanup();
    return d;
  });
}

void SdlMixerAudio::prepare(const std::string& name) {
  if (auto it = _long.find(name); it != _long.end()) ask(name, it->second);
}

void SdlMixerAudio::collectDecoded(bool wait) {
  for (auto& [name, sound] : _long) {
    if (!sound.decoding.valid()) continue;
    if (!wait && sound.decoding.wait_for(std::chrono::seconds(0)) != std::future_status::ready) continue;
    Decoded d = sound.decoding.get();
    sound.chunk = d.chunk;
    sound.mapped = d.mapped;
    if (!d.chunk) {
      sound.failed = true;
      std::cerr << "sound '" << name << "': cannot load " << sound.path << ": " << d.error << '\n';
    }
  }
}

bool SdlMixerAudio::sounding(const Mix_Chunk* chunk) const {
  for (int c = 0; c < channelCount(); ++c)
    if (Mix_Playing(c) && Mix_GetChunk(c) == chunk) return true;
  return false;
}

void SdlMixerAudio::releaseUnheld() {
  bool freed = false;
  for (auto& entry : _long) {
    const std::string& name = entry.first;
    auto& sound = entry.second;
    if (!sound.chunk || name == _held || sounding(sound.chunk)) continue;
    if (std::any_of(_pending.begin(), _pending.end(), [&](const Pending& p) { return p.name == name; })) continue;
    freeChunk(sound.chunk, sound.mapped);
    freed = true;
  }
  if (freed) returnFreedMemory();
  // The pages of a piece played from its file go as they are played (the whole mapping at
  // once: those still to come are read again from the system's cache of the file).
  if (++_updatesSinceDrop < DROP_PAGES_EVERY) return;
  _updatesSinceDrop = 0;
  for (auto& entry : _long)
    if (entry.second.mapped.base) madvise(entry.second.mapped.base, entry.second.mapped.bytes, MADV_DONTNEED);
}

bool SdlMixerAudio::playsFromFile(const std::string& name) const {
  auto it = _long.find(name);
  return it != _long.end() && it->second.chunk && it->second.mapped.base;
}

Mix_Chunk* SdlMixerAudio::chunkOf(const std::string& name) const {
  if (auto it = _chunks.find(name); it != _chunks.end()) return it->second;
  if (auto it = _long.find(name); it != _long.end()) return it->second.chunk;
  return nullptr;
}

size_t SdlMixerAudio::loadedSounds() const {
  size_t n = _chunks.size();
  for (const auto& [name, sound] : _long) n += sound.chunk ? 1 : 0;
  return n;
}

size_t SdlMixerAudio::loadedBytes() const {
  size_t bytes = 0;
  for (const auto& [name, chunk] : _chunks) bytes += chunk->alen;
  for (const auto& [name, sound] : _long) bytes += sound.chunk ? sound.chunk->alen : 0;
  return bytes;
}

bool SdlMixerAudio::isLoaded(const std::string& name) const { return chunkOf(name) != nullptr; }

int SdlMixerAudio::freeChannel() {
  for (;;) {
    for (int c = 0; c < channelCount(); ++c)
      if (!Mix_Playing(c)) return c;
    if (channelCount() >= MAX_CHANNELS) return -1;
    int n = Mix_AllocateChannels(std::min(MAX_CHANNELS, std::max(1, channelCount() * 2)));
    if (n <= channelCount()) return -1;
    _channelSound.resize(static_cast<size_t>(n), NO_SOUND);
    _shapes.resize(_channelSound.size());
  }
}

void SdlMixerAudio::shapeChannel(int c, double volume) {
  // Unregistering waits for the audio thread, so the old shape is no longer in use.
  Mix_UnregisterAllEffects(c);
  auto& shape = _shapes[static_cast<size_t>(c)];
  shape = std::make_unique<SoundShape>(_rate, shapeGain(volume));
  if (_canShape) Mix_RegisterEffect(c, shapeEffect, nullptr, shape.get());
}

void SdlMixerAudio::fadeOut(int c) {
  _channelSound[static_cast<size_t>(c)] = NO_SOUND;
  if (!_canShape || !_shapes[static_cast<size_t>(c)]) {
    Mix_HaltChannel(c);
    return;
  }
  _shapes[static_cast<size_t>(c)]->stop();
  Mix_ExpireChannel(c, HALT_AFTER_MS);
}

SoundHandle SdlMixerAudio::play(const std::string& name, double volume, bool loop) {
  auto longOne = _long.find(name);
  if (longOne != _long.end()) {
    if (longOne->second.failed) return NO_SOUND;
    ask(name, longOne->second);
  } else if (!_chunks.count(name)) {
    return NO_SOUND;
  }
  const SoundHandle h = ++_lastHandle;
  if (loop || !chunkOf(name)) {
    _pending.push_back({h, name, volume, loop});
    return h;
  }
  return start(name, volume, loop, h);
}

void SdlMixerAudio::update() {
  collectDecoded(false);
  std::vector<Pending> due;
  due.swap(_pending);
  for (const Pending& p : due) {
    if (chunkOf(p.name))
      start(p.name, p.volume, p.loop, p.handle);
    else if (auto it = _long.find(p.name); it != _long.end() && it->second.decoding.valid())
      _pending.push_back(p);  // still decoding: it starts at an update to come
  }
  releaseUnheld();
}

SoundHandle SdlMixerAudio::start(const std::string& name, double volume, bool loop, SoundHandle handle) {
  Mix_Chunk* chunk = chunkOf(name);
  if (!chunk) return NO_SOUND;
  int c = freeChannel();
  if (c < 0) return NO_SOUND;
  // The volume and the shape are set before the start, so the first samples already play at it.
  Mix_Volume(c, mixerVolume(volume));
  shapeChannel(c, volume);
  if (Mix_PlayChannel(c, chunk, loop ? -1 : 0) < 0) return NO_SOUND;
  _channelSound[static_cast<size_t>(c)] = handle;
  return handle;
}

int SdlMixerAudio::channelOf(SoundHandle handle) const {
  if (handle == NO_SOUND) return -1;
  for (int c = 0; c < channelCount(); ++c)
    if (_channelSound[static_cast<size_t>(c)] == handle) return Mix_Playing(c) ? c : -1;
  return -1;
}

bool SdlMixerAudio::isPlaying(SoundHandle handle) const {
  return channelOf(handle) >= 0 ||
         std::any_of(_pending.begin(), _pending.end(), [handle](const Pending& p) { return p.handle == handle; });
}

void SdlMixerAudio::setVolume(SoundHandle handle, double volume) {
  for (Pending& p : _pending)
    if (p.handle == handle) p.volume = volume;
  int c = channelOf(handle);
  if (c < 0) return;
  Mix_Volume(c, mixerVolume(volume));
  if (_shapes[static_cast<size_t>(c)]) _shapes[static_cast<size_t>(c)]->setGain(shapeGain(volume));
}

void SdlMixerAudio::stop(SoundHandle handle) {
  std::erase_if(_pending, [handle](const Pending& p) { return p.handle == handle; });
  int c = channelOf(handle);
  if (c >= 0) fadeOut(c);
}

void SdlMixerAudio::stopAll() {
  _pending.clear();
  for (int c = 0; c < channelCount(); ++c)
    if (_channelSound[static_cast<size_t>(c)] != NO_SOUND && Mix_Playing(c)) fadeOut(c);
}

double SdlMixerAudio::shapeGainOf(SoundHandle handle) const {
  int c = channelOf(handle);
  return c >= 0 && _shapes[static_cast<size_t>(c)] ? _shapes[static_cast<size_t>(c)]->gain() : -1;
}

int SdlMixerAudio::mixerVolumeOf(SoundHandle handle) const {
  int c = channelOf(handle);
  return c >= 0 ? Mix_Volume(c, -1) : -1;
}

}  // namespace platform
