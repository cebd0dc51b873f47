/*
 * Ties an element's delayed calls to a token that destroy() resets before the base teardown, so
 * calls still pending are dropped instead of reaching a dead element.
 */
#include "elements/BaseElement.h"

#include "platform/tween/Tweens.h"

BaseElement::BaseElement(std::shared_ptr<platform::Armature> armature, double x, double y)
    : QBArmature(std::move(armature), x, y), _lifetime(std::make_shared<char>(0)), _lifetimeRef(_lifetime) {}

void BaseElement::update() { QBArmature::update(); }

void BaseElement::destroy() {
  _lifetime.reset();
  QBArmature::destroy();
}

void BaseElement::schedule(double delay, std::function<void()> fn) {
  if (!_lifetime) return;
  platform::Tweens::delayedCall(delay, std::move(fn), {.owner = _lifetimeRef});
}
