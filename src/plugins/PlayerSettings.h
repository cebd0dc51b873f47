#pragma once
// The player's settings between launches: music and effects volumes, fullscreen, softened
// flashes and shakes, and the game speed. Kept in the slot "wickfen5-settings" beside the
// progress record, as the sound toggle keeps "wickfen5-sound", through the same crash-safe
// store, so the progress record's format stays as it is:
//   {"music": 0..100, "effects": 0..100, "fullscreen": bool, "calm": bool, "speed": 70|80|90|100}
// The defaults are the game as it has always been (full volumes, a window, flashes and shakes
// as drawn, 100 %). A damaged file (it does not parse: the store moves it aside) or a damaged
// value is reported on stderr, naming the file and the key, and the defaults take its place;
// the progress is never touched.
#include <string>

class PlayerSettings {
 public:
  static constexpr const char* SLOT = "wickfen5-settings";
  // The speeds the player can choose, slowest last.
  static constexpr unsigned SPEEDS[] = {100, 90, 80, 70};

  int musicVolume = 100;    // percent
  int effectsVolume = 100;  // percent
  bool fullscreen = false;
  // Flashes softened to a fade and shakes to a small offset.
  bool calm = false;
  unsigned speedPercent = 100;

  bool operator==(const PlayerSettings&) const = default;

  // The settings in force.
  static PlayerSettings& current();
  // Reads the slot of the store's folder into current() (defaults for what is missing or
  // damaged, reported on stderr); a damaged file is replaced by one of the defaults.
  static void load();
  // load() unless the settings in force were read from the store's current folder already.
  static void loadOnce();
  // Puts current() into effect: the sound manager's music and effects volumes, fullscreen (only
  // turned on: a window is where every launch starts) and the current stage's speed.
  static void apply();
  // Writes current(); false when the store refused (said on stderr).
  static bool save();
  // What load() found wrong, for the settings screen ("" when nothing): the file and what was
  // put right.
  static const std::string& loadProblem();
  // Back to the defaults, nothing read (tests).
  static void reset();

  // Calm in force: what screens read when they flash or shake.
  static bool calmNow() { return current().calm; }
};
