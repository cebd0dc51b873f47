#pragma once
// Internal to the tween module: the clock's list and the take-over registry.
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/tween/TweenItem.h"

namespace platform {
class Tween;
}

namespace platform::detail {

// Seconds below which two times of the clock count as equal (absorbs rounding in sums of
// frame times).
inline constexpr double kTimeEpsilon = 1e-9;

struct TweenClock {
  // Declared first so it outlives the items at exit (their destructors unlink from it).
  std::unordered_map<const void*, Tween*> runningByKey;
  // Every tween of a node, in a chain from the newest (Tween::linkNode).
  std::unordered_map<const void*, Tween*> byNode;
  std::vector<std::shared_ptr<TweenItem>> items;
  double timeScale = 1;
  bool advancing = false;
  int callbackDepth = 0;  // user callbacks now running
  bool needsSweep = false;

  static TweenClock& get();

  void attach(std::shared_ptr<TweenItem> item);
  // Drops what has ended or left and releases it; never called from inside a callback.
  void sweep();

  // Nothing may be released while a callback runs (it could be the callback's own object).
  bool canSweep() const { return !advancing && callbackDepth == 0; }
  static void markForSweep() { get().needsSweep = true; }
  // Runs a user callback, counted so the clock knows one is on the stack.
  template <typename Fn>
  static void call(const Fn& fn) {
    struct Depth {
      int& d;
      explicit Depth(int& v) : d(v) { ++d; }
      ~Depth() { --d; }
    } depth(get().callbackDepth);
    fn();
  }
  static TweenItem::State state(const TweenItem& a) { return a._state; }
  static void tick(TweenItem& a, double dt) { a.tick(dt); }
  static bool onClock(const TweenItem& a) { return a._onClock; }
};

}  // namespace platform::detail
