#pragma once
// A black widow: waits at its planet's centre. Once the heroine has stood on the planet for
// `delay` seconds in all (the count pauses while she is away), it climbs along the line from
// the centre to her feet, crawlVelocity / 4 of that line per second, and kills her when its
// circle reaches her. If she leaves while it climbs it creeps on towards her last foot position
// 250 times slower, for good. Once its foot is out of the planet's disc it holds its place in
// the world (it does not turn with the planet).
//
// Its origin is what moves: the body and both bounds sit at the origin.
#include <memory>

#include "elements/PlanetCrawler.h"

class PlayState;
class QBBCircle;

class BlackWidow : public PlanetCrawler {
 public:
  // The states, in order. HOLD_ON_PLANET is final.
  static constexpr unsigned SETUP = 0;
  static constexpr unsigned WAITING_PLAYER = 1;
  static constexpr unsigned WAITING_DELAY = 2;
  static constexpr unsigned FOLLOWING_PLAYER = 3;
  static constexpr unsigned LOST_PLAYER = 4;
  static constexpr unsigned HOLD_ON_PLANET = 5;
  static constexpr const char* BODY_BOUND_NAME = "body";
  static constexpr double RADIUS = 10;
  // Fractions of the line per second, per unit of crawlVelocity: climbing, and creeping after
  // she has left.
  static constexpr double FOLLOW_RATE = 1.0 / 4;
  static constexpr double LOST_RATE = 1.0 / 1000;

  // Figure "widow", scale 0.8, drawn at the widow's origin.
  std::shared_ptr<QBArmature> body;
  // Seconds to wait once the heroine stands on its planet.
  double delay = 1;
  unsigned state = SETUP;
  // Seconds waited so far (while she stood on the planet).
  double waitingDelay = 0;
  // Where it stands on the line from the planet's centre (0) to the target (1).
  double movementPercent = 0;
  // The target: the heroine's foot position, world units.
  double playerPositionX = 0;
  double playerPositionY = 0;

  // `crawlVelocity` is its speed (the level's `speed`, 0 stays inside for good).
  BlackWidow(std::shared_ptr<Planet> planet, double direction, double rotationVelocity = 180,
             double crawlVelocity = 200, double delay = 1, double x = 0, double y = 0);

  void preUpdate() override;
  // Base update, body update, facing the heroine, then one step of the state machine.
  void update() override;
  void postUpdate() override;
  void destroy() override;

 private:
  // Origin at planet centre + movementPercent × (target − planet centre).
  void placeOnLine();
  // True once the foot point is no longer inside the planet's circle.
  bool outOfPlanet() const;

  std::weak_ptr<PlayState> _state;
};
