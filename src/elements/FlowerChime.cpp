/*
 * Sounds one chime per call and keeps the last two handles, so a third chime silences the oldest.
 */
#include "elements/FlowerChime.h"

#include "app/Defines.h"
#include "platform/audio/SoundManager.h"

#include <algorithm>

void FlowerChime::picked() {
  auto& sounds = platform::SoundManager::instance();
  if (sounds.isPlaying(_ringing.front())) sounds.stop(_ringing.front());
  // Moves the oldest handle to the back, where the new one overwrites it.
  std::rotate(_ringing.begin(), _ringing.begin() + 1, _ringing.end());
  _ringing.back() = sounds.playArrangement("flower", Defines::FLOWER_CHIMES[static_cast<size_t>(_step)]);
  _step = std::min(_step + 1, Defines::FLOWER_CHIME_STEPS - 1);
}
