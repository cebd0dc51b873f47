#pragma once
// Shared pieces of the tween tests: a node with content, and a fixture that starts every test
// with an empty clock at real time.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/display/DisplayObject.h"
#include "platform/display/Geometry.h"
#include "platform/tween/Tweens.h"

namespace tweentest {

// A node whose own content is a w x h rectangle at its origin.
class Box : public platform::DisplayObject {
 public:
  Box(double w, double h) : _w(w), _h(h) {}
  platform::Rect contentBounds() const override { return {0, 0, _w, _h}; }

 private:
  double _w, _h;
};

inline std::shared_ptr<Box> box(double w = 100, double h = 50) { return std::make_shared<Box>(w, h); }

inline constexpr double kFrame = 1.0 / 60;

class ClockTest : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
  static void reset() {
    platform::Tweens::killAll();
    platform::Tweens::setTimeScale(1);
    platform::Tweens::advance(0);
  }
  // What the tests' delayed calls call into: alive for the whole test.
  std::shared_ptr<int> owner = std::make_shared<int>(0);
  // Advances the clock by `seconds` in 60 Hz frames (the last one shorter).
  static void run(double seconds) {
    while (seconds > 1e-12) {
      const double dt = std::min(kFrame, seconds);
      platform::Tweens::advance(dt);
      seconds -= dt;
    }
  }
};

}  // namespace tweentest
