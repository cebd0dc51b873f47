#pragma once
// A smoke bomb: a small cloud floating at a level position, turned towards the heroine. Her
// touch while it is visible covers the screen with smoke (her own reaction, which never kills
// her here); its own reaction then hides it, so each bomb fires once per level run.
#include <memory>

#include "elements/BaseElement.h"

class PlayState;

class CloudTrigger : public BaseElement {
 public:
  static constexpr double RADIUS = 15;

  explicit CloudTrigger(double x = 0, double y = 0);

  // Base update; faces left while the heroine is to its left, else right.
  void update() override;
  // Hides it; its bound stays, so later touches still arrive and are ignored.
  void onOverlap(const std::shared_ptr<QBObject>& other) override;

  bool killsHeroOnTouch() const override { return false; }
  bool cloudsScreenOnTouch() const override { return visible(); }

 private:
  std::weak_ptr<PlayState> _state;
};
