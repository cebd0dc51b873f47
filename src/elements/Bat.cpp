/*
 * Hangs a bat in place, turns it towards the heroine at each update and leaves the effect of a
 * touch to her own reaction.
 */
#include "elements/Bat.h"

#include "app/Defines.h"
#include "elements/Hero.h"
#include "engine/collisions/QBBCircle.h"
#include "platform/Random.h"
#include "states/PlayState.h"

Bat::Bat(double x, double y) : BaseElement(buildCommonArmature("bat"), x, y) {
  type = TYPE_ENEMY;
  state = PlayState::current();
  playAnimation("bat-idle");
  setScale(0.5 * Defines::ATLAS_SCALE);
  addBound(std::make_shared<QBBCircle>(0, 0, RADIUS));
  setFacing(FACING_RIGHT);
  // A draw of 0.25 restarts the flapping after 0.5 seconds.
  schedule(platform::random() * MAX_FLAP_RESTART, [this] { playAnimation("bat-idle"); });
}

void Bat::update() {
  BaseElement::update();
  auto s = state.lock();
  if (!s || !s->hero) return;
  setFacing(s->hero->x() < x() ? FACING_LEFT : FACING_RIGHT);
}

void Bat::onOverlap(const std::shared_ptr<QBObject>&) {}
