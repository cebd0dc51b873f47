#pragma once
// A clock that advances a set of armatures together. The game root advances the shared clock
// once per engine step. The clock does not own its armatures: an armature leaves its clock
// when it is disposed or destroyed, and a clock that goes first lets its armatures go.
#include <vector>

namespace platform {

class Armature;

class WorldClock {
 public:
  WorldClock() = default;
  ~WorldClock();
  WorldClock(const WorldClock&) = delete;
  WorldClock& operator=(const WorldClock&) = delete;

  // The one clock of the game.
  static WorldClock& shared();

  // Adds an armature, taking it from any other clock; adding it again changes nothing, and a
  // disposed armature is not added.
  void add(Armature& armature);
  // Removes it; nothing happens when it is not on this clock.
  void remove(Armature& armature);
  bool contains(const Armature& armature) const;
  int count() const { return static_cast<int>(_armatures.size()); }
  // Lets every armature go.
  void clear();

  // Advances every armature by seconds × timeScale, in the order they were added. Advancing
  // runs no outside code, so the list cannot change while it is walked.
  void advanceTime(double seconds);

  // 1: real speed; 0 freezes every armature of the clock. Negative values count as 0.
  double timeScale() const { return _timeScale; }
  void setTimeScale(double s) { _timeScale = s > 0 ? s : 0; }

 private:
  std::vector<Armature*> _armatures;
  double _timeScale = 1;
};

}  // namespace platform
