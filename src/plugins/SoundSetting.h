#pragma once
// The sound toggle's state between launches: the slot "wickfen5-sound" beside the progress
// record ({"muted": true|false}), so the record's own format stays as it is. Read once at
// start-up; written whenever the toggle is clicked. A missing or unreadable slot means sound
// on.
class SoundSetting {
 public:
  SoundSetting() = delete;

  static constexpr const char* SLOT = "wickfen5-sound";

  // Sets the sound manager's master volume to 0 when the slot says muted, else leaves it.
  static void load();
  // Writes whether the master volume is now 0; false when the write failed (said on stderr).
  static bool save();
};
