#pragma once
// A tarantula hanging between planets on its thread: after `delay` seconds it drops `distance`
// units in `duration` seconds at a constant speed, climbs back as long, and so on for ever, on
// the tween clock (so it goes on while the game is paused and freezes when the level ends).
// The level's position is the top of its path; x never changes. Touching it kills the heroine.
//
// The thread is drawn from THREAD_ABOVE units over the top of the path down to the spider, so
// the player sees where it will drop before it moves.
#include <memory>

#include "elements/BaseElement.h"

namespace platform {
class Shape;
class Tween;
}  // namespace platform

class Spider : public BaseElement {
 public:
  // Circle bound at the origin, before the spider's scale of 0.8 (20 units in the world).
  static constexpr double RADIUS = 25;
  // How far above the top of its path the thread begins, world units.
  static constexpr double THREAD_ABOVE = 60;

  // World units it drops; seconds before the first drop; seconds for one way.
  double distance = 0;
  double delay = 0;
  double duration = 0;
  // The top of its path (the level's y).
  double topY = 0;

  Spider(double x, double y, double distance, double delay, double duration);

  // Base update; the thread follows the spider.
  void update() override;
  // Stops its drop, then the base.
  void destroy() override;
  // Nothing: the heroine's reaction is the whole touch.
  void onOverlap(const std::shared_ptr<QBObject>& other) override;

  // The thread's drawn length, world units (from THREAD_ABOVE over the top to the spider).
  double threadLength() const { return THREAD_ABOVE + (y() - topY); }

 private:
  void placeThread();

  std::shared_ptr<platform::Shape> _thread;
  std::shared_ptr<platform::Tween> _drop;
};
