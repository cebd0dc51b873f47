/*
 * Sets an enemy figure circling on its planet. The constructor centres it and starts the crawl
 * with the foot as its only bound; once that has left the planet, settling moves the body out,
 * adds the circle at the same height and starts the turning.
 */
#include "elements/Wolf.h"

#include "app/Defines.h"
#include "engine/collisions/QBBCircle.h"

Wolf::Wolf(std::shared_ptr<Planet> p, double dir, double rotVelocity, double crawlVel, double x, double y)
    : PlanetCrawler(nullptr, std::move(p), dir, rotVelocity, crawlVel, x, y) {
  type = TYPE_ENEMY;
  centerOnPlanet();
  body = std::make_shared<QBArmature>(buildCommonArmature("wolf"));
  addChild(body);
  body->playAnimation("wolf-idle");
  body->setScale(0.3 * Defines::ATLAS_SCALE);
  setCrawl();
}

void Wolf::setCrawl() {
  PlanetCrawler::setCrawl();
  if (body) body->setFacing(rotationVelocity > 0 ? FACING_RIGHT : FACING_LEFT);
}

void Wolf::onFinishedCrawling() {
  PlanetCrawler::onFinishedCrawling();
  const double d = settleAtHeight();
  if (body) body->setY(-d);
  if (!_circle) {
    _circle = std::make_shared<QBBCircle>(0, -d, RADIUS);
    addBound(_circle);
  }
  // A circle kept from an earlier settling gets its new height here.
  placeBound(_circle, 0, -d);
  setAngularVelocity(rotationVelocity);
}

void Wolf::onOverlap(const std::shared_ptr<QBObject>&) {}

void Wolf::destroy() {
  if (body) body->destroy();
  body = nullptr;
  _circle = nullptr;
  PlanetCrawler::destroy();
}
