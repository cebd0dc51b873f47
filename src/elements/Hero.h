#pragma once
// The heroine. On a planet she circles it at 100 degrees per second relative to its surface
// (her origin at its centre, her rotation her angle on it, body and bounds lifted to the
// surface). A tap makes her jump straight out along that angle at 400 units per second under a
// gravity of 500; one more tap in the air kicks her upwards at 250, once per flight. She settles
// on whatever planet her foot or body touches, dies on a planet whose spikes are out and on
// touching most enemies, and counts the apples and rabbits she touches.
//
// She reads the tap from the play state (the current state at construction) and tells it of
// landings (currentPlanet, planetChanged, addDust, addGhostAt) and of smoke (cloudScreen).
#include <memory>

#include "elements/FlowerChime.h"
#include "elements/PlanetCrawler.h"

class PlayState;
class QBBCircle;

class Hero : public PlanetCrawler {
 public:
  static constexpr const char* BODY_BOUND_NAME = "body";
  static constexpr const char* BODY_FOOT_NAME = "bodyfoot";
  // Offsets of the body circle from her feet: to her right, and up.
  static constexpr int BODY_BOUND_X_OFFSET = 5;
  static constexpr int BODY_BOUND_Y_OFFSET = 20;
  static constexpr double BODY_RADIUS = 8;
  static constexpr double BODY_FOOT_RADIUS = 5;
  // Her speed around a planet relative to its surface, degrees per second.
  static constexpr double RUN_SPEED = 100;
  static constexpr double GRAVITY = 500;
  // How fast she turns upright in the air, degrees per second; the turn stops once her
  // rotation lies strictly within ±UPRIGHT_WINDOW.
  static constexpr double UPRIGHT_TURN = 250;
  static constexpr double UPRIGHT_WINDOW = 3;
  // Input is ignored for this long after she is built, seconds.
  static constexpr double ARRIVAL_TIME = 0.45;

  // Her figure ("Velisse", scale 0.8) and the jump-direction arrow under it.
  std::shared_ptr<QBArmature> body;
  std::shared_ptr<BaseElement> arrow;
  // In the air.
  bool jumping = false;
  // Input is ignored while true (her arrival).
  bool preparing = true;
  // The air jump of this flight is spent.
  bool doubleJumped = false;
  // The flowers of this flight climb a scale; landing starts it again.
  FlowerChime flowerChime;
  // Apples touched this level run, minus one; rabbits reached this level run.
  int applesCollected = -1;
  int rabbitsCollected = 0;
  // Launch speed, and the upward speed of the air jump, world units per second.
  double jumpingForce = 400;
  double doubleJumpForce = 250;
  // The play state that owns her.
  std::weak_ptr<PlayState> state;

  // Build her while the play state is current; she settles on `planet` at `direction` at once.
  Hero(std::shared_ptr<Planet> planet, double direction, double rotationVelocity = 180,
       double crawlVelocity = 200, double x = 0, double y = 0);

  // Leaves the planet along the outward normal under her feet.
  void jump();
  // The upward kick in the air, once per flight.
  void airJump();

  // Disables the two circles and stops her, then the crawler's instant crawl: her height is
  // measured by the foot point alone.
  void instantCrawl() override;
  // Stands at the height reached, runs at RUN_SPEED + the planet's angular speed, flourishes
  // the planet, shows the arrow.
  void onFinishedCrawling() override;
  void update() override;
  // Her reaction to a touched element (before the element's own).
  void onOverlap(const std::shared_ptr<QBObject>& other) override;
  void kill() override;
  void destroy() override;

  // What killed her: the creature she touched, or the planet whose spikes were out; empty
  // while she lives (and after a fall, which no element causes).
  std::weak_ptr<QBObject> killedBy;

  std::shared_ptr<QBBCircle> bodyBound() const { return _body; }
  std::shared_ptr<QBBCircle> bodyFootBound() const { return _bodyFoot; }

 private:
  // The bounds for standing at height d (d = 0: in the air, her origin at her feet).
  void placeBounds(double d);
  void land(const std::shared_ptr<Planet>& target);

  std::shared_ptr<QBBCircle> _body;
  std::shared_ptr<QBBCircle> _bodyFoot;
};
