/*
 * Keeps one set of settings in memory and moves it between the store and the running game. load
 * fills it value by value, so one bad entry costs only its own default; apply then has to be
 * called for volumes, fullscreen and speed to take effect, while calm is simply read where needed.
 * save writes whatever is in memory under the same keys that load looks up.
 */
#include "plugins/PlayerSettings.h"

#include "platform/Host.h"
#include "platform/audio/SoundManager.h"
#include "platform/display/Stage.h"
#include "platform/store/Store.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <iostream>
#include <optional>

namespace {

// Held together so that load and reset clear settings, folder and problem in a single assignment.
struct State {
  PlayerSettings settings;
  std::optional<std::string> loadedFrom;  // the store folder current() was read from
  std::string problem;
};

State& state() {
  static State s;
  return s;
}

// Refuses reals, even 80.0. The range is checked in 64 bits before narrowing, so a huge number
// cannot wrap into it.
std::optional<int> wholeIn(const nlohmann::json& v, int lo, int hi) {
  if (!v.is_number_integer() && !v.is_number_unsigned()) return std::nullopt;
  const int64_t n = v.get<int64_t>();
  if (n < lo || n > hi) return std::nullopt;
  return static_cast<int>(n);
}

}  // namespace

PlayerSettings& PlayerSettings::current() { return state().settings; }

const std::string& PlayerSettings::loadProblem() { return state().problem; }

void PlayerSettings::reset() { state() = State{}; }

void PlayerSettings::load() {
  State& st = state();
  st = State{};
  // Noted before reading, whatever the outcome, so loadOnce does not try again for a folder
  // without a settings file.
  st.loadedFrom = platform::Store::folder();
  const std::string path = platform::Store::pathOf(SLOT);
  nlohmann::json record;
  std::string why;
  const platform::Store::Outcome outcome = platform::Store::load(SLOT, record, &why);
  if (outcome == platform::Store::Outcome::MovedAside) {
    st.problem = path + " was damaged and has been replaced by the default settings";
    std::cerr << "settings " << path << ": damaged (" << why << "); the default settings take its place\n";
    // The settings were just reset and nothing was read into them, so this writes the defaults.
    save();
    return;
  }
  if (outcome != platform::Store::Outcome::Read) return;

  PlayerSettings& s = st.settings;
  std::vector<std::string> bad;
  // A missing key keeps the default silently; a bad value keeps it too but is noted: "music": 140
  // leaves 100.
  auto number = [&](const char* key, int lo, int hi, int& out) {
    auto it = record.find(key);
    if (it == record.end()) return;
    if (auto v = wholeIn(*it, lo, hi))
      out = *v;
    else
      bad.push_back(std::string("\"") + key + "\" is not a whole number from " + std::to_string(lo) + " to " +
                    std::to_string(hi));
  };
  auto flag = [&](const char* key, bool& out) {
    auto it = record.find(key);
    if (it == record.end()) return;
    if (it->is_boolean())
      out = it->get<bool>();
    else
      bad.push_back(std::string("\"") + key + "\" is not true or false");
  };
  number("music", 0, 100, s.musicVolume);
  number("effects", 0, 100, s.effectsVolume);
  flag("fullscreen", s.fullscreen);
  flag("calm", s.calm);
  if (auto it = record.find("speed"); it != record.end()) {
    // The range keeps negatives out of the cast to unsigned; the list then decides, so 85 passes
    // the first test and fails the second.
    auto v = wholeIn(*it, 0, 100);
    if (v && std::find(std::begin(SPEEDS), std::end(SPEEDS), static_cast<unsigned>(*v)) != std::end(SPEEDS))
      s.speedPercent = static_cast<unsigned>(*v);
    else
      bad.push_back("\"speed\" is not 100, 90, 80 or 70");
  }
  for (const std::string& b : bad) std::cerr << "settings " << path << ": " << b << "; its default is used\n";
  // The settings screen gets the first problem only, stderr all of them. The file keeps its bad
  // values until the next save.
  if (!bad.empty()) st.problem = path + ": " + bad.front() + "; its default is used";
}

void PlayerSettings::loadOnce() {
  // Before any load the optional is empty and differs from every folder, so the first call always
  // loads.
  if (state().loadedFrom != platform::Store::folder()) load();
}

void PlayerSettings::apply() {
  const PlayerSettings& s = current();
  auto& sounds = platform::SoundManager::instance();
  sounds.setKindVolume(platform::SoundManager::Kind::Music, s.musicVolume / 100.0);
  sounds.setKindVolume(platform::SoundManager::Kind::Effect, s.effectsVolume / 100.0);
  if (s.fullscreen) platform::Host::current().setFullscreen(true);
  // Without a current stage the speed is left unapplied.
  if (platform::Stage* stage = platform::Stage::current()) stage->setSpeedPercent(s.speedPercent);
}

bool PlayerSettings::save() {
  const PlayerSettings& s = current();
  return platform::Store::write(SLOT, nlohmann::json{{"music", s.musicVolume},
                                                     {"effects", s.effectsVolume},
                                                     {"fullscreen", s.fullscreen},
                                                     {"calm", s.calm},
                                                     {"speed", s.speedPercent}});
}
