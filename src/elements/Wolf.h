#pragma once
// A wolf: crawls out of its planet at creation and then stands on the surface, turning with the
// planet (the loader gives it the planet's angular speed), facing the way the planet turns.
// Touching it kills the heroine; until its crawl is over it has only its foot and no circle.
#include <memory>

#include "elements/PlanetCrawler.h"

class QBBCircle;

class Wolf : public PlanetCrawler {
 public:
  static constexpr double RADIUS = 10;

  // Figure "wolf", scale 0.6, child of the wolf.
  std::shared_ptr<QBArmature> body;

  Wolf(std::shared_ptr<Planet> planet, double direction, double rotationVelocity = 180,
       double crawlVelocity = 200, double x = 0, double y = 0);

  // Base crawl; the body faces right when rotationVelocity > 0, else left.
  void setCrawl() override;
  // Settles at the height reached: foot and circle (radius 10) there, turning at
  // rotationVelocity.
  void onFinishedCrawling() override;
  // The heroine's reaction is the whole touch.
  void onOverlap(const std::shared_ptr<QBObject>& other) override;
  void destroy() override;

 private:
  std::shared_ptr<QBBCircle> _circle;
};
