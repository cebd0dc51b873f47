/*
 * Membership is held twice, in the clock's list and in each armature's _clock pointer, so adding,
 * removing and clearing change both together.
 */
#include "platform/skeleton/WorldClock.h"

#include "platform/skeleton/Armature.h"

#include <algorithm>

namespace platform {

WorldClock::~WorldClock() { clear(); }

WorldClock& WorldClock::shared() {
  static WorldClock clock;
  return clock;
}

void WorldClock::add(Armature& armature) {
  if (armature.disposed() || armature._clock == this) return;
  // Otherwise the old clock would keep its pointer and advance the armature as well.
  if (armature._clock) armature._clock->remove(armature);
  armature._clock = this;
  _armatures.push_back(&armature);
}

void WorldClock::remove(Armature& armature) {
  if (armature._clock != this) return;
  armature._clock = nullptr;
  // The check above means find succeeds here; erasing end() would be undefined.
  _armatures.erase(std::find(_armatures.begin(), _armatures.end(), &armature));
}

bool WorldClock::contains(const Armature& armature) const { return armature._clock == this; }

void WorldClock::clear() {
  for (Armature* a : _armatures) a->_clock = nullptr;
  _armatures.clear();
}

void WorldClock::advanceTime(double seconds) {
  const double dt = seconds * _timeScale;
  // The negated test also returns on NaN.
  if (!(dt > 0)) return;
  for (Armature* a : _armatures) a->advanceTime(dt);
}

}  // namespace platform
