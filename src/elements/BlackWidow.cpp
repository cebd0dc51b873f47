/*
 * Drives a spider out of its planet towards the heroine by a state machine advanced once per
 * update. States only move forward: set up, wait for her, count the delay, climb, perhaps creep on
 * after losing her, then hold for good. The planet's `player` link decides whether she is there,
 * and the climb is a fraction of the line from the planet's centre to a target point, refreshed
 * while she stays.
 */
#include "elements/BlackWidow.h"

#include "app/Defines.h"
#include "elements/Hero.h"
#include "elements/Planet.h"
#include "engine/QBGlobals.h"
#include "engine/collisions/QBBCircle.h"
#include "states/PlayState.h"

BlackWidow::BlackWidow(std::shared_ptr<Planet> p, double dir, double rotVelocity, double crawlVel, double d,
                       double x, double y)
    : PlanetCrawler(nullptr, std::move(p), dir, rotVelocity, crawlVel, x, y), delay(d) {
  type = TYPE_ENEMY;
  _state = PlayState::current();
  body = std::make_shared<QBArmature>(buildCommonArmature("widow"));
  body->setScale(0.4 * Defines::ATLAS_SCALE);
  addChild(body);
  addBound(std::make_shared<QBBCircle>(0, 0, RADIUS, BODY_BOUND_NAME));
  state = SETUP;
}

void BlackWidow::preUpdate() {
  PlanetCrawler::preUpdate();
  if (body) body->preUpdate();
}

void BlackWidow::postUpdate() {
  PlanetCrawler::postUpdate();
  if (body) body->postUpdate();
}

void BlackWidow::update() {
  PlanetCrawler::update();
  if (body) body->update();
  auto s = _state.lock();
  if (s && s->hero && body) body->setFacing(x() < s->hero->x() ? FACING_RIGHT : FACING_LEFT);
  if (!planet) return;

  // The heroine while she stands on this planet.
  std::shared_ptr<Hero> player = planet->player.lock();
  auto aimAtPlayer = [&] {
    if (auto f = player->foot()) {
      playerPositionX = f->x();
      playerPositionY = f->y();
    }
    direction = player->rotation();
    setRotation(direction);
  };

  switch (state) {
    case SETUP:
      centerOnPlanet();
      if (body) body->playAnimation("widowhold");
      state = WAITING_PLAYER;
      break;
    case WAITING_PLAYER:
      if (player) {
        direction = player->rotation();
        setRotation(direction);
        // Zeroed only here; WAITING_DELAY never returns to this state, so her absences pause the
        // count without restarting it.
        waitingDelay = 0;
        state = WAITING_DELAY;
      }
      break;
    case WAITING_DELAY:
      if (!player) break;
      direction = player->rotation();
      setRotation(direction);
      waitingDelay += QBGlobals::elapsed;
      if (waitingDelay > delay) {
        if (body) body->playAnimation("widowrun");
        aimAtPlayer();
        movementPercent = 0;
        state = FOLLOWING_PLAYER;
      }
      break;
    case FOLLOWING_PLAYER:
      // In the update where she is found gone, the step below is still taken at the climbing rate;
      // the target then stays at her last foot position.
      if (player)
        aimAtPlayer();
      else
        state = LOST_PLAYER;
      movementPercent += crawlVelocity * FOLLOW_RATE * QBGlobals::elapsed;
      placeOnLine();
      if (outOfPlanet()) {
        if (body) body->playAnimation("widowup");
        state = HOLD_ON_PLANET;
      }
      break;
    case LOST_PLAYER:
      movementPercent += crawlVelocity * LOST_RATE * QBGlobals::elapsed;
      placeOnLine();
      if (outOfPlanet()) {
        if (body) body->playAnimation("widowup");
        state = HOLD_ON_PLANET;
      }
      break;
    case HOLD_ON_PLANET:
    default:
      break;
  }
}

// Recomputed from the centre, not added to the old position, so a moved target swings the widow
// onto the new line at the same fraction: 0.3 of the way to a target 100 units right of the centre
// is 30 units right.
void BlackWidow::placeOnLine() {
  const double cx = planet->x(), cy = planet->y();
  setX(cx + movementPercent * (playerPositionX - cx));
  setY(cy + movementPercent * (playerPositionY - cy));
}

bool BlackWidow::outOfPlanet() const {
  auto f = foot();
  if (!f || !planet || planet->bounds.empty()) return false;
  return !f->overlaps(*planet->bounds.front());
}

void BlackWidow::destroy() {
  if (body) body->destroy();
  body = nullptr;
  PlanetCrawler::destroy();
}
