#include "ui/Shake.h"

#include "platform/display/DisplayObject.h"
#include "platform/tween/Tween.h"
#include "plugins/PlayerSettings.h"

#include <cmath>
#include <numbers>

void Shake::moveTo(double offset) {
  _node.setX(_node.x() - _offset + offset);
  _offset = offset;
}

void Shake::start() {
  _running = true;
  // A value from 0 to 1 along the shake; the take-over key makes a new shake replace a
  // running one, which leaves its offset for this one to take back.
  auto progress = std::make_shared<double>(0);
  const bool calm = PlayerSettings::calmNow();
  const double amplitude = calm ? CALM_AMPLITUDE : AMPLITUDE;
  const int swings = calm ? CALM_SWINGS : SWINGS;
  platform::Tween::fromToValue(
      _token, [progress] { return *progress; },
      [this, progress, amplitude, swings](double t) {
        *progress = t;
        const double swing = std::sin(t * swings * 2 * std::numbers::pi);
        moveTo(t >= 1 ? 0 : amplitude * (1 - t) * swing);
      },
      SECONDS, 0, 1,
      {.ease = platform::Ease::Linear,
       .onComplete =
           [this] {
             moveTo(0);
             _running = false;
           },
       .owner = _token,
       .property = this});
}
