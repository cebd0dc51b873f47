/*
 * Turns sound names into handles from whichever audio backend is installed. Starting a sound
 * checks its name, settles which arrangement to ask the backend for, sends the combined volume and
 * notes the handle in _started. The setters for master volume, mute and kind volume store their
 * value and then send new volumes to the sounds in that list. Names and paths are kept here as
 * well, so that a new backend can be filled from them.
 */
#include "platform/audio/SoundManager.h"

#include "platform/audio/NullAudioBackend.h"

#include <algorithm>
#include <cmath>
#include <iostream>

namespace platform {

namespace {

// NaN has to be caught first: std::clamp would hand it back unchanged, and it would then spread
// into the gain products. With top 4, a volume of 5 gives 4 and -1 gives 0.
double clampUnit(double v, double top = 1) {
  if (std::isnan(v)) return 0;
  return std::clamp(v, 0.0, top);
}

}  // namespace

SoundManager& SoundManager::instance() {
  static SoundManager manager;
  return manager;
}

// _backend is never left null, here or in setBackend, because the other methods use it without a
// check.
SoundManager::SoundManager() : _backend(std::make_unique<NullAudioBackend>()) {}

void SoundManager::setBackend(std::unique_ptr<AudioBackend> backend) {
  if (_backend) _backend->stopAll();
  // The old handles mean nothing to the next backend, so they go before it is installed.
  _started.clear();
  _backend = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
  for (const auto& [name, path] : _sounds) {
    std::string error;
    // A file that fails here is reported but stays in _sounds: hasSound still answers true, and
    // the next setBackend tries it again.
    if (!_backend->load(name, path, error))
      std::cerr << "sound '" << name << "': cannot load " << path << ": " << error << '\n';
  }
  for (const Arrangement& a : _arrangements) {
    std::string error;
    if (!_backend->load(a.name, a.path, error))
      std::cerr << "sound '" << a.sound << "', arrangement '" << a.name << "': cannot load " << a.path << ": "
                << error << '\n';
  }
}

AudioBackend& SoundManager::backend() { return *_backend; }

bool SoundManager::registerSound(const std::string& name, const std::string& path) {
  std::string error;
  // Loading comes before the list is touched, so a failure leaves the earlier path in place for
  // later backends.
  if (!_backend->load(name, path, error)) {
    std::cerr << "sound '" << name << "': cannot load " << path << ": " << error << '\n';
    return false;
  }
  auto it = std::find_if(_sounds.begin(), _sounds.end(), [&name](const auto& s) { return s.first == name; });
  // A known name gets its new path in place, which keeps its position in soundNames().
  if (it != _sounds.end())
    it->second = path;
  else
    _sounds.emplace_back(name, path);
  return true;
}

bool SoundManager::hasSound(const std::string& name) const {
  return std::any_of(_sounds.begin(), _sounds.end(), [&name](const auto& s) { return s.first == name; });
}

std::vector<std::string> SoundManager::soundNames() const {
  std::vector<std::string> names;
  names.reserve(_sounds.size());
  for (const auto& s : _sounds) names.push_back(s.first);
  return names;
}

bool SoundManager::registerArrangement(const std::string& name, const std::string& arrangement,
                                       const std::string& path) {
  if (!hasSound(name)) {
    std::cerr << "sound '" << name << "': not registered, so its arrangement '" << arrangement
              << "' is not either\n";
    return false;
  }
  // Sounds and arrangements are loaded into the backend under one set of names, so an arrangement
  // may not take the name of a sound.
  if (arrangement == name || hasSound(arrangement)) {
    std::cerr << "sound '" << name << "': the arrangement '" << arrangement << "' has the name of a sound\n";
    return false;
  }
  std::string error;
  if (!_backend->load(arrangement, path, error)) {
    std::cerr << "sound '" << name << "', arrangement '" << arrangement << "': cannot load " << path << ": "
              << error << '\n';
    return false;
  }
  // The search goes by the arrangement's name alone: registering the same one for another sound
  // moves it there instead of adding a second entry.
  auto it = std::find_if(_arrangements.begin(), _arrangements.end(),
                         [&arrangement](const Arrangement& a) { return a.name == arrangement; });
  if (it != _arrangements.end())
    *it = {name, arrangement, path};
  else
    _arrangements.push_back({name, arrangement, path});
  return true;
}

std::vector<std::string> SoundManager::arrangementsOf(const std::string& name) const {
  std::vector<std::string> out;
  for (const Arrangement& a : _arrangements)
    if (a.sound == name) out.push_back(a.name);
  return out;
}

void SoundManager::setArrangementChooser(const std::string& name, std::function<std::string()> choose) {
  // Erasing first keeps at most one chooser per sound; an empty function therefore just removes
  // the old one.
  std::erase_if(_choosers, [&name](const auto& c) { return c.first == name; });
  if (choose) _choosers.emplace_back(name, std::move(choose));
}

std::string SoundManager::arrangementFor(const std::string& name) const {
  auto it = std::find_if(_choosers.begin(), _choosers.end(), [&name](const auto& c) { return c.first == name; });
  if (it == _choosers.end()) return name;
  // The chooser runs at every call, for prepare as well as play, so the two can get different
  // answers if its state changes between them.
  const std::string chosen = it->second();
  return hasArrangement(name, chosen) ? chosen : name;
}

bool SoundManager::hasArrangement(const std::string& name, const std::string& arrangement) const {
  // Both names must match, so a chooser cannot pick an arrangement that belongs to another sound.
  return std::any_of(_arrangements.begin(), _arrangements.end(),
                     [&](const Arrangement& a) { return a.sound == name && a.name == arrangement; });
}

SoundHandle SoundManager::play(const std::string& name, double volume, bool loop) {
  if (!hasSound(name)) return NO_SOUND;
  return start(name, arrangementFor(name), volume, loop);
}

SoundHandle SoundManager::playArrangement(const std::string& name, const std::string& arrangement,
                                          double volume, bool loop) {
  if (!hasSound(name)) return NO_SOUND;
  return start(name, hasArrangement(name, arrangement) ? arrangement : name, volume, loop);
}

void SoundManager::prepare(const std::string& name) {
  if (hasSound(name)) _backend->prepare(arrangementFor(name));
}

void SoundManager::prepareArrangement(const std::string& name, const std::string& arrangement) {
  if (!hasSound(name)) return;
  _backend->prepare(hasArrangement(name, arrangement) ? arrangement : name);
}

SoundHandle SoundManager::start(const std::string& name, const std::string& backendName, double volume,
                                bool loop) {
  // Dropping ended sounds at every start keeps _started from growing without bound.
  forgetEnded();
  // The caller's volume is stored apart from the gain, so that later changes can be worked out
  // afresh. With volume 0.5, master 0.8 and kind volume 0.5 the backend gets 0.2; raising the
  // master to 1 then sends 0.25.
  double own = clampUnit(volume, MAX_SOUND_VOLUME);
  // The kind is looked up by the sound's name, so arrangements follow their sound. It is copied
  // into the entry: a later setKind affects new starts, not what already plays.
  const Kind kind = kindOf(name);
  SoundHandle h = _backend->play(backendName, own * gain(kind), loop);
  if (h != NO_SOUND) _started.push_back({h, own, kind});
  return h;
}

bool SoundManager::isPlaying(SoundHandle handle) const {
  // The backend is asked only about handles in _started, so one from before a stopAll or
  // setBackend gives false whatever the backend would say.
  return handle != NO_SOUND &&
         std::any_of(_started.begin(), _started.end(), [handle](const Started& s) { return s.handle == handle; }) &&
         _backend->isPlaying(handle);
}

void SoundManager::stop(SoundHandle handle) {
  auto it = std::find_if(_started.begin(), _started.end(),
                         [handle](const Started& s) { return s.handle == handle; });
  if (handle == NO_SOUND || it == _started.end()) return;
  _backend->stop(handle);
  _started.erase(it);
}

void SoundManager::stopAll() {
  _backend->stopAll();
  _started.clear();
}

void SoundManager::update() { _backend->update(); }

void SoundManager::setMasterVolume(double v) {
  _master = clampUnit(v);
  applyVolume();
}

void SoundManager::setMuted(bool m) {
  _muted = m;
  applyVolume();
}

void SoundManager::setKind(const std::string& name, Kind kind) {
  // Removing every copy first keeps a name in _music at most once, and is all that naming it an
  // effect takes.
  std::erase(_music, name);
  if (kind == Kind::Music) _music.push_back(name);
}

SoundManager::Kind SoundManager::kindOf(const std::string& name) const {
  return std::find(_music.begin(), _music.end(), name) != _music.end() ? Kind::Music : Kind::Effect;
}

void SoundManager::setKindVolume(Kind kind, double v) {
  _kindVolume[static_cast<int>(kind)] = clampUnit(v);
  applyVolume();
}

void SoundManager::reset() {
  // Playback stops before the backend unloads its sounds. It also empties _started, so the volumes
  // below can be reset without applyVolume.
  stopAll();
  _backend->unloadAll();
  _sounds.clear();
  _arrangements.clear();
  _choosers.clear();
  _music.clear();
  _kindVolume[0] = _kindVolume[1] = 1;
  _master = 1;
  _muted = false;
}

void SoundManager::applyVolume() {
  // Ended sounds are dropped first so that the backend is not sent volumes for them.
  forgetEnded();
  for (const Started& s : _started) _backend->setVolume(s.handle, s.volume * gain(s.kind));
}

void SoundManager::forgetEnded() {
  std::erase_if(_started, [this](const Started& s) { return !_backend->isPlaying(s.handle); });
}

}  // namespace platform
