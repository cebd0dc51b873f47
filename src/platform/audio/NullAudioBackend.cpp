/*
 * Keeps the books of a mixer while making no sound. A successful load puts a name in _paths, play
 * accepts just the names found there, and an accepted play goes both into _playing, what sounds
 * now, and into _events, the history. Sounds leave _playing in several ways, but only stop and
 * stopAll write an event for it. Events take the clock as it stands, so setTime has to come before
 * the calls it is to stamp.
 */
#include "platform/audio/NullAudioBackend.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {

// Reads the first bytes of a file and says whether they announce a WAV or OGG stream.
bool checkSoundFile(const std::string& path, std::string& error) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    error = std::strerror(errno);
    return false;
  }
  unsigned char head[12] = {};
  size_t n = std::fread(head, 1, sizeof head, f);
  std::fclose(f);
  // The count read guards each test: four bytes, OggS, are enough to pass, while a WAV needs all
  // 12, as WAVE fills bytes 8 to 11.
  bool wav = n >= 12 && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0;
  bool ogg = n >= 4 && std::memcmp(head, "OggS", 4) == 0;
  if (!wav && !ogg) {
    error = "not a WAV or OGG file";
    return false;
  }
  return true;
}

}  // namespace

bool NullAudioBackend::load(const std::string& name, const std::string& path, std::string& error) {
  bool ok = checkSoundFile(path, error);
  _loads.push_back({name, path, ok});
  if (ok) {
    // A mixer frees the replaced sound's samples, which ends its playing copies.
    std::erase_if(_playing, [&name](const Playing& p) { return p.name == name; });
    _paths[name] = path;
  }
  return ok;
}

void NullAudioBackend::unloadAll() {
  _playing.clear();
  _paths.clear();
}

SoundHandle NullAudioBackend::play(const std::string& name, double volume, bool loop) {
  if (!hasSound(name)) return NO_SOUND;
  if (_playing.size() >= CHANNELS) {
    // New sounds go to the back, so the first one-shot found is the oldest. It ends without a Stop
    // event.
    auto oldest = std::find_if(_playing.begin(), _playing.end(), [](const Playing& p) { return !p.loop; });
    if (oldest == _playing.end()) return NO_SOUND;  // every channel holds a loop
    _playing.erase(oldest);
  }
  // Counted up before use, so the first handle is 1 and NO_SOUND (0) is never given out.
  SoundHandle h = ++_lastHandle;
  _events.push_back({Event::Kind::Play, name, volume, loop, h, _time});
  _playing.push_back({h, name, volume, loop});
  return h;
}

// volumeOf gives -1 for an absent sound, so one turned down to 0 still counts as playing.
bool NullAudioBackend::isPlaying(SoundHandle handle) const { return volumeOf(handle) >= 0; }

void NullAudioBackend::setVolume(SoundHandle handle, double volume) {
  for (Playing& p : _playing)
    if (p.handle == handle) p.volume = volume;
}

void NullAudioBackend::stop(SoundHandle handle) {
  auto it = std::find_if(_playing.begin(), _playing.end(),
                         [handle](const Playing& p) { return p.handle == handle; });
  if (it == _playing.end()) return;
  _events.push_back({Event::Kind::Stop, it->name, 0, false, handle, _time});
  _playing.erase(it);
}

void NullAudioBackend::stopAll() {
  _events.push_back({Event::Kind::StopAll, {}, 0, false, NO_SOUND, _time});
  _playing.clear();
}

void NullAudioBackend::finish(SoundHandle handle) {
  std::erase_if(_playing, [handle](const Playing& p) { return p.handle == handle; });
}

std::vector<NullAudioBackend::Event> NullAudioBackend::plays() const {
  std::vector<Event> out;
  for (const Event& e : _events)
    if (e.kind == Event::Kind::Play) out.push_back(e);
  return out;
}

int NullAudioBackend::stopAllCount() const {
  return static_cast<int>(std::count_if(_events.begin(), _events.end(),
                                        [](const Event& e) { return e.kind == Event::Kind::StopAll; }));
}

double NullAudioBackend::volumeOf(SoundHandle handle) const {
  for (const Playing& p : _playing)
    if (p.handle == handle) return p.volume;
  return -1;
}

// Sounds still playing, loaded names and the handle count stay, so a later stop can refer to a
// play no longer in the log.
void NullAudioBackend::clearLog() {
  _loads.clear();
  _events.clear();
}

}  // namespace platform
