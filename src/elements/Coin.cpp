/*
 * Pulls a flower towards the heroine and picks it up by measuring the distance itself; detection
 * and pick-up need her in the air, while the pull goes on after she lands.
 */
#include "elements/Coin.h"

#include "app/Defines.h"
#include "states/PlayState.h"
#include "elements/Hero.h"
#include "engine/QBUtils.h"

Coin::Coin(double x, double y) : BaseElement(buildCommonArmature("flor"), x, y) {
  type = TYPE_COLLECTIBLE;
  state = PlayState::current();
  setScale(0.9 * Defines::ATLAS_SCALE);
  playAnimation("idle-flor");
}

void Coin::update() {
  BaseElement::update();
  auto s = state.lock();
  Hero* hero = s ? s->hero.get() : nullptr;
  if (!hero) return;
  if (hero->jumping) {
    heroDistance = QBUtils::getDistanceXY(x(), y(), hero->x(), hero->y());
    if (!attracted && heroDistance < ATTRACT_DISTANCE) attracted = true;
    if (heroDistance < COLLECT_DISTANCE && !collected) {
      collected = true;
      attracted = true;
      hero->flowerChime.picked();
      playAnimation("crash-flor");
      setAlpha(0.5);
    }
  }
  if (attracted && visible() && !collected) {
    // A flower 30 units from her moves 9 and stands at 21, within pick-up range.
    setX(x() + (hero->x() - x()) * ATTRACTION);
    setY(y() + (hero->y() - y()) * ATTRACTION);
  }
}
