#pragma once
// The rabbit: crawls out of its planet at creation, fading in over its first 0.9 s, then sits
// on the surface and turns with the planet (given the planet's angular speed). The heroine
// reaches it by touching it once it has settled: it bursts into laughter and stays, happy,
// with its bounds dead, so it is reached once.
#include <memory>

#include "elements/PlanetCrawler.h"

class QBBCircle;

class Rabbit : public PlanetCrawler {
 public:
  static constexpr double RADIUS = 13;

  // Figure "conejo", scale 1.2, child of the rabbit.
  std::shared_ptr<QBArmature> body;

  Rabbit(std::shared_ptr<Planet> planet, double direction, double rotationVelocity = 180,
         double crawlVelocity = 200, double x = 0, double y = 0);

  // Base crawl; the body faces right when rotationVelocity > 0, else left.
  void setCrawl() override;
  // Base update; once "conejo-explosion" has played, "conejo-happy" for good.
  void update() override;
  // Settles at the height reached: foot and circle (radius 13) there, turning at
  // rotationVelocity.
  void onFinishedCrawling() override;
  // The pick-up, whatever touches it, when canBeReached(): "conejo-explosion", the sounds
  // "rabbit" and "laugh", every bound dead. The rabbit stays alive and visible.
  void onOverlap(const std::shared_ptr<QBObject>& other) override;
  void destroy() override;

  // Alive, settled and not yet reached: a touch now reaches it.
  bool canBeReached() const { return alive && finishedCrawling && !_reached; }
  bool reached() const { return _reached; }

 private:
  std::shared_ptr<QBBCircle> _circle;
  bool _reached = false;
};
