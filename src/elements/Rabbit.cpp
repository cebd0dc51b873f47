/*
 * Takes a collectible from its climb out of a planet to a single pick-up. The constructor centres
 * it, builds the figure and starts the crawl; the base update ends that crawl through the
 * onFinishedCrawling override, which moves body and bounds out along the up axis so that turning
 * the origin carries them round the planet. The timed appearance, the touch handler and the
 * settling share _reached: once it is set, the pending appearance steps leave the animation alone.
 */
#include "elements/Rabbit.h"

#include "app/Defines.h"
#include "elements/Planet.h"
#include "engine/collisions/QBBCircle.h"
#include "platform/audio/SoundManager.h"
#include "platform/tween/Tween.h"

#include <string>

namespace {
// Asked every step: a name too long for a short string, built once rather than every step.
const std::string kExplosion = "conejo-explosion";
}  // namespace

Rabbit::Rabbit(std::shared_ptr<Planet> p, double dir, double rotVelocity, double crawlVel, double x, double y)
    : PlanetCrawler(nullptr, std::move(p), dir, rotVelocity, crawlVel, x, y) {
  type = TYPE_COLLECTIBLE;
  centerOnPlanet();
  body = std::make_shared<QBArmature>(buildCommonArmature("conejo"));
  addChild(body);
  body->playAnimation("conejo-idle");
  body->setScale(0.6 * Defines::ATLAS_SCALE);
  // Comes after centerOnPlanet, whose rotation gives the crawl its direction, and after the body
  // exists, since the facing is set on it.
  setCrawl();
  setAlpha(0.1);
  // The appearance, on the tween clock from construction. Once reached, the rabbit keeps the
  // animations of its pick-up.
  schedule(0.3, [this] {
    if (!_reached) body->playAnimation("conejo-happy", 0.3);
  });
  schedule(0.6, [this] {
    if (!_reached) body->playAnimation("conejo-explosion", 0.25);
  });
  schedule(0.9, [this] {
    if (!_reached) body->playAnimation("conejo-idle");
    platform::Tween::to(weak_from_this(), 0.1, {{platform::Prop::Alpha, 1}}, {.owner = lifetime()});
  });
}

void Rabbit::setCrawl() {
  PlanetCrawler::setCrawl();
  if (body) body->setFacing(rotationVelocity > 0 ? FACING_RIGHT : FACING_LEFT);
}

void Rabbit::update() {
  PlanetCrawler::update();
  if (body && body->isPlaying(kExplosion) && body->animationCompleted()) body->playAnimation("conejo-happy");
}

void Rabbit::onFinishedCrawling() {
  PlanetCrawler::onFinishedCrawling();
  const double d = settleAtHeight();
  // With d = 150 the body stands at local y -150, so rotating the origin swings it on a circle of
  // radius 150.
  if (body) body->setY(-d);
  if (!_circle) {
    _circle = std::make_shared<QBBCircle>(0, -d, RADIUS);
    addBound(_circle);
    if (_reached) _circle->setAlive(false);
  }
  placeBound(_circle, 0, -d);
  setAngularVelocity(rotationVelocity);
}

void Rabbit::onOverlap(const std::shared_ptr<QBObject>&) {
  if (!canBeReached()) return;
  _reached = true;
  if (body) body->playAnimation("conejo-explosion");
  platform::SoundManager::instance().play("rabbit");
  platform::SoundManager::instance().play("laugh");
  for (const auto& b : bounds) b->setAlive(false);
}

void Rabbit::destroy() {
  if (body) body->destroy();
  body = nullptr;
  _circle = nullptr;
  PlanetCrawler::destroy();
}
