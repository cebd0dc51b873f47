#pragma once
// The common base of everything that runs on the tween clock (Tweens::advance): tweens,
// timelines and delayed calls. Each is made by its own factory, which puts it on the clock, and
// handed out as a std::shared_ptr handle; the clock keeps it alive until it ends or is killed,
// a handle only keeps the object (not its animation) alive after that.
#include <cstdint>

namespace platform {

namespace detail {
struct TweenClock;
}

class TweenItem {
 public:
  virtual ~TweenItem() = default;
  TweenItem(const TweenItem&) = delete;
  TweenItem& operator=(const TweenItem&) = delete;

  // Stops at once, leaving every value where it is, firing no callback. Safe at any time,
  // also from inside one of its own callbacks; killing twice does nothing.
  virtual void kill() = 0;
  bool isKilled() const { return _state == State::Killed; }

 protected:
  TweenItem() = default;

  enum class State : uint8_t {
    Idle,     // waiting: a tween in its delay or not yet reached by its timeline, a pending call
    Running,  // a tween between its start and its end, a timeline on the clock
    Done,     // ran to its end (a tween whose every property was taken over ends here too)
    Killed,   // stopped for good: killed, or its target or owner died
  };

  // Advances by `dt` seconds of the clock (already scaled by the global time scale).
  virtual void tick(double dt) = 0;
  // Drops callbacks and references once the clock has let go of it. Never called from inside
  // one of the object's own callbacks.
  virtual void release() {}

  State _state = State::Idle;
  bool _onClock = false;  // in the clock's list (tweens leave it when placed on a timeline)

  friend struct detail::TweenClock;
  friend class Tweens;
};

}  // namespace platform
