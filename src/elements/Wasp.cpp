/*
 * Runs an enemy with two states, hovering and hunting, told apart by the searching flag. While it
 * hovers, a tween moves y and only the wide bound is enabled; a touch by a living heroine stops
 * the tween, swaps the bounds and stores her as target. From then on each update steers the
 * velocity towards her, and without a target that step does nothing.
 */
#include "elements/Wasp.h"

#include "app/Defines.h"
#include "elements/Hero.h"
#include "engine/QBGlobals.h"
#include "engine/collisions/QBBCircle.h"
#include "platform/Random.h"
#include "platform/tween/Tween.h"
#include "states/PlayState.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kScale = 0.4 * Defines::ATLAS_SCALE;
constexpr double kDegrees = 57.295;
constexpr double kRadians = 0.01745;
}  // namespace

Wasp::Wasp(double x, double y, double activationRange)
    : BaseElement(buildCommonArmature("wasp"), x, y), searchRange(activationRange) {
  type = TYPE_ENEMY;
  state = PlayState::current();
  setScale(kScale);
  _searching =
      addBound(std::make_shared<QBBCircle>(0, 0, activationRange * SEARCHING_FACTOR, SEARCHING_BOUND));
  _killing = addBound(std::make_shared<QBBCircle>(0, 0, KILLING_RADIUS, KILLING_BOUND));
  _killing->setEnabled(false);
  setIdle();
}

void Wasp::setIdle() {
  playAnimation("waspidle");
  searching = true;
  setFacing(FACING_RIGHT);
  // The current y becomes the middle of the bob: from 200 the tween runs between 195 and 205.
  setY(y() - HOVER_HEIGHT / 2);
  // A replay depends on the number and order of these draws, including the one for the hover time
  // below.
  friction = FRICTION_MIN + FRICTION_SPAN * platform::random();
  thrustMisil = THRUST_MIN + THRUST_SPAN * platform::random();
  maxThrustMisil = MAX_SPEED_MIN + MAX_SPEED_SPAN * platform::random();
  maxAngularMisil = MAX_TURN_MIN + MAX_TURN_SPAN * platform::random();
  const double seconds = HOVER_SECONDS + platform::random();
  // Two hover tweens alive at once would both write y.
  if (_hover) _hover->kill();
  // A value tween on the wasp's y, owned by its lifetime (it may run before a shared pointer
  // to the wasp exists).
  _hover = platform::Tween::toValue(
      lifetime(), [this] { return this->y(); }, [this](double v) { setY(v); }, seconds, y() + HOVER_HEIGHT,
      {.ease = platform::Ease::Linear, .repeat = -1, .yoyo = true});
}

void Wasp::update() {
  BaseElement::update();
  seekTarget();
  auto s = state.lock();
  if (s && s->hero) setFacing(s->hero->x() < x() ? FACING_LEFT : FACING_RIGHT);
}

void Wasp::seekTarget() {
  auto hero = target.lock();
  if (!hero) return;
  auto body = _targetBody.lock();
  // The bound is held weakly, so the aim falls back to the heroine's own position once it is gone.
  const double tx = body ? body->x() : hero->x();
  const double ty = body ? body->y() : hero->y();
  const double e = QBGlobals::elapsed;
  double turn = std::atan2(ty - y(), tx - x()) * kDegrees - followRotation;
  if (turn < -180) turn += 360;
  if (turn > 180) turn -= 360;
  // At 160 degrees per second and a step of 0.02 s, the heading changes by at most 3.2 degrees.
  const double limit = maxAngularMisil * e;
  followRotation += std::clamp(turn, -limit, limit);
  const double a = followRotation * kRadians;
  velocity.x += std::cos(a) * thrustMisil * e;
  velocity.y += std::sin(a) * thrustMisil * e;
  // Friction comes after the clamp, so a limit of 120 with friction 0.97 leaves at most 116.4 on
  // an axis. It is applied per step, not scaled by the elapsed time.
  velocity.x = std::clamp(velocity.x, -maxThrustMisil, maxThrustMisil) * friction;
  velocity.y = std::clamp(velocity.y, -maxThrustMisil, maxThrustMisil) * friction;
}

void Wasp::onOverlap(const std::shared_ptr<QBObject>& other) {
  auto hero = std::dynamic_pointer_cast<Hero>(other);
  // Once hunting, a touch is the heroine's death, not a new wake.
  if (!hero || !hero->alive || !searching) return;
  if (_hover) _hover->kill();
  _hover = nullptr;
  _searching->setEnabled(false);
  _killing->setEnabled(true);
  playAnimation("waspidle");
  target = hero;
  _targetBody = hero->bodyBound();
  // The hunt starts from the wasp's own rotation, so it has to turn towards her at the limited
  // rate first.
  followRotation = rotation();
  searching = false;
}

void Wasp::destroy() {
  if (_hover) _hover->kill();
  _hover = nullptr;
  _searching = nullptr;
  _killing = nullptr;
  BaseElement::destroy();
}
