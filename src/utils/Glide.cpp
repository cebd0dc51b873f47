#include "utils/Glide.h"

#include "platform/display/DisplayObject.h"
#include "platform/tween/Tween.h"

#include <algorithm>

namespace {
// Long enough never to end: the clock tween's value is the seconds it has run.
constexpr double kClockSeconds = 1e9;
}  // namespace

Glide::Glide(std::weak_ptr<platform::DisplayObject> node, double seconds, platform::Ease ease)
    : _node(std::move(node)), _seconds(seconds), _ease(ease) {}

Glide::~Glide() {
  if (_clockTween) _clockTween->kill();
}

void Glide::to(double x) {
  auto node = _node.lock();
  if (!node) return;
  _from = node->x();
  _to = x;
  _time = 0;
  _gliding = true;
  // Made once; again only after something stopped every tween.
  if (!_clockTween || _clockTween->isKilled()) {
    _clock = 0;
    _clockTween = platform::Tween::toValue(
        _lifetime, [] { return 0.0; },
        [this](double seconds) {
          const double dt = seconds - _clock;
          _clock = seconds;
          advance(dt);
        },
        kClockSeconds, kClockSeconds, {.ease = platform::Ease::Linear});
  }
}

void Glide::advance(double seconds) {
  if (!_gliding) return;
  auto node = _node.lock();
  if (!node) {
    _gliding = false;
    return;
  }
  _time += seconds;
  const double u = _seconds > 0 ? std::min(_time / _seconds, 1.0) : 1.0;
  node->setX(_from + (_to - _from) * platform::applyEase(_ease, u));
  if (u >= 1) _gliding = false;
}
