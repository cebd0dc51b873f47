/*
 * Lets a bee crawl out with the base class's motion, then hangs its body at the planet's distance
 * from the resting origin and spins that origin, which swings the body in a circle.
 */
#include "elements/Bees.h"

#include "app/ResourceData.h"
#include "elements/Planet.h"
#include "engine/QBUtils.h"
#include "platform/skeleton/ArmatureFactory.h"

namespace {

std::shared_ptr<platform::Armature> beeArmature() {
  auto factory = ResourceData::wickFenTest();
  return factory ? factory->buildArmature("Red_bee") : nullptr;
}

}  // namespace

Bees::Bees(std::shared_ptr<Planet> p, double dir, double rotVelocity, double crawlVel, double x, double y)
    : PlanetCrawler(nullptr, std::move(p), dir, rotVelocity, crawlVel, x, y) {
  type = TYPE_COLLECTIBLE;
  centerOnPlanet();
  body = std::make_shared<QBArmature>(beeArmature());
  addChild(body);
  setCrawl();
}

void Bees::setCrawl() {
  PlanetCrawler::setCrawl();
  if (body) body->setFacing(rotationVelocity > 0 ? FACING_RIGHT : FACING_LEFT);
}

void Bees::update() { PlanetCrawler::update(); }

void Bees::onFinishedCrawling() {
  PlanetCrawler::onFinishedCrawling();
  // With the planet at (0, 0) and the crawl ending at (60, 80), the body hangs 100 along local y;
  // without a planet it stays on the origin.
  _swingRadius = planet ? QBUtils::getDistanceXY(planet->x(), planet->y(), x(), y()) : 0;
  if (body) body->setY(_swingRadius);
  setAngularVelocity(rotationVelocity);
}

void Bees::destroy() {
  if (body) body->destroy();
  body = nullptr;
  PlanetCrawler::destroy();
}
