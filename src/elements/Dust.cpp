/*
 * Replays one puff figure at each landing: the element takes the planet's centre and her rotation,
 * while the figure inside it is lifted to the rim.
 */
#include "elements/Dust.h"

#include "app/Defines.h"
#include "elements/Hero.h"
#include "elements/Planet.h"
#include "platform/skeleton/Armature.h"
#include "platform/tween/Tween.h"

namespace {

constexpr double kAnimationSpeed = 0.5;
constexpr double kFadeSeconds = 0.8;

}  // namespace

Dust::Dust() : BaseElement(nullptr) {
  type = TYPE_NEUTRAL;
  _body = std::make_shared<QBArmature>(buildCommonArmature("polvo"));
  _body->setScale(0.4 * Defines::ATLAS_SCALE);
  if (_body->armature) _body->armature->animation().setTimeScale(kAnimationSpeed);
  addChild(_body);
}

void Dust::update() {
  BaseElement::update();
  if (_body) _body->update();
}

void Dust::heroLanded(const Hero& hero, const Planet& planet) {
  setX(planet.x());
  setY(planet.y());
  setRotation(hero.rotation());
  if (!_body) return;
  // For a diameter of 200 this is y = -100; the element's rotation then swings that point round to
  // her angle.
  _body->setY(-planet.diameter() / 2);
  _body->playAnimation("polvo");
  // An earlier fade leaves the figure transparent, so opacity is restored before the next one.
  _body->setAlpha(1);
  platform::Tween::to(_body, kFadeSeconds, {{platform::Prop::Alpha, 0}}, {.owner = lifetime()});
}

void Dust::destroy() {
  if (_body) _body->destroy();
  _body = nullptr;
  BaseElement::destroy();
}
