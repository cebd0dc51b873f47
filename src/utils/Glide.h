#pragma once
// The x of a display node gliding to a target on the tween clock, where every new target
// starts a fresh glide from where the node stands (as a new tween of the property taking over
// from the last would), for targets that change every step: the parallax backgrounds. It
// allocates nothing per target: one value tween, made at the first target and kept, is its
// clock. Stopping every tween (Tweens::killAll) stops it where it is, as it would a tween;
// the next target then starts a new clock.
#include <memory>

#include "platform/tween/Ease.h"

namespace platform {
class DisplayObject;
class Tween;
}  // namespace platform

class Glide {
 public:
  // Each glide takes `seconds` of the tween clock along `ease`.
  Glide(std::weak_ptr<platform::DisplayObject> node, double seconds,
        platform::Ease ease = platform::Ease::QuadOut);
  ~Glide();
  Glide(const Glide&) = delete;
  Glide& operator=(const Glide&) = delete;

  // A new glide from the node's x now to `x`.
  void to(double x);
  // Whether a glide is under way.
  bool gliding() const { return _gliding; }

 private:
  void advance(double seconds);

  std::weak_ptr<platform::DisplayObject> _node;
  double _seconds;
  platform::Ease _ease;
  double _from = 0, _to = 0, _time = 0;
  bool _gliding = false;
  // Seconds of the clock tween seen so far.
  double _clock = 0;
  std::shared_ptr<platform::Tween> _clockTween;
  // Owns the clock tween's calls into this glide.
  std::shared_ptr<char> _lifetime = std::make_shared<char>(0);
};
