#pragma once
// A ghost: the heroine's dark double, rising where she lands on a shadow planet (the play state
// raises one at every such landing). It crawls out at 500 units per second, fades in over its
// first 0.4 s, then stands at the landing spot of the turning planet. Half a second after it
// settles it becomes collidable: from then on touching it kills her.
#include <memory>

#include "elements/PlanetCrawler.h"

class QBBCircle;

class Ghost : public PlanetCrawler {
 public:
  static constexpr double RADIUS = 13;
  // How far above its feet its circle stands.
  static constexpr double CIRCLE_RISE = 10;
  // Seconds after settling before it kills.
  static constexpr double GRACE = 0.5;

  // Figure "velisse.sombra", scale 0.4 (its sheet is drawn at twice her size).
  std::shared_ptr<QBArmature> body;

  Ghost(std::shared_ptr<Planet> planet, double direction, double rotationVelocity = 180,
        double crawlVelocity = 200, double x = 0, double y = 0);

  // Base update, then the body's.
  void update() override;
  // Stops every motion, then the base crawl.
  void setCrawl() override;
  // Settles at the height reached: foot there, circle (radius 13) 10 higher, turning at
  // rotationVelocity; collidable GRACE seconds later.
  void onFinishedCrawling() override;
  void onOverlap(const std::shared_ptr<QBObject>& other) override;
  void kill() override;
  void destroy() override;

  bool killsHeroOnTouch() const override { return _collidable; }
  bool collidable() const { return _collidable; }

 private:
  std::shared_ptr<QBBCircle> _circle;
  bool _collidable = false;
};
