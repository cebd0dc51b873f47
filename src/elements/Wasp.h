#pragma once
// A wasp: hovers in place, bobbing 5 units up and down, until the heroine comes within its
// searching circle (twice its activation range, around its origin); from then on it hunts her
// for good, like a homing missile: it turns its heading towards her body at a limited rate,
// thrusts along it, keeps each axis of its speed within a limit and loses a little speed to
// friction every step. The waking touch never kills (the heroine sees it still searching);
// only its small killing circle, enabled once it hunts, does.
//
// Its four hunting values are drawn at random within their ranges from the game's one random
// source, so a replayed session hunts exactly as the recorded one did.
#include <memory>
#include <string>

#include "elements/BaseElement.h"

class Hero;
class PlayState;
class QBBound;

namespace platform {
class Tween;
}

class Wasp : public BaseElement {
 public:
  static inline const std::string SEARCHING_BOUND = "searchingbound";
  static inline const std::string KILLING_BOUND = "killingbound";
  static constexpr double DEFAULT_ACTIVATION_RANGE = 75;
  // Before the wasp's scale of 0.8: the killing circle is 10 units in the world, the searching
  // circle activationRange × 2.
  static constexpr double KILLING_RADIUS = 12.5;
  static constexpr double SEARCHING_FACTOR = 2.5;
  // The hover: up and down by HOVER_HEIGHT / 2 about the level position, each way in
  // HOVER_SECONDS plus up to a second more.
  static constexpr double HOVER_HEIGHT = 10;
  static constexpr double HOVER_SECONDS = 0.5;

  // Ranges of the hunting values: min + span × r, r uniform in [0, 1).
  static constexpr double FRICTION_MIN = 0.96, FRICTION_SPAN = 0.02;
  static constexpr double THRUST_MIN = 280, THRUST_SPAN = 40;        // units / s²
  static constexpr double MAX_SPEED_MIN = 110, MAX_SPEED_SPAN = 20;  // units / s, per axis
  static constexpr double MAX_TURN_MIN = 155, MAX_TURN_SPAN = 30;    // degrees / s

  // The level's activation range, world units.
  double searchRange = DEFAULT_ACTIVATION_RANGE;
  // Still waiting for the heroine.
  bool searching = true;
  // The heroine, once seen.
  std::weak_ptr<Hero> target;
  // Heading of the hunt, degrees, screen sense: 0 rightwards, 90 downwards.
  double followRotation = 0;
  // Factor applied to the velocity every step.
  double friction = 0;
  // Acceleration along the heading.
  double thrustMisil = 0;
  // Largest speed along each axis.
  double maxThrustMisil = 0;
  // Largest turn rate.
  double maxAngularMisil = 0;

  // Where the heroine is found: the current state at construction, when it is a PlayState.
  std::weak_ptr<PlayState> state;

  Wasp(double x = 0, double y = 0, double activationRange = DEFAULT_ACTIVATION_RANGE);

  // Base update; the hunt; faces the heroine.
  void update() override;
  // The wake, when the heroine (alive) touches its searching circle: the hover stops, the
  // killing circle takes over, the hunt begins.
  void onOverlap(const std::shared_ptr<QBObject>& other) override;
  // Stops the hover, then the base.
  void destroy() override;

  // Hovering and searching, with fresh hunting values drawn.
  void setIdle();
  // One step of the hunt (nothing without a target).
  void seekTarget();

  // The touch kills only once it hunts.
  bool killsHeroOnTouch() const override { return !searching; }

 private:
  std::shared_ptr<QBBound> _searching;
  std::shared_ptr<QBBound> _killing;
  std::weak_ptr<QBBound> _targetBody;
  std::shared_ptr<platform::Tween> _hover;
};
