#include "elements/PlanetCrawler.h"

#include "elements/Planet.h"
#include "engine/QBUtils.h"
#include "engine/collisions/QBBCircle.h"
#include "engine/collisions/QBBPoint.h"

#include <cmath>

namespace {

// A walk outwards never needs more unit steps than this (planets are a few hundred units wide);
// it only guards against a planet of absurd size holding the step up for ever.
constexpr int MAX_INSTANT_CRAWL_STEPS = 100000;
// Relative distance from a planet's circle within which a foot counts as standing on it.
constexpr double kOnTheCircle = 1e-9;

}  // namespace

PlanetCrawler::PlanetCrawler(std::shared_ptr<platform::Armature> armature, std::shared_ptr<Planet> p,
                             double dir, double rotVelocity, double crawlVel, double x, double y)
    : BaseElement(std::move(armature), x, y),
      planet(std::move(p)),
      direction(dir),
      crawlVelocity(crawlVel),
      rotationVelocity(rotVelocity) {
  crawling = false;
  finishedCrawling = false;
  addBound(std::make_shared<QBBPoint>(0, 0, FOOT_BOUND_NAME));
}

void PlanetCrawler::update() {
  BaseElement::update();
  if (crawling && !overlapsPlanet()) onFinishedCrawling();
}

void PlanetCrawler::onFinishedCrawling() {
  velocity.make(0, 0);
  crawling = false;
  finishedCrawling = true;
}

void PlanetCrawler::setCrawl() {
  crawling = true;
  finishedCrawling = false;
  calculateVelocity();
}

void PlanetCrawler::instantCrawl() {
  setRotation(direction);
  crawling = true;
  finishedCrawling = false;
  const double r = rotation() * QBUtils::degressToRadians;
  const double dx = std::sin(r), dy = -std::cos(r);
  // Each position is the start plus n whole steps (not a running sum), so the height reached
  // does not drift with the number of steps.
  const double x0 = x(), y0 = y();
  for (int n = 1; n <= MAX_INSTANT_CRAWL_STEPS && overlapsPlanetByWholeSteps(); ++n) {
    setX(x0 + n * dx);
    setY(y0 + n * dy);
  }
  onFinishedCrawling();
}

bool PlanetCrawler::overlapsPlanetByWholeSteps() const {
  if (!planet || planet->bounds.empty()) return false;
  const QBBound& circle = *planet->bounds.front();
  const QBBCircle* disc = circle.asCircle();
  const auto f = foot();
  for (const auto& b : bounds) {
    if (!b) continue;
    if (b != f || !disc) {
      if (b->overlaps(circle)) return true;
      continue;
    }
    if (!b->enabled() || !b->alive() || !circle.enabled() || !circle.alive()) continue;
    // A foot that the walk has put on the circle itself is out, though rounding leaves it a
    // hair inside or outside by turns: the height is the radius rounded up.
    const double r = disc->radius() * disc->scale();
    if (r > 0 && QBUtils::getDistanceXY(b->x(), b->y(), circle.x(), circle.y()) < r * (1 - kOnTheCircle))
      return true;
  }
  return false;
}

void PlanetCrawler::calculateVelocity() {
  const double r = rotation() * QBUtils::degressToRadians;
  velocity.make(crawlVelocity * std::sin(r), -crawlVelocity * std::cos(r));
}

void PlanetCrawler::centerOnPlanet() {
  if (!planet) return;
  setX(planet->x());
  setY(planet->y());
  setRotation(direction);
  // Moved to the centre, its body still at the old height: drawn where it is, not between.
  settleTree();
}

void PlanetCrawler::destroy() {
  planet = nullptr;
  BaseElement::destroy();
}

bool PlanetCrawler::overlapsPlanet() const {
  if (!planet || planet->bounds.empty()) return false;
  const QBBound& circle = *planet->bounds.front();
  for (const auto& b : bounds) {
    if (b && b->overlaps(circle)) return true;
  }
  return false;
}

std::shared_ptr<QBBound> PlanetCrawler::foot() const { return getBoundByName(FOOT_BOUND_NAME); }

double PlanetCrawler::settleAtHeight() {
  if (!planet) return 0;
  const double d = QBUtils::getDistanceXY(planet->x(), planet->y(), x(), y());
  setX(planet->x());
  setY(planet->y());
  if (auto f = foot()) placeBound(f, 0, -d);
  // Its body goes to the height next (by the caller): drawn where it is, not between.
  settleTree();
  return d;
}

void PlanetCrawler::placeBound(const std::shared_ptr<QBBound>& bound, double offsetX, double offsetY) {
  if (!bound) return;
  bound->setOffsetX(offsetX);
  bound->setOffsetY(offsetY);
  bound->setRotation(rotation());
}
