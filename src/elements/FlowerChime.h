#pragma once
// The chime of the flowers she gathers: each flower of one flight sounds the next step of a
// scale in the level music's key ("flower" and its arrangements), a landing starts the scale
// again, and at most two chimes ring at once (a third stops the oldest), so a line of
// flowers climbs instead of piling up.
#include "platform/audio/AudioBackend.h"

#include <array>

class FlowerChime {
 public:
  static constexpr int RINGING = 2;
  // Plays the next step (the top step again once the scale is climbed).
  void picked();
  void landed() { _step = 0; }
  int step() const { return _step; }  // the step the next flower sounds, 0 first

 private:
  int _step = 0;
  std::array<platform::SoundHandle, RINGING> _ringing{};  // oldest first
};
