#pragma once
// An element that belongs to one planet. It is placed at the planet's centre, crawls straight
// outwards until its bounds have left the planet's disc, and then settles: its origin goes back
// to the centre and its body and bounds stand at the height reached, along its own up axis. Its
// rotation is then its angle on the planet (degrees, 0 = top, clockwise) and its angular
// velocity how fast it goes around (degrees per second).
#include <memory>

#include "elements/BaseElement.h"

class Planet;
class QBBound;

class PlanetCrawler : public BaseElement {
 public:
  // The point bound every crawler carries, always its first bound.
  static constexpr const char* FOOT_BOUND_NAME = "foot";

  // The planet it belongs to (the heroine drops hers while in the air).
  std::shared_ptr<Planet> planet;
  // Angle on the planet, degrees; used by centerOnPlanet and instantCrawl.
  double direction = 0;
  // Outward speed while crawling, world units per second.
  double crawlVelocity;
  // Angular speed, degrees per second, that subclasses adopt once the crawl is over.
  double rotationVelocity;
  // True while moving outwards.
  bool crawling = false;
  // True once the crawl has ended.
  bool finishedCrawling = false;

  PlanetCrawler(std::shared_ptr<platform::Armature> armature, std::shared_ptr<Planet> planet,
                double direction, double rotationVelocity = 180, double crawlVelocity = 200, double x = 0,
                double y = 0);

  // Base update; ends a gradual crawl in the first step whose position no longer overlaps the
  // planet.
  void update() override;
  // Velocity (0, 0), crawl over. Subclasses call it first and then settle.
  virtual void onFinishedCrawling();
  // Starts the gradual crawl: outwards at crawlVelocity, moved by the engine's motion.
  virtual void setCrawl();
  // The whole crawl within the call, in steps of one world unit, then onFinishedCrawling.
  virtual void instantCrawl();
  // velocity = crawlVelocity × (sin r, −cos r), r the rotation: away from the planet's centre.
  virtual void calculateVelocity();
  // Origin at the planet's centre, rotation = direction.
  virtual void centerOnPlanet();
  // Releases the planet, then the base.
  void destroy() override;

  // Whether some enabled, living bound of this crawler overlaps the planet's circle (its
  // first bound). False without a planet.
  bool overlapsPlanet() const;
  std::shared_ptr<QBBound> foot() const;

 protected:
  // The settling common to crawlers that stand on their planet: measures the distance d from
  // the planet's centre to the origin, moves the origin back to the centre, puts the foot at
  // (0, −d) and returns d. Without a planet it changes nothing and returns 0.
  double settleAtHeight();
  // Sets a bound's offset and brings its rotation in line with the crawler's (a bound added
  // after the last rotation change would otherwise keep its old one).
  void placeBound(const std::shared_ptr<QBBound>& bound, double offsetX, double offsetY);

 private:
  // overlapsPlanet for the instant crawl's unit steps: the foot point counts as out once it
  // is on the planet's circle within rounding.
  bool overlapsPlanetByWholeSteps() const;
};
