#pragma once
// A bee of a swarm: decoration that crawls out of its planet at a random angle and then swings
// about the point of the surface where it came out, on a circle through the planet's centre, at
// its own angular speed (180 to 540 degrees per second, drawn by the loader). It takes part in
// no collision.
#include <memory>

#include "elements/PlanetCrawler.h"

class Bees : public PlanetCrawler {
 public:
  // Figure "Red_bee" of the wickFenTest figures, unscaled, no animation started.
  std::shared_ptr<QBArmature> body;

  Bees(std::shared_ptr<Planet> planet, double direction, double rotationVelocity = 180,
       double crawlVelocity = 200, double x = 0, double y = 0);

  // Base crawl; the body faces right when rotationVelocity > 0, else left.
  void setCrawl() override;
  void update() override;
  // The origin stays where the crawl ended; the body hangs at the distance d from the centre
  // along the local down axis, so it swings about the surface point at rotationVelocity.
  void onFinishedCrawling() override;
  void destroy() override;

  // Distance from the origin (on the surface) to the body.
  double swingRadius() const { return _swingRadius; }

 private:
  double _swingRadius = 0;
};
