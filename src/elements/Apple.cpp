/*
 * Hides the apple, plays its sound and kills it at the first touch; the test of `alive` makes a
 * later overlap do nothing.
 */
#include "elements/Apple.h"

#include "engine/collisions/QBBCircle.h"
#include "platform/audio/SoundManager.h"

Apple::Apple(std::shared_ptr<platform::Armature> armature, double x, double y)
    : BaseElement(std::move(armature), x, y) {
  type = TYPE_COLLECTIBLE;
  addBound(std::make_shared<QBBCircle>(0, 0, RADIUS));
}

void Apple::update() { BaseElement::update(); }

void Apple::onOverlap(const std::shared_ptr<QBObject>&) {
  if (!alive) return;
  setVisible(false);
  platform::SoundManager::instance().play("apple");
  kill();
}
