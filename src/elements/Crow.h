#pragma once
// A crow: circles its planet at `distance` above the surface, at its own angular speed whatever
// the planet does, starting at its angle. It never crawls. Touching it kills the heroine.
#include <memory>

#include "elements/PlanetCrawler.h"

class QBBCircle;

class Crow : public PlanetCrawler {
 public:
  static constexpr double RADIUS = 7;

  // Figure "crow", scale 0.6, child of the crow.
  std::shared_ptr<QBArmature> body;
  // Height above the planet's surface, world units.
  double distance = 0;

  // `rotationVelocity`: degrees per second around the planet (the level's `velocity`).
  Crow(std::shared_ptr<Planet> planet, double direction, double rotationVelocity, double distance,
       double x = 0, double y = 0);

  // Origin at the planet's centre; body, foot and circle (radius 7) at the planet's radius +
  // distance (made positive); turning at rotationVelocity.
  void setPositionAroundPlanet();
  void onOverlap(const std::shared_ptr<QBObject>& other) override;
  void destroy() override;

  // Distance from the planet's centre at which it flies.
  double flightRadius() const { return _radius; }

 private:
  std::shared_ptr<QBBCircle> _circle;
  double _radius = 0;
};
