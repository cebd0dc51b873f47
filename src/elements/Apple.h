#pragma once
// An apple: a fixed circle (radius 12) that the heroine gathers by touching it. The loader
// gives it the "apple" armature and its position.
#include <memory>

#include "elements/BaseElement.h"

class Apple : public BaseElement {
 public:
  static constexpr double RADIUS = 12;

  explicit Apple(std::shared_ptr<platform::Armature> armature = nullptr, double x = 0, double y = 0);

  void update() override;
  // At the first touch, whatever touches it: hidden, the sound "apple", killed (its bound dies,
  // so it is never touched again).
  void onOverlap(const std::shared_ptr<QBObject>& other) override;
};
