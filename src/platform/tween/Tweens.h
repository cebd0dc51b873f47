#pragma once
// The tween clock: the one real-time clock that every tween, timeline and delayed call of the
// game runs on, and the operations on all of them at once.
//
// The backend calls Tweens::advance once per display frame, after the engine's steps and
// before drawing, with the real time since the previous frame. Everything on the clock then
// moves by that time times the global time scale, in the order it was made; what is made
// during an advance first moves at the next one.
//
// Delayed calls: `fn` runs once, `delay` seconds of the clock later.
//
//   Tweens::delayedCall(300, [this] { checkFocus(); }, {.key = "checkFocus", .owner = weak_from_this()});
//   Tweens::killDelayedCalls("checkFocus");
//
// One thread: every operation here, and every callback, runs on the game's thread.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/tween/TweenItem.h"

namespace platform {

class DisplayObject;

struct DelayedCallOptions {
  // Names the call for killDelayedCalls (e.g. the function's name); empty: no name.
  std::string key{};
  // What `fn` calls into: when it is gone, the call is dropped without running. Every call
  // must have one (debug builds assert it).
  std::weak_ptr<void> owner{};
  // Spared by Tweens::killAll, for the application's own calls that no screen's stop may drop
  // (the exit after a long focus loss); kill and killDelayedCalls still cancel it.
  bool outlivesKillAll = false;
};

class DelayedCall final : public TweenItem {
 public:
  using Ptr = std::shared_ptr<DelayedCall>;

  void kill() override;
  bool isPending() const { return _state == State::Idle; }
  const std::string& key() const { return _key; }

 private:
  DelayedCall() = default;
  void tick(double dt) override;
  void release() override;
  // Marks it done, then runs `fn` if its owner lives.
  void run();

  double _remaining = 0;
  std::function<void()> _fn;
  std::string _key;
  std::weak_ptr<void> _owner;
  bool _hasOwner = false;
  bool _outlivesKillAll = false;

  friend class Tweens;
  friend struct detail::TweenClock;
};

class Tweens {
 public:
  Tweens() = delete;

  // Moves the clock by `seconds` of real time (negative counts as 0). An advance from inside a
  // callback of the clock does nothing. Allocates nothing while no tween starts or ends.
  static void advance(double seconds);

  // Multiplies every later advance; 1 is real time. Negative counts as 0.
  static void setTimeScale(double scale);
  static double timeScale();

  // Kills every tween, timeline and delayed call now on the clock, firing nothing, leaving
  // every value where it is, except the delayed calls made with `outlivesKillAll` whose owner
  // (if they were given one) still lives. What a callback makes after calling it survives.
  static void killAll();
  // Kills every tween of `node`, also on timelines.
  static void killTweensOf(const DisplayObject* node);

  static DelayedCall::Ptr delayedCall(double delay, std::function<void()> fn,
                                      DelayedCallOptions options = {});
  // Cancels every pending delayed call named `key`.
  static void killDelayedCalls(std::string_view key);
  // Runs every pending delayed call now, in the order they fall due, and removes them; calls
  // they schedule wait as usual. Tweens are left alone.
  static void runPendingDelayedCalls();

  // Tweens, timelines and delayed calls on the clock that have not ended.
  static size_t activeCount();
};

}  // namespace platform
