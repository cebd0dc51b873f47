/*
 * Circles a crow round its planet without moving its origin: the origin sits at the centre while
 * body, foot and circle hang one radius above it, and the angular velocity carries them round.
 */
#include "elements/Crow.h"

#include "app/Defines.h"
#include "elements/Planet.h"
#include "engine/collisions/QBBCircle.h"

#include <cmath>

namespace {

// A crow's crawl speed: fixed, and never used (it does not crawl).
constexpr double kCrowCrawlVelocity = 200;

}  // namespace

Crow::Crow(std::shared_ptr<Planet> p, double dir, double rotVelocity, double dist, double x, double y)
    : PlanetCrawler(nullptr, std::move(p), dir, rotVelocity, kCrowCrawlVelocity, x, y), distance(dist) {
  type = TYPE_ENEMY;
  centerOnPlanet();
  body = std::make_shared<QBArmature>(buildCommonArmature("crow"));
  body->setScale(0.3 * Defines::ATLAS_SCALE);
  addChild(body);
  // Must come before the facing below, which reads the angular velocity set in here.
  setPositionAroundPlanet();
  body->setFacing(angularVelocity() > 0 ? FACING_RIGHT : FACING_LEFT);
  body->playAnimation("crowidle");
}

void Crow::setPositionAroundPlanet() {
  if (!planet) return;
  // A planet of radius 50 at scale 1 with distance 20 gives 70; distance -80 gives 30, as the sign
  // is dropped.
  _radius = std::fabs(planet->radius * planet->scaleX() + distance);
  setX(planet->x());
  setY(planet->y());
  if (body) body->setY(-_radius);
  placeBound(foot(), 0, -_radius);
  if (!_circle) {
    _circle = std::make_shared<QBBCircle>(0, -_radius, RADIUS);
    addBound(_circle);
  }
  placeBound(_circle, 0, -_radius);
  setAngularVelocity(rotationVelocity);
}

void Crow::onOverlap(const std::shared_ptr<QBObject>&) {}

void Crow::destroy() {
  if (body) body->destroy();
  body = nullptr;
  _circle = nullptr;
  PlanetCrawler::destroy();
}
