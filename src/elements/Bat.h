#pragma once
// A bat: a fixed obstacle hanging between planets that turns to face the heroine. Touching it
// kills her. The bats of a level start their flapping at random moments, so they never flap
// in step.
#include <memory>

#include "elements/BaseElement.h"

class PlayState;

class Bat : public BaseElement {
 public:
  // Circle bound at the origin, world units (the bat's scale is 1).
  static constexpr double RADIUS = 15;
  // The flapping restarts from its start once, this many seconds at most after construction.
  static constexpr double MAX_FLAP_RESTART = 2;

  // Where the heroine is found: the current state at construction, when it is a PlayState.
  std::weak_ptr<PlayState> state;

  explicit Bat(double x = 0, double y = 0);

  // Faces left while the heroine's x is less than its own, right otherwise. It never moves.
  void update() override;
  // Nothing: the heroine's reaction is the whole touch.
  void onOverlap(const std::shared_ptr<QBObject>& other) override;
};
