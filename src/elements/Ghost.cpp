/*
 * Builds an invisible figure that fades in on timers independent of the crawl; settling then fixes
 * its height, gives it a circle and starts the delay after which killsHeroOnTouch turns true.
 */
#include "elements/Ghost.h"

#include "engine/collisions/QBBCircle.h"
#include "platform/tween/Tween.h"

Ghost::Ghost(std::shared_ptr<Planet> p, double dir, double rotVelocity, double crawlVel, double x, double y)
    : PlanetCrawler(nullptr, std::move(p), dir, rotVelocity, crawlVel, x, y) {
  type = TYPE_ENEMY;
  body = std::make_shared<QBArmature>(buildCommonArmature("velisse.sombra"));
  body->setScale(0.4);
  addChild(body);
  setAlpha(0);
  // The fade-in, on the tween clock from construction.
  schedule(0.1, [this] {
    if (body) body->playAnimation("run-velisse.sombra");
  });
  schedule(0.3, [this] {
    platform::Tween::to(weak_from_this(), 0.1, {{platform::Prop::Alpha, 1}}, {.owner = lifetime()});
  });
  _collidable = false;
}

void Ghost::update() {
  PlanetCrawler::update();
  if (body) body->update();
}

void Ghost::setCrawl() {
  angularAcceleration = 0;
  setAngularVelocity(0);
  acceleration.make(0, 0);
  velocity.make(0, 0);
  PlanetCrawler::setCrawl();
}

void Ghost::onFinishedCrawling() {
  PlanetCrawler::onFinishedCrawling();
  const double d = settleAtHeight();
  if (body) body->setY(-d);
  // Created only once, so settling again moves the existing circle instead of adding a second.
  if (!_circle) {
    _circle = std::make_shared<QBBCircle>(0, -(d + CIRCLE_RISE), RADIUS);
    addBound(_circle);
  }
  // At d = 100 the centre lies 110 out, so the circle spans 97 to 123 from the planet's centre.
  placeBound(_circle, 0, -(d + CIRCLE_RISE));
  // setCrawl zeroed the turning, so it is set again here.
  setAngularVelocity(rotationVelocity);
  schedule(GRACE, [this] { _collidable = true; });
}

// Empty because the heroine's own onOverlap reads killsHeroOnTouch and does the killing.
void Ghost::onOverlap(const std::shared_ptr<QBObject>&) {}

void Ghost::kill() { PlanetCrawler::kill(); }

void Ghost::destroy() {
  if (body) body->destroy();
  body = nullptr;
  _circle = nullptr;
  PlanetCrawler::destroy();
}
