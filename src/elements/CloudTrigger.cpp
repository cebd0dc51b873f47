#include "elements/CloudTrigger.h"

#include "app/Defines.h"
#include "elements/Hero.h"
#include "engine/collisions/QBBCircle.h"
#include "platform/Random.h"
#include "states/PlayState.h"

namespace {

// The idle restarts at a random moment up to this many seconds in, so that the bombs of a
// level do not breathe in step.
constexpr double kMaxIdleRestart = 2;

}  // namespace

CloudTrigger::CloudTrigger(double x, double y) : BaseElement(buildCommonArmature("nube"), x, y) {
  type = TYPE_ENEMY;
  _state = PlayState::current();
  playAnimation("idle");
  setScale(0.5 * Defines::ATLAS_SCALE);
  addBound(std::make_shared<QBBCircle>(0, 0, RADIUS));
  setFacing(FACING_RIGHT);
  schedule(kMaxIdleRestart * platform::random(), [this] { playAnimation("idle"); });
}

void CloudTrigger::update() {
  BaseElement::update();
  auto s = _state.lock();
  if (s && s->hero) setFacing(s->hero->x() < x() ? FACING_LEFT : FACING_RIGHT);
}

void CloudTrigger::onOverlap(const std::shared_ptr<QBObject>&) { setVisible(false); }
