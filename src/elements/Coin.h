#pragma once
// A flower. It has no bound: it watches the heroine itself, and only while she is in the air.
// Within 35 units of her origin it is attracted (what counts as gathered) and from then on
// closes 30 % of the remaining distance to her every step; within 25 units it is picked up
// (sound "flower", "crash-flor", half transparent) and stays where it is.
#include <memory>

#include "elements/BaseElement.h"

class PlayState;

class Coin : public BaseElement {
 public:
  static constexpr double ATTRACT_DISTANCE = 35;
  static constexpr double COLLECT_DISTANCE = 25;
  // Share of the remaining distance to the heroine covered each step once attracted.
  static constexpr double ATTRACTION = 0.3;

  // Drawn to the heroine; counts as gathered for the level's statistics.
  bool attracted = false;
  // Distance from the flower's origin to hers, measured while she is in the air.
  double heroDistance = 0;
  // Picked up (sound and animation played).
  bool collected = false;
  // Where the heroine is found: the current state at construction, when it is a PlayState.
  std::weak_ptr<PlayState> state;

  explicit Coin(double x = 0, double y = 0);

  void update() override;
};
